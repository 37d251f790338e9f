#pragma once

#include "platform/Stream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace textcipher {

// The ciphertext a stream routine gives it, sent on as uppercase digits as it
// comes, so that no ciphertext text is held whole: a stream to write to, for
// EncryptTextStream. Its position is how much it was given; it has nothing to
// read, and setting the position changes nothing, since it only goes on.
// Finish sends what it still holds; a failure of send goes to the writer.
class TDigitStream final : public platform::TStream {
public:
    using TSend = std::function<void(std::string_view digits)>;

    explicit TDigitStream(TSend send) : send_(std::move(send)) {}

    std::int64_t Size() const override { return given_; }
    std::int64_t Position() const override { return given_; }
    void SetPosition(std::int64_t) override {}
    std::int32_t Read(void*, std::int32_t) override { return 0; }
    std::int32_t Write(const void* buffer, std::int32_t count) override;

    void Finish();

private:
    // Bytes are gathered into runs made digits at once: a block's sixteen are
    // too few to be worth a call.
    static constexpr std::size_t Gathered = 2048;

    TSend send_;
    std::int64_t given_ = 0;
    std::array<char, Gathered> gathered_;
    std::size_t gatheredSize_ = 0;
};

}  // namespace textcipher
