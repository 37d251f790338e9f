/*
 * Turns hex literals into bytes and back, makes repeatable random data and simulates streams that
 * move less than asked. Block and Key go through Array and Bytes, so a literal of the wrong length
 * throws std::invalid_argument. SeededGenerator takes its seed from TestSeed, and RandomBytes
 * advances the generator it is given, so the order of calls decides the data.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

namespace testsupport {

std::string Bytes(std::string_view hex)
{
    std::string digits;
    for (const char c : hex)
        if (c != ' ')
            digits.push_back(c);
    if (digits.size() % 2 != 0)
        throw std::invalid_argument("odd hex literal");
    std::string bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

template <class T>
static T Array(std::string_view hex)
{
    const std::string bytes = Bytes(hex);
    T result{};
    // Checked before the copy, which would otherwise write past a shorter array.
    if (bytes.size() != result.size())
        throw std::invalid_argument("hex literal of the wrong length");
    std::copy(bytes.begin(), bytes.end(), result.begin());
    return result;
}

AESCipher::TBlock128 Block(std::string_view hex)
{
    return Array<AESCipher::TBlock128>(hex);
}

AESCipher::TKey128 Key(std::string_view hex)
{
    return Array<AESCipher::TKey128>(hex);
}

std::string Hex(std::string_view bytes)
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char c : bytes) {
        // A negative char would give a negative index; 0x9A gives 9, then A.
        const auto b = static_cast<unsigned char>(c);
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 0xF]);
    }
    return hex;
}

std::uint64_t TestSeed()
{
    const char* text = std::getenv("TEXTCIPHER_TEST_SEED");
    // Base 0 also accepts hexadecimal, so 0x10 means 16.
    const std::uint64_t seed = text != nullptr ? std::strtoull(text, nullptr, 0) : 20261216;
    std::cout << "seed " << seed << " (replay with TEXTCIPHER_TEST_SEED=" << seed << ")\n";
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    return seed;
}

std::mt19937_64 SeededGenerator()
{
    return std::mt19937_64(TestSeed());
}

std::string RandomBytes(std::mt19937_64& generator, std::size_t length)
{
    std::string bytes(length, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

std::string ZeroFilled(std::string bytes)
{
    // Rounds up: 17 becomes 32 / 16 * 16 = 32, while 0 and 16 stay as they are.
    bytes.resize((bytes.size() + 15) / 16 * 16, '\0');
    return bytes;
}

ShortStream::ShortStream(std::string data, Limits limits) : inner_(std::move(data)), limits_(limits)
{
}

std::int32_t ShortStream::Read(void* buffer, std::int32_t count)
{
    ++reads;
    return inner_.Read(buffer, std::min(count, limits_.readLimit));
}

std::int32_t ShortStream::Write(const void* buffer, std::int32_t count)
{
    ++writes;
    // The smallest bound wins: asked for 10 with a limit of 4 and 3 left of the capacity, it
    // passes on 3.
    const auto allowed = static_cast<std::int32_t>(
        std::min<std::int64_t>({count, limits_.writeLimit, limits_.writeCapacity - written_}));
    const std::int32_t moved = inner_.Write(buffer, allowed);
    written_ += moved;
    return moved;
}

}  // namespace testsupport
