#include "platform/Stream.h"

#include "platform/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace platform {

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
    std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(moved));
    position_ += moved;
    return moved;
}

std::int32_t TStringStream::Write(const void* buffer, std::int32_t count)
{
    if (count <= 0 || position_ < 0)
        return 0;
    const auto end = static_cast<std::size_t>(position_) + static_cast<std::size_t>(count);
    // resize grows the capacity geometrically, so a run of small writes costs
    // amortised constant time per byte.
    if (end > data_.size())
        data_.resize(end);
    std::memcpy(data_.data() + position_, buffer, static_cast<std::size_t>(count));
    position_ += count;
    return count;
}

}  // namespace platform
