#include "Files.h"

#include "FileDescriptors.h"
#include "UsageError.h"

#include "platform/Exceptions.h"
#include "platform/HugePages.h"
#include "platform/Utf8.h"
#include "platform/Wipe.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace textcipher {

namespace {

// The record buffer's first size; it doubles for longer records.
constexpr std::size_t RecordBufferSize = 1 << 16;

std::string Cause(int error)
{
    return std::strerror(error);
}

}  // namespace

std::size_t CutCharacter(std::string_view bytes)
{
    return platform::UnfinishedUtf8Length(bytes);
}

TRecordReader::TRecordReader(int fd, char separator, std::function<void()> beforeWaiting)
    : file_(fd),
      separator_(separator),
      beforeWaiting_(std::move(beforeWaiting)),
      buffer_(static_cast<char*>(std::malloc(RecordBufferSize))),
      capacity_(RecordBufferSize)
{
    if (!buffer_)
        throw std::bad_alloc();
}

bool TRecordReader::Fill()
{
    if (end_ == capacity_) {
        if (begin_ > 0) {
            // Only the start of a record is left: it moves to the front.
            std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        } else {
            // A record longer than the buffer: it doubles. Past the size
            // where the allocator maps memory of its own, realloc moves the
            // pages instead of copying them (Linux), so the record is
            // neither copied nor touched again.
            const std::size_t capacity = 2 * capacity_;
            char* grown = static_cast<char*>(std::realloc(buffer_.get(), capacity));
            if (grown == nullptr)
                throw std::bad_alloc();
            static_cast<void>(buffer_.release());
            buffer_.reset(grown);
            platform::AskForHugePages(grown, capacity);
            capacity_ = capacity;
        }
    }
    if (beforeWaiting_ && file_.ReadWouldWait())
        beforeWaiting_();
    const long long n = file_.Read(buffer_.get() + end_, capacity_ - end_);
    if (n < 0)
        throw platform::EReadError("read error: " + Cause(errno));
    end_ += static_cast<std::size_t>(n);
    return n > 0;
}

bool TRecordReader::Next(std::span<char>& record)
{
    // From begin_ up to begin_ + scanned the buffer holds no separator.
    std::size_t scanned = 0;
    for (;;) {
        char* const data = buffer_.get();
        const std::size_t from = begin_ + scanned;
        if (auto* found = static_cast<char*>(std::memchr(data + from, separator_, end_ - from))) {
            record = std::span(data + begin_, found);
            begin_ = static_cast<std::size_t>(found - data) + 1;
            return true;
        }
        scanned = end_ - begin_;
        if (!Fill())
            break;
    }
    if (begin_ == end_)
        return false;
    record = std::span(buffer_.get() + begin_, end_ - begin_);
    begin_ = end_;
    return true;
}

std::string_view TRecordReader::Peek(std::size_t n)
{
    while (end_ - begin_ < n && Fill()) {
    }
    return {buffer_.get() + begin_, std::min(n, end_ - begin_)};
}

void TRecordReader::Skip(std::size_t n)
{
    begin_ += std::min(n, end_ - begin_);
}

std::string_view TRecordReader::PeekRecord()
{
    std::size_t scanned = 0;
    for (;;) {
        const char* const data = buffer_.get();
        const std::size_t from = begin_ + scanned;
        if (const void* found = std::memchr(data + from, separator_, end_ - from))
            return {data + begin_, static_cast<std::size_t>(static_cast<const char*>(found) - (data + begin_))};
        scanned = end_ - begin_;
        if (!Fill())
            return {buffer_.get() + begin_, end_ - begin_};
    }
}

// The piece is left unset: each byte is written before it goes out.
TOutputFile::TOutputFile(int fd) : file_(fd), piece_(new char[PieceSize])
{
}

void TOutputFile::Write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), PieceSize - used_);
        std::memcpy(piece_.get() + used_, bytes.data(), n);
        used_ += n;
        bytes.remove_prefix(n);
        if (used_ == PieceSize) {
            const std::size_t cut = file_.IsConsole() ? CutCharacter(std::string_view(piece_.get(), used_)) : 0;
            used_ -= cut;
            Flush();
            std::memcpy(piece_.get(), piece_.get() + PieceSize - cut, cut);
            used_ = cut;
        }
    }
}

void TOutputFile::Flush()
{
    // The piece is emptied first: after a failure nothing is tried again.
    const std::size_t n = std::exchange(used_, 0);
    WriteAll(std::string_view(piece_.get(), n));
}

void TOutputFile::WriteAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        const long long n = file_.Write(bytes.data(), bytes.size());
        if (n < 0)
            throw platform::EWriteError("write error: " + Cause(errno));
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::optional<std::string> ReadFirstLine(const std::string& path)
{
    // A folder fails to open on Windows and to be read on Linux, each with
    // a cause that does not say why.
    const auto unreadable = [&](int error) {
        if (IsFolder(path))
            return EUsageError("key file '" + path + "' is a folder");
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
