#pragma once

// The few descriptor calls the files need, one file per system: POSIX, or
// the Windows C run-time (binary mode, wide paths).

#include <cstddef>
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

}  // namespace textcipher
