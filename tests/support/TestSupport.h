#pragma once

// Helpers shared by the test programs: hex literals for vectors, a seeded
// generator whose seed is printed, and streams that move fewer bytes than
// asked.

#include "cipher/AESCipher.h"
#include "platform/Stream.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace testsupport {

// Bytes of a hex literal such as "2b7e1516..."; spaces are skipped.
std::string Bytes(std::string_view hex);
AESCipher::TBlock128 Block(std::string_view hex);
AESCipher::TKey128 Key(std::string_view hex);
std::string Hex(std::string_view bytes);

template <std::size_t N>
std::string Hex(const std::array<std::uint8_t, N>& bytes)
{
    return Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), N));
}

// The seed for randomised tests: TEXTCIPHER_TEST_SEED when set, else a fixed
// default. It is printed, and recorded in the test's XML properties, so a
// failure can be replayed.
std::uint64_t TestSeed();
std::mt19937_64 SeededGenerator();

std::string RandomBytes(std::mt19937_64& generator, std::size_t length);

// bytes followed by zero bytes up to a whole number of 16-byte blocks.
std::string ZeroFilled(std::string bytes);

// An in-memory stream that delivers at most readLimit bytes per Read and
// takes at most writeLimit bytes per Write, and in all no more than
// writeCapacity bytes. With extraSize it claims more bytes than it holds, as
// a stream that shrinks under its reader would. Counts its calls.
class ShortStream final : public platform::TStream {
public:
    struct Limits {
        std::int32_t readLimit = INT32_MAX;
        std::int32_t writeLimit = INT32_MAX;
        std::int64_t writeCapacity = INT64_MAX;
        std::int64_t extraSize = 0;
    };

    explicit ShortStream(std::string data, Limits limits);
    explicit ShortStream(std::string data = {}) : ShortStream(std::move(data), Limits{}) {}

    std::int64_t Size() const override { return inner_.Size() + limits_.extraSize; }
    std::int64_t Position() const override { return inner_.Position(); }
    void SetPosition(std::int64_t position) override { inner_.SetPosition(position); }
    std::int32_t Read(void* buffer, std::int32_t count) override;
    std::int32_t Write(const void* buffer, std::int32_t count) override;

    std::string_view DataString() const { return inner_.DataString(); }
    int reads = 0;
    int writes = 0;

private:
    platform::TStringStream inner_;
    Limits limits_;
    std::int64_t written_ = 0;
};

}  // namespace testsupport
