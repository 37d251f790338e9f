#pragma once

// The few descriptor calls the files need, one file per system: POSIX, or
// the Windows C run-time (binary mode, wide paths) and console.

#include <cstddef>
#include <memory>
#include <string>

namespace textcipher {

// Bytes read into buffer, 0 at the end, -1 with errno set on failure; a
// signal that cuts the call short is retried.
long long ReadSome(int fd, char* buffer, std::size_t size);
// Bytes written, -1 with errno set on failure; likewise retried.
long long WriteSome(int fd, const char* buffer, std::size_t size);

// A file opened for reading, closed when it goes out of scope; fd is -1
// with errno set when it cannot be opened. path is UTF-8 on Windows.
struct TReadFile {
    explicit TReadFile(const std::string& path);
    ~TReadFile();
    TReadFile(const TReadFile&) = delete;
    TReadFile& operator=(const TReadFile&) = delete;

    int fd;
};

bool IsTerminal(int fd);

// Whether path names a folder. path is UTF-8 on Windows.
bool IsFolder(const std::string& path);

// Standard input or output as the program moves its bytes: the
// descriptor's, except at a Windows console, which is read and written in
// UTF-16 (ReadConsoleW, WriteConsoleW) and given and taken here as UTF-8, so
// that texts show as they are whatever the console's code page. A reader
// that has gone shows as EPIPE on every system.
class TStandardFile {
public:
    explicit TStandardFile(int fd);
    ~TStandardFile();
    TStandardFile(const TStandardFile&) = delete;
    TStandardFile& operator=(const TStandardFile&) = delete;

    bool IsConsole() const { return console_ != nullptr; }
    // As ReadSome. At a console: what the lines typed give, and the end of
    // the input at a line that begins with Ctrl+Z.
    long long Read(char* buffer, std::size_t size);
    // As WriteSome. At a console, broken UTF-8 shows as U+FFFD, and so does
    // a character cut at the end of buffer.
    long long Write(const char* buffer, std::size_t size);
    // Whether a Read may wait for input not yet there: at a terminal or a
    // console, an empty pipe, and wherever the system cannot tell; never for
    // a file.
    bool ReadWouldWait() const;

private:
    struct TConsole;  // the system's; none on POSIX, where a terminal takes bytes

    int fd_;
    std::unique_ptr<TConsole> console_;
};

}  // namespace textcipher
