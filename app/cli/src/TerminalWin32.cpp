#include "Terminal.h"

#include "KeyLine.h"
#include "UsageError.h"

#include "platform/Utf16.h"
#include "platform/Wipe.h"

#include <windows.h>

#include <string_view>

namespace textcipher {

namespace {

// The console, open for the length of one question, its input mode given
// back however the question ends.
class TConsole {
public:
    TConsole() : input_(Open(L"CONIN$")), output_(Open(L"CONOUT$"))
    {
        if (input_ == INVALID_HANDLE_VALUE || !GetConsoleMode(input_, &saved_)) {
            Close();
            throw EUsageError("--ask-key needs a terminal to read the key text from");
        }
        // Characters one at a time, unechoed; Ctrl+C arrives as a character,
        // so the mode is given back before the program is interrupted.
        SetConsoleMode(input_,
                       saved_ & ~static_cast<DWORD>(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT));
    }
    ~TConsole()
    {
        Restore();
        Close();
    }
    TConsole(const TConsole&) = delete;
    TConsole& operator=(const TConsole&) = delete;

    void Write(std::wstring_view text) const
    {
        DWORD written = 0;
        if (output_ != INVALID_HANDLE_VALUE)
            WriteConsoleW(output_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }

    // The next UTF-16 unit typed, or -1 when the console has gone.
    int ReadUnit() const
    {
        wchar_t unit = 0;
        DWORD read = 0;
        if (!ReadConsoleW(input_, &unit, 1, &read, nullptr) || read != 1)
            return -1;
        return unit;
    }

    void Restore()
    {
        if (input_ != INVALID_HANDLE_VALUE && !restored_)
            SetConsoleMode(input_, saved_);
        restored_ = true;
    }

private:
    static HANDLE Open(const wchar_t* name)
    {
        return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    }

    void Close()
    {
        for (HANDLE* handle : {&input_, &output_}) {
            if (*handle != INVALID_HANDLE_VALUE)
                CloseHandle(*handle);
            *handle = INVALID_HANDLE_VALUE;
        }
    }

    HANDLE input_;
    HANDLE output_;
    DWORD saved_ = 0;
    bool restored_ = false;
};

}  // namespace

bool AskAtTerminal(std::span<const std::string_view> prompts, TTypedKeys& typed)
{
    TConsole console;
    const auto readUnit = [&] { return console.ReadUnit(); };
    typed.lines.reserve(prompts.size());  // no answer is moved, leaving a copy
    for (const std::string_view prompt : prompts) {
        console.Write(platform::Utf8ToWide(prompt));
        std::wstring key;
        key.reserve(256);  // so that typing seldom leaves copies behind
        const TKeyLineStep step = ReadKeyLine(key, readUnit, ControlZ);
        if (step == TKeyLineStep::Interrupted) {
            console.Restore();
            console.Write(L"\n");
            // What Ctrl+C does to a console program.
            ExitProcess(STATUS_CONTROL_C_EXIT);
        }
        console.Write(L"\n");
        if (step == TKeyLineStep::Ended)
            return false;
        typed.lines.push_back(platform::WideToUtf8(key));
        platform::SecureWipe(key.data(), key.size() * sizeof(wchar_t));
    }
    return true;
}

}  // namespace textcipher
