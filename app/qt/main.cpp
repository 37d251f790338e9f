#include "TForm1.h"

#include "qt/TApplication.h"

int main(int, char* argv[])
{
    textcipher::TApplication application(argv[0]);
    if (!application.Initialize())
        return 2;
    application.CreateForm<textcipher::TForm1>();
    return application.Run();
}
