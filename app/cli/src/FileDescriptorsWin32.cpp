#include "FileDescriptors.h"

#include "platform/Utf16.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <climits>

namespace textcipher {

namespace {

// The run-time's calls take an unsigned int count.
unsigned int Count(std::size_t size)
{
    return static_cast<unsigned int>(std::min<std::size_t>(size, INT_MAX));
}

}  // namespace

long long ReadSome(int fd, char* buffer, std::size_t size)
{
    return _read(fd, buffer, Count(size));
}

long long WriteSome(int fd, const char* buffer, std::size_t size)
{
    return _write(fd, buffer, Count(size));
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

}  // namespace textcipher
