#include "TForm1.h"

#include "win32/TApplication.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand)
{
    textcipher::TApplication application;
    if (!application.Initialize())
        return 2;
    application.CreateForm<textcipher::TForm1>();
    return application.Run(showCommand);
}
