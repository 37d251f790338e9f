#include "form/Application.h"
#include "qt/TApplication.h"
#include "window/TForm1.h"

int main(int, char* argv[])
{
    textcipher::qt::TApplication application(argv[0]);
    if (!application.Initialize())
        return textcipher::UnusableCharsetStatus;
    if (!application.AskKeyText())
        return textcipher::KeyTextNotGivenStatus;
    application.CreateForm<textcipher::TForm1>();
    return application.Run();
}
