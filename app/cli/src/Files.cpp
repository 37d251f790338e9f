#include "Files.h"

#include "FileDescriptors.h"
#include "UsageError.h"

#include "platform/Exceptions.h"
#include "platform/Wipe.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace textcipher {

namespace {

constexpr std::size_t BlockSize = 1 << 16;

std::string Cause(int error)
{
    return std::strerror(error);
}

}  // namespace

TRecordReader::TRecordReader(int fd, char separator) : fd_(fd), separator_(separator), buffer_(BlockSize, '\0')
{
}

bool TRecordReader::Fill()
{
    const long long n = ReadSome(fd_, buffer_.data(), buffer_.size());
    if (n < 0)
        throw platform::EReadError("read error: " + Cause(errno));
    begin_ = 0;
    end_ = static_cast<std::size_t>(n);
    return n > 0;
}

bool TRecordReader::Next(std::string& record)
{
    record.clear();
    bool any = false;
    for (;;) {
        if (begin_ == end_ && !Fill())
            return any;
        any = true;
        const char* start = buffer_.data() + begin_;
        const auto* found = static_cast<const char*>(std::memchr(start, separator_, end_ - begin_));
        if (found != nullptr) {
            const auto n = static_cast<std::size_t>(found - start);
            record.append(start, n);
            begin_ += n + 1;
            return true;
        }
        // The string grows geometrically; what it has not yet filled is
        // never touched, so a long record costs little more memory than
        // its length.
        record.append(start, end_ - begin_);
        begin_ = end_;
    }
}

TOutputFile::TOutputFile(int fd) : fd_(fd)
{
    buffer_.reserve(BlockSize);
}

void TOutputFile::Write(std::string_view bytes)
{
    if (buffer_.size() + bytes.size() > BlockSize) {
        Flush();
        if (bytes.size() >= BlockSize) {
            WriteAll(bytes);
            return;
        }
    }
    buffer_.append(bytes);
}

void TOutputFile::Flush()
{
    // The buffer is emptied first: after a failure nothing is tried again.
    const std::string pending = std::move(buffer_);
    buffer_.clear();
    buffer_.reserve(BlockSize);
    WriteAll(pending);
}

void TOutputFile::WriteAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        const long long n = WriteSome(fd_, bytes.data(), bytes.size());
        if (n < 0)
            throw platform::EWriteError("write error: " + Cause(errno));
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::optional<std::string> ReadFirstLine(const std::string& path)
{
    const auto unreadable = [&](int error) {
        return EUsageError("cannot read key file '" + path + "': " + Cause(error));
    };
    const TReadFile file(path);
    if (file.fd < 0)
        throw unreadable(errno);
    std::string line;
    platform::Wiped<std::array<char, 4096>> block;
    for (bool any = false;;) {
        const long long n = ReadSome(file.fd, block.value.data(), block.value.size());
        if (n < 0)
            throw unreadable(errno);
        if (n == 0)
            return any ? std::optional(line) : std::nullopt;
        any = true;
        const std::string_view read(block.value.data(), static_cast<std::size_t>(n));
        const std::size_t end = read.find('\n');
        line.append(read.substr(0, end));
        if (end != std::string_view::npos)
            return line;
    }
}

}  // namespace textcipher
