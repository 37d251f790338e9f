#include "platform/Stream.h"

#include "platform/Exceptions.h"
#include "platform/HugePages.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Copies n bytes. The cipher moves a block or a group of four or eight at a
// time, and a copy of a known size compiles to a few moves instead of a call.
inline void CopyBytes(void* to, const void* from, std::size_t n)
{
    if (n == 16)
        std::memcpy(to, from, 16);
    else if (n == 64)
        std::memcpy(to, from, 64);
    else if (n == 128)
        std::memcpy(to, from, 128);
    else
        std::memcpy(to, from, n);
}

}  // namespace

void TStream::ReadExact(void* buffer, std::int32_t count)
{
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError(ReadErrorMessage);
}

void TStream::WriteExact(const void* buffer, std::int32_t count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError(WriteErrorMessage);
}

namespace {

// What of count bytes at position a stream of size bytes can deliver: 0 for
// a count below 1 and positions outside 0 ... size.
std::int32_t Deliverable(std::int64_t position, std::int32_t count, std::int64_t size)
{
    const std::int64_t remaining = size - position;
    if (count <= 0 || position < 0 || remaining <= 0)
        return 0;
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, remaining));
}

// Read of a stream whose bytes are data[0, size): what remains up to count,
// from position on, which it advances.
std::int32_t ReadBytes(const char* data, std::int64_t size, std::int64_t& position, void* buffer, std::int32_t count)
{
    const std::int32_t moved = Deliverable(position, count, size);
    if (moved > 0) {
        CopyBytes(buffer, data + position, static_cast<std::size_t>(moved));
        position += moved;
    }
    return moved;
}

}  // namespace

std::int32_t TStringStream::Read(void* buffer, std::int32_t count)
{
    return ReadBytes(data_.data(), Size(), position_, buffer, count);
}

std::int32_t TStringStream::Write(const void* buffer, std::int32_t count)
{
    if (count <= 0 || position_ < 0)
        return 0;
    const auto start = static_cast<std::size_t>(position_);
    const auto n = static_cast<std::size_t>(count);
    // A gap before the position lies in the room, which holds zeros.
    if (start + n > data_.size())
        MakeRoom(start + n);
    CopyBytes(data_.data() + start, buffer, n);
    size_ = std::max(size_, start + n);
    position_ += count;
    return count;
}

// A string cannot grow without writing what it grows by, and growing it by
// each block is a call into the library for every block. So the string
// grows by a piece of zeros at a time, written just before the blocks
// overwrite them, while the piece is in the cache; room Reserve took and no
// write reaches stays untouched. Past the capacity it grows by what is asked,
// and the string's own reallocation keeps that geometric.
void TStringStream::MakeRoom(std::size_t end)
{
    constexpr std::size_t piece = 64 << 10;
    data_.resize(std::max(end, std::min(data_.capacity(), data_.size() + piece)));
}

void TStringStream::Reserve(std::int64_t size)
{
    if (size <= 0 || static_cast<std::size_t>(size) <= data_.capacity())
        return;
    data_.reserve(static_cast<std::size_t>(size));
    AskForHugePages(data_.data() + data_.size(), data_.capacity() - data_.size());
}

std::int32_t TSpanStream::Read(void* buffer, std::int32_t count)
{
    return ReadBytes(bytes_.data(), Size(), position_, buffer, count);
}

std::int32_t TSpanStream::Write(const void* buffer, std::int32_t count)
{
    const std::int32_t moved = Deliverable(position_, count, Size());
    if (moved > 0) {
        CopyBytes(bytes_.data() + position_, buffer, static_cast<std::size_t>(moved));
        position_ += moved;
    }
    return moved;
}

}  // namespace platform
