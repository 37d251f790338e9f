#include "platform/Stream.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Copies n bytes. The cipher moves 16 at a time, and a copy of a known size
// compiles to two moves instead of a call.
inline void CopyBytes(void* to, const void* from, std::size_t n)
{
    if (n == 16)
        std::memcpy(to, from, 16);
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

std::int32_t TStringStream::Read(void* buffer, std::int32_t count)
{
    const std::int64_t remaining = Size() - position_;
    if (count <= 0 || position_ < 0 || remaining <= 0)
        return 0;
    const auto moved = static_cast<std::int32_t>(std::min<std::int64_t>(count, remaining));
    CopyBytes(buffer, data_.data() + position_, static_cast<std::size_t>(moved));
    position_ += moved;
    return moved;
}

std::int32_t TStringStream::Write(const void* buffer, std::int32_t count)
{
    if (count <= 0 || position_ < 0)
        return 0;
    const auto start = static_cast<std::size_t>(position_);
    const auto end = start + static_cast<std::size_t>(count);
    // Growth is geometric, so a run of small writes costs amortised constant
    // time per byte; the room taken is zeros, which also fills a gap.
    if (end > data_.size())
        data_.resize(std::max(end, 2 * data_.size()));
    CopyBytes(data_.data() + start, buffer, static_cast<std::size_t>(count));
    size_ = std::max(size_, end);
    position_ += count;
    return count;
}

void TStringStream::Reserve(std::int64_t size)
{
    if (size > 0 && static_cast<std::size_t>(size) > data_.size())
        data_.resize(static_cast<std::size_t>(size));
}

const std::string& TStringStream::DataString() const&
{
    data_.resize(size_);
    return data_;
}

std::string TStringStream::DataString() &&
{
    data_.resize(size_);
    return std::move(data_);
}

}  // namespace platform
