/*
 * Passes reads and writes straight to the POSIX calls, for a terminal as for a file or pipe, since
 * console_ is never set here.
 */
#include "FileDescriptors.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace textcipher {

long long ReadSome(int fd, char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t n = read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

long long WriteSome(int fd, const char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t n = write(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

TReadFile::TReadFile(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC))
{
}

TReadFile::~TReadFile()
{
    if (fd >= 0)
        close(fd);
}

bool IsTerminal(int fd)
{
    return isatty(fd) != 0;
}

bool IsFolder(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Empty, but it must be complete before the destructor below, where unique_ptr needs its size to
// delete it.
struct TStandardFile::TConsole {};

TStandardFile::TStandardFile(int fd) : fd_(fd)
{
}

TStandardFile::~TStandardFile() = default;

long long TStandardFile::Read(char* buffer, std::size_t size)
{
    return ReadSome(fd_, buffer, size);
}

long long TStandardFile::Write(const char* buffer, std::size_t size)
{
    return WriteSome(fd_, buffer, size);
}

bool TStandardFile::ReadWouldWait() const
{
    // The zero timeout makes poll return at once. Only 0, nothing ready, counts as waiting; data,
    // a hang-up or an error gives another value, and the read that follows meets it.
    pollfd request{fd_, POLLIN, 0};
    return poll(&request, 1, 0) == 0;
}

}  // namespace textcipher
