#include "form/Application.h"
#include "win32/TApplication.h"
#include "window/TForm1.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand)
{
    textcipher::win32::TApplication application;
    if (!application.Initialize())
        return textcipher::UnusableCharsetStatus;
    if (!application.AskKeyText())
        return textcipher::KeyTextNotGivenStatus;
    application.CreateForm<textcipher::TForm1>();
    return application.Run(showCommand);
}
