#include "text/DigitStream.h"

#include "HexTransport.h"

#include <algorithm>
#include <cstring>

namespace textcipher {

std::int32_t TDigitStream::Write(const void* buffer, std::int32_t count)
{
    if (count <= 0)
        return 0;
    given_ += count;
    std::string_view bytes(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
    while (!bytes.empty()) {
        if (gatheredSize_ == gathered_.size())
            Finish();
        const std::size_t n = std::min(bytes.size(), gathered_.size() - gatheredSize_);
        std::memcpy(gathered_.data() + gatheredSize_, bytes.data(), n);
        gatheredSize_ += n;
        bytes.remove_prefix(n);
    }
    return count;
}

void TDigitStream::Finish()
{
    std::array<char, 2 * Gathered> digits;
    hex::EncodeFast(std::string_view(gathered_.data(), gatheredSize_), digits.data());
    // Emptied first: a send that fails must not have the same digits sent
    // again by a later Finish.
    const std::size_t n = 2 * gatheredSize_;
    gatheredSize_ = 0;
    send_(std::string_view(digits.data(), n));
}

}  // namespace textcipher
