#include "FileDescriptors.h"

#include "platform/Utf16.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

namespace textcipher {

namespace {

// The run-time's calls take an unsigned int count.
unsigned int Count(std::size_t size)
{
    return static_cast<unsigned int>(std::min<std::size_t>(size, INT_MAX));
}

// errno for what a failed WriteFile reports. A reader that has gone is
// ERROR_NO_DATA on Windows, and under Wine ERROR_PIPE_NOT_CONNECTED.
int WriteErrno(DWORD error)
{
    switch (error) {
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED:
        case ERROR_BROKEN_PIPE:
            return EPIPE;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        default:
            return EIO;
    }
}

}  // namespace

long long ReadSome(int fd, char* buffer, std::size_t size)
{
    return _read(fd, buffer, Count(size));
}

// WriteFile itself: the run-time's _write takes a write that ends short for
// a failure, with the error some earlier call left (under Wine, a pipe
// whose reader goes during a write takes what fitted, and WriteFile reports
// success). What went out counts; the next write fails with the cause.
long long WriteSome(int fd, const char* buffer, std::size_t size)
{
    DWORD written = 0;
    const bool done = WriteFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), buffer, Count(size), &written, nullptr);
    if (written > 0 || (done && size == 0))
        return written;
    // Nothing written and no cause given is a failure too, else it would be
    // tried for ever.
    errno = done ? EIO : WriteErrno(GetLastError());
    return -1;
}

TReadFile::TReadFile(const std::string& path)
    : fd(_wopen(platform::Utf8ToWide(path).c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT))
{
}

TReadFile::~TReadFile()
{
    if (fd >= 0)
        _close(fd);
}

bool IsTerminal(int fd)
{
    return _isatty(fd) != 0;
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(platform::Utf8ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

struct TStandardFile::TConsole {
    explicit TConsole(HANDLE console) : handle(console) {}

    HANDLE handle;
    std::string typed;  // what the last read gave, in UTF-8
    std::size_t handedOut = 0;
    bool atLineStart = true;
    bool ended = false;
};

TStandardFile::TStandardFile(int fd) : fd_(fd)
{
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode))
        console_ = std::make_unique<TConsole>(handle);
}

TStandardFile::~TStandardFile() = default;

long long TStandardFile::Read(char* buffer, std::size_t size)
{
    if (!console_)
        return ReadSome(fd_, buffer, size);
    TConsole& console = *console_;
    if (console.handedOut == console.typed.size() && !console.ended) {
        // A line at most; the last unit is kept free for the second half
        // of a character.
        std::array<wchar_t, 4096> units;
        DWORD read = 0;
        if (!ReadConsoleW(console.handle, units.data(), units.size() - 1, &read, nullptr)) {
            errno = EIO;
            return -1;
        }
        if (read > 0 && IS_HIGH_SURROGATE(units[read - 1])) {
            DWORD rest = 0;
            if (ReadConsoleW(console.handle, units.data() + read, 1, &rest, nullptr))
                read += rest;
        }
        const std::wstring_view line(units.data(), read);
        // Ctrl+Z and Enter at the start of a line is the console's end of
        // input; Ctrl+Z elsewhere is a character.
        constexpr wchar_t ControlZ = 0x1A;
        if (line.empty() || (console.atLineStart && line.front() == ControlZ)) {
            console.ended = true;
        } else {
            console.atLineStart = line.back() == L'\n';
            console.typed = platform::WideToUtf8(line);
            console.handedOut = 0;
        }
    }
    const std::size_t n = std::min(size, console.typed.size() - console.handedOut);
    std::memcpy(buffer, console.typed.data() + console.handedOut, n);
    console.handedOut += n;
    return static_cast<long long>(n);
}

long long TStandardFile::Write(const char* buffer, std::size_t size)
{
    if (!console_)
        return WriteSome(fd_, buffer, size);
    const std::wstring text = platform::Utf8ToWide(std::string_view(buffer, size));
    std::wstring_view rest = text;
    while (!rest.empty()) {
        // In runs the console takes at once, a character's halves in one.
        std::size_t run = std::min<std::size_t>(rest.size(), 8192);
        if (run < rest.size() && IS_HIGH_SURROGATE(rest[run - 1]))
            --run;
        DWORD written = 0;
        if (!WriteConsoleW(console_->handle, rest.data(), static_cast<DWORD>(run), &written, nullptr) || written == 0) {
            errno = EIO;
            return -1;
        }
        rest.remove_prefix(written);
    }
    return static_cast<long long>(size);
}

bool TStandardFile::ReadWouldWait() const
{
    if (console_ != nullptr)
        return true;
    // Only a file never waits, and a pipe whose peek shows bytes ready. A
    // peek fails where it cannot look (a Unix pipe or a socket under Wine, a
    // socket on Windows), and what it cannot see may wait.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd_));
    if (GetFileType(handle) == FILE_TYPE_DISK)
        return false;
    DWORD available = 0;
    return PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) == 0 || available == 0;
}

}  // namespace textcipher
