#include "cipher/AESCipher.h"

#include "BlockPathTest.h"
#include "Oracle.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>

namespace {

using testsupport::ZeroFilled;
using namespace AESCipher;
using testsupport::Bytes;
using testsupport::Hex;
using testsupport::ShortStream;

const char* const KeyHex = "2b7e151628aed2a6abf7158809cf4f3c";

std::string KeyBytes()
{
    return Bytes(KeyHex);
}

std::string Counting(std::size_t n)
{
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i + 1);
    return bytes;
}

// NIST SP 800-38A F.1.1 (ECB-AES128.Encrypt) and F.1.2 (ECB-AES128.Decrypt).
const char* const SP80038APlaintext =
    "6bc1bee22e409f96e93d7e117393172a ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef f69f2445df4f9b17ad2b417be66c3710";
const char* const SP80038ACiphertext =
    "3ad77bb40d7a3660a89ecaf32466ef97 f5d3d58503b9699de785895a96fdbaaf"
    "43b1cd7f598ece23881b00e3ed030688 7b0c785e27e8ad3f8223207104725dd4";

TEST(AESStream, SP80038AExampleThroughBothOverloads)
{
    const TKey128 key = testsupport::Key(KeyHex);
    TKeySchedule128 encryption;
    TKeySchedule128 decryption;
    ExpandEncryptionKey(key, encryption);
    ExpandDecryptionKey(key, decryption);
    const std::string plaintext = Bytes(SP80038APlaintext);
    const std::string ciphertext = Bytes(SP80038ACiphertext);

    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "key overload" : "schedule overload");
        platform::TStringStream source(plaintext);
        platform::TStringStream encrypted;
        if (byKey)
            EncryptStreamECB(source, 0, key, encrypted);
        else
            EncryptStreamECB(source, 0, encryption, encrypted);
        EXPECT_EQ(Hex(encrypted.DataString()), Hex(ciphertext));

        platform::TStringStream cipherSource(ciphertext);
        platform::TStringStream decrypted;
        if (byKey)
            DecryptStreamECB(cipherSource, 0, key, decrypted);
        else
            DecryptStreamECB(cipherSource, 0, decryption, decrypted);
        EXPECT_EQ(Hex(decrypted.DataString()), Hex(plaintext));
    }
}

// How the count argument and the source's position decide what is consumed.
// Each row runs on a source of counting bytes 1, 2, 3, ...; the output must be
// what the oracle gives for the consumed bytes (zero-filled when encrypting).
struct CountCase {
    const char* name;
    bool encrypt;
    std::size_t size;
    std::int64_t position;
    std::int32_t count;
    std::int64_t consumedFrom;  // where the consumed bytes start
    std::int64_t consumed;
    bool invalidSize;  // EAESError, nothing read or written
    std::int64_t endPosition;
};

const CountCase CountCases[] = {
    {"empty source, count 0", true, 0, 0, 0, 0, 0, false, 0},
    {"empty source, count 0", false, 0, 0, 0, 0, 0, false, 0},
    {"count 0 rewinds a source in its middle", true, 32, 16, 0, 0, 32, false, 32},
    {"count 0 rewinds a source in its middle", false, 32, 16, 0, 0, 32, false, 32},
    {"count 0 on a 4-byte source at its end", false, 4, 4, 0, 0, 0, true, 0},
    {"count above what remains", true, 20, 0, 100, 0, 20, false, 20},
    {"count above what remains", false, 40, 8, 100, 8, 32, false, 40},
    {"count at the end of the source", true, 32, 32, 16, 0, 0, false, 32},
    {"count at the end of the source", false, 32, 32, 16, 0, 0, false, 32},
    {"1 byte is one block", true, 1, 0, 1, 0, 1, false, 1},
    {"15 bytes are one block", true, 15, 0, 15, 0, 15, false, 15},
    {"16 bytes are one block", true, 16, 0, 16, 0, 16, false, 16},
    {"17 bytes are two blocks", true, 17, 0, 17, 0, 17, false, 17},
    {"count 20 of 32 bytes", true, 32, 0, 20, 0, 20, false, 20},
    {"decrypt 16 bytes", false, 16, 0, 16, 0, 16, false, 16},
    {"decrypt 17 bytes", false, 17, 0, 17, 0, 0, true, 0},
    {"decrypt 4 bytes", false, 4, 0, 4, 0, 0, true, 0},
    {"decrypt count 20 of 32 remaining", false, 36, 4, 20, 0, 0, true, 4},
    {"decrypt count 32 of 20 remaining", false, 20, 0, 32, 0, 0, true, 0},
    // Outside the counts callers pass: each takes nothing and raises nothing.
    {"position beyond the end", true, 32, 50, 16, 0, 0, false, 50},
    {"position beyond the end", false, 32, 50, 16, 0, 0, false, 50},
    {"negative count", true, 32, 0, -1, 0, 0, false, 0},
    {"negative count", false, 32, 0, -16, 0, 0, false, 0},
    {"most negative count", false, 32, 0, INT32_MIN, 0, 0, false, 0},
};

TEST(AESStream, CountStep)
{
    const TKey128 key = testsupport::Key(KeyHex);
    for (const auto& c : CountCases) {
        SCOPED_TRACE(std::string(c.encrypt ? "encrypt: " : "decrypt: ") + c.name);
        const std::string data = Counting(c.size);
        ShortStream source(data);
        source.SetPosition(c.position);
        ShortStream destination;
        try {
            if (c.encrypt)
                EncryptStreamECB(source, c.count, key, destination);
            else
                DecryptStreamECB(source, c.count, key, destination);
            EXPECT_FALSE(c.invalidSize) << "no EAESError";
        } catch (const EAESError& e) {
            EXPECT_TRUE(c.invalidSize) << "unexpected EAESError";
            EXPECT_STREQ(e.what(), "Invalid buffer size for decryption");
            EXPECT_EQ(source.reads, 0);
            EXPECT_EQ(destination.writes, 0);
        }
        const std::string consumed =
            data.substr(static_cast<std::size_t>(c.consumedFrom), static_cast<std::size_t>(c.consumed));
        const std::string expected =
            c.encrypt ? oracle::EncryptECB(KeyBytes(), ZeroFilled(consumed)) : oracle::DecryptECB(KeyBytes(), consumed);
        EXPECT_EQ(Hex(destination.DataString()), Hex(expected));
        EXPECT_EQ(source.Position(), c.endPosition);
        // One Read and one Write per block, never more.
        const int blocks = static_cast<int>(expected.size() / 16);
        EXPECT_EQ(source.reads, blocks);
        EXPECT_EQ(destination.writes, blocks);
    }
}

TEST(AESStream, WritesAfterWhatTheDestinationHolds)
{
    const TKey128 key = testsupport::Key(KeyHex);
    platform::TStringStream source(Counting(5));
    platform::TStringStream destination("held");
    destination.SetPosition(4);
    EncryptStreamECB(source, 0, key, destination);
    EXPECT_EQ(Hex(destination.DataString()), Hex("held" + oracle::EncryptECB(KeyBytes(), ZeroFilled(Counting(5)))));
}

TEST(AESStream, EncryptThenDecryptGivesTextAndZeroFill)
{
    const TKey128 key = testsupport::Key(KeyHex);
    auto generator = testsupport::SeededGenerator();
    for (std::size_t n : {0, 1, 15, 16, 17, 31, 32, 33, 255, 1000}) {
        const std::string text = testsupport::RandomBytes(generator, n);
        platform::TStringStream source(text);
        platform::TStringStream encrypted;
        EncryptStreamECB(source, 0, key, encrypted);
        ASSERT_EQ(encrypted.Size(), static_cast<std::int64_t>(ZeroFilled(text).size()));
        platform::TStringStream decrypted;
        DecryptStreamECB(encrypted, 0, key, decrypted);
        EXPECT_EQ(Hex(decrypted.DataString()), Hex(ZeroFilled(text))) << "n = " << n;
    }
}

// What a stream that moves fewer bytes than asked leaves behind. Sources and
// destinations hold counting bytes; positions start at 0.
struct FailureCase {
    const char* name;
    bool encrypt;
    std::size_t size;
    ShortStream::Limits sourceLimits;
    ShortStream::Limits destinationLimits;
    const char* message;
    std::int64_t sourceEnd;     // where the source is left
    std::size_t blocksWritten;  // whole blocks in the destination
    std::size_t partialBytes;   // what the destination took of the failing block
};

constexpr std::int32_t Max32 = INT32_MAX;
constexpr std::int64_t Max64 = INT64_MAX;

const FailureCase FailureCases[] = {
    {"at most 8 bytes a Read", true, 32, {8, Max32, Max64, 0}, {}, "Stream read error", 8, 0, 0},
    {"at most 8 bytes a Read", false, 32, {8, Max32, Max64, 0}, {}, "Stream read error", 8, 0, 0},
    {"source shrinks before a whole block", true, 40, {Max32, Max32, Max64, 8}, {}, "Stream read error", 40, 2, 0},
    {"source shrinks before a whole block", false, 40, {Max32, Max32, Max64, 8}, {}, "Stream read error", 40, 2, 0},
    {"a Read delivers 15 of a block's 16", true, 32, {15, Max32, Max64, 0}, {}, "Stream read error", 15, 0, 0},
    {"a Read delivers 15 of a block's 16", false, 32, {15, Max32, Max64, 0}, {}, "Stream read error", 15, 0, 0},
    {"source a byte short of block 2", true, 31, {Max32, Max32, Max64, 1}, {}, "Stream read error", 31, 1, 0},
    {"source a byte short of block 2", false, 31, {Max32, Max32, Max64, 1}, {}, "Stream read error", 31, 1, 0},
    {"source shrinks before the tail", true, 20, {Max32, Max32, Max64, 4}, {}, "Stream read error", 20, 1, 0},
    {"at most 8 bytes a Write", true, 32, {}, {Max32, 8, Max64, 0}, "Stream write error", 16, 0, 8},
    {"at most 8 bytes a Write", false, 32, {}, {Max32, 8, Max64, 0}, "Stream write error", 16, 0, 8},
    {"destination full after 40 bytes", true, 64, {}, {Max32, Max32, 40, 0}, "Stream write error", 48, 2, 8},
    {"destination full after 40 bytes", false, 64, {}, {Max32, Max32, 40, 0}, "Stream write error", 48, 2, 8},
    {"destination full at the tail", true, 20, {}, {Max32, Max32, 16, 0}, "Stream write error", 20, 1, 0},
};

// Runs the failure cases through encrypt(source, destination) and its
// decrypt.
template <class Encrypt, class Decrypt>
void CheckShortTransfers(Encrypt encrypt, Decrypt decrypt)
{
    for (const auto& c : FailureCases) {
        SCOPED_TRACE(std::string(c.encrypt ? "encrypt: " : "decrypt: ") + c.name);
        const std::string data = Counting(c.size);
        ShortStream source(data, c.sourceLimits);
        ShortStream destination({}, c.destinationLimits);
        std::optional<std::string> message;
        try {
            if (c.encrypt)
                encrypt(source, destination);
            else
                decrypt(source, destination);
        } catch (const EAESError&) {
            message = "EAESError";
        } catch (const platform::EStreamError& e) {
            message = e.what();
        }
        ASSERT_EQ(message, std::optional<std::string>(c.message));
        EXPECT_EQ(source.Position(), c.sourceEnd);

        // The destination keeps the earlier blocks and what it took of the
        // failing one; the failing Read or Write was not retried.
        const std::string whole = c.encrypt ? oracle::EncryptECB(KeyBytes(), ZeroFilled(data))
                                            : oracle::DecryptECB(KeyBytes(), data.substr(0, data.size() / 16 * 16));
        EXPECT_EQ(Hex(destination.DataString()), Hex(whole.substr(0, 16 * c.blocksWritten + c.partialBytes)));
        const bool readFailed = std::string_view(c.message) == "Stream read error";
        EXPECT_EQ(source.reads, static_cast<int>(c.blocksWritten) + 1);
        EXPECT_EQ(destination.writes, static_cast<int>(c.blocksWritten) + (readFailed ? 0 : 1));
    }
}

TEST(AESStream, ShortTransfers)
{
    const TKey128 key = testsupport::Key(KeyHex);
    CheckShortTransfers([&](auto& source, auto& destination) { EncryptStreamECB(source, 0, key, destination); },
                        [&](auto& source, auto& destination) { DecryptStreamECB(source, 0, key, destination); });
}

// The stream routines on every path the processor can run, those with round
// keys of their own among them, under both schedules of one key.
class AESStreamPaths : public testsupport::BlockPathTest {
protected:
    void SetUp() override
    {
        BlockPathTest::SetUp();
        Expand(testsupport::Key(KeyHex), encryption_);
        ExpandDecryption(testsupport::Key(KeyHex), decryption_);
    }

    void Stream(bool encrypt, platform::TStream& source, std::int32_t count, platform::TStream& destination) const
    {
        if (encrypt)
            paths::EncryptStreamECB(Path(), source, count, encryption_, destination);
        else
            paths::DecryptStreamECB(Path(), source, count, decryption_, destination);
    }

private:
    TKeySchedule128 encryption_;
    TKeySchedule128 decryption_;
};
INSTANTIATE_BLOCK_PATHS(AESStreamPaths);

TEST_P(AESStreamPaths, RoundTripsAsTheOracle)
{
    auto generator = testsupport::SeededGenerator();
    for (std::size_t n : {0, 1, 15, 16, 17, 31, 32, 33, 255, 1000, 4096}) {
        const std::string text = testsupport::RandomBytes(generator, n);
        platform::TStringStream source(text);
        platform::TStringStream encrypted;
        Stream(true, source, 0, encrypted);
        ASSERT_EQ(Hex(encrypted.DataString()), Hex(oracle::EncryptECB(KeyBytes(), ZeroFilled(text)))) << "n = " << n;
        platform::TStringStream decrypted;
        Stream(false, encrypted, 0, decrypted);
        EXPECT_EQ(Hex(decrypted.DataString()), Hex(ZeroFilled(text))) << "n = " << n;
    }
}

TEST_P(AESStreamPaths, ShortTransfers)
{
    CheckShortTransfers([&](auto& source, auto& destination) { Stream(true, source, 0, destination); },
                        [&](auto& source, auto& destination) { Stream(false, source, 0, destination); });
}

// Between two string streams the blocks go in groups; between other streams
// one by one. The two must leave the same bytes, positions and failure,
// whatever the length's remainder after the groups and wherever the streams
// start: a destination before its start takes no block, so a group read
// ahead would leave the source further on. A stream that is both source and
// destination goes block by block, each write landing where the next read
// would have started, so the writes overtake the reads, which then run out.
TEST_P(AESStreamPaths, StringStreamsEndAsBlockByBlock)
{
    auto generator = testsupport::SeededGenerator();
    for (std::size_t n : {48, 63, 64, 65, 80, 127, 128, 143, 200, 255, 256, 320, 383, 1024, 1100, 2200}) {
        for (std::int64_t start : {0, 5}) {
            const std::string data = testsupport::RandomBytes(generator, n);
            for (const bool encrypt : {true, false}) {
                const auto rest = static_cast<std::int32_t>(n) - static_cast<std::int32_t>(start);
                const std::int32_t count = encrypt ? rest : rest / 16 * 16;
                // The failure's message, if any.
                const auto run = [&](platform::TStream& source,
                                     platform::TStream& destination) -> std::optional<std::string> {
                    source.SetPosition(start);
                    try {
                        Stream(encrypt, source, count, destination);
                    } catch (const platform::EStreamError& e) {
                        return e.what();
                    }
                    return std::nullopt;
                };
                for (std::int64_t destinationStart : {3, -1}) {
                    SCOPED_TRACE("n = " + std::to_string(n) + ", start = " + std::to_string(start) +
                                 ", destination start = " + std::to_string(destinationStart) +
                                 (encrypt ? ", encrypt" : ", decrypt"));
                    platform::TStringStream source(data);
                    platform::TStringStream destination("xyz");
                    destination.SetPosition(destinationStart);
                    ShortStream plainSource(data);
                    ShortStream plainDestination("xyz");
                    plainDestination.SetPosition(destinationStart);
                    EXPECT_EQ(run(source, destination), run(plainSource, plainDestination));
                    EXPECT_EQ(Hex(destination.DataString()), Hex(plainDestination.DataString()));
                    EXPECT_EQ(source.Position(), plainSource.Position());
                    EXPECT_EQ(destination.Position(), plainDestination.Position());
                }

                SCOPED_TRACE("n = " + std::to_string(n) + ", start = " + std::to_string(start) + ", in place" +
                             (encrypt ? ", encrypt" : ", decrypt"));
                platform::TStringStream shared(data);
                ShortStream plainShared(data);
                EXPECT_EQ(run(shared, shared), run(plainShared, plainShared));
                EXPECT_EQ(Hex(shared.DataString()), Hex(plainShared.DataString()));
                EXPECT_EQ(shared.Position(), plainShared.Position());
            }
        }
    }
}

// The same stream of bytes held elsewhere, but not a span stream: the
// stream routines take its blocks one by one.
class PlainSpanStream final : public platform::TStream {
public:
    explicit PlainSpanStream(std::span<char> bytes) : inner_(bytes) {}
    std::int64_t Size() const override { return inner_.Size(); }
    std::int64_t Position() const override { return inner_.Position(); }
    void SetPosition(std::int64_t position) override { inner_.SetPosition(position); }
    std::int32_t Read(void* buffer, std::int32_t count) override { return inner_.Read(buffer, count); }
    std::int32_t Write(const void* buffer, std::int32_t count) override { return inner_.Write(buffer, count); }

private:
    platform::TSpanStream inner_;
};

// Two span streams may share their bytes, as decryption's do, one writing
// each block four bytes before where the other read it; they take groups
// where the destination has room for them and writes no byte of the source
// before it is read. Each must leave the bytes, positions and failure the
// block-by-block loop leaves, also where a destination ahead of the source
// overwrites what it has yet to read, or is too short for the groups.
TEST_P(AESStreamPaths, SpanStreamsEndAsBlockByBlock)
{
    struct Case {
        const char* name;
        std::int64_t destinationStart;  // in the shared bytes, or in bytes of its own
        bool shared;
        std::int64_t cut;  // bytes fewer than the blocks need after its start, for a destination of its own
    };
    constexpr std::int64_t sourceStart = 16;
    // clang-format off
    const Case cases[] = {
        {"four bytes before, as decryption",              sourceStart - 4,  true,  0},
        {"at the same place",                             sourceStart,      true,  0},
        {"eight bytes ahead",                             sourceStart + 8,  true,  0},
        {"sixty-four bytes ahead",                        sourceStart + 64, true,  0},
        {"ahead, clear of the source",                    2400,             true,  0},
        {"apart, room for all",                           0,                false, 0},
        {"apart, a byte too few",                         0,                false, 1},
        {"apart, three blocks too few",                   0,                false, 48},
        {"apart, seven blocks too few",                   0,                false, 112},
        {"apart, a read's groups too few",                0,                false, 1040},
        // Room is what lies after the position, not the size: a group that
        // does not fit would read blocks the loop never reads.
        {"apart, ahead in its own, room for all",         64,               false, 0},
        {"apart, ahead in its own, three blocks too few", 64,               false, 48},
        {"apart, ahead in its own, seven blocks too few", 64,               false, 112},
    };
    // clang-format on
    auto generator = testsupport::SeededGenerator();
    for (std::int64_t n : {64, 65, 127, 128, 200, 255, 256, 320, 383, 1024, 1100, 2200}) {
        const std::string data = testsupport::RandomBytes(generator, 4800);
        for (const bool encrypt : {true, false}) {
            const auto count = static_cast<std::int32_t>(encrypt ? n : n / 16 * 16);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + ", n = " + std::to_string(n) +
                             (encrypt ? ", encrypt" : ", decrypt"));
                const std::int64_t wanted = (count + 15) / 16 * 16;
                if (c.cut > wanted)
                    continue;
                const auto ownSize = static_cast<std::size_t>(c.destinationStart + wanted - c.cut);
                // The failure's message, if any, the bytes and the positions.
                const auto run = [&]<class SpanStream>(std::type_identity<SpanStream>) {
                    std::string shared = data;
                    std::string own(c.shared ? 0 : ownSize, '\0');
                    SpanStream source{std::span(shared)};
                    SpanStream destination{c.shared ? std::span(shared) : std::span(own)};
                    source.SetPosition(sourceStart);
                    destination.SetPosition(c.destinationStart);
                    std::optional<std::string> failure;
                    try {
                        Stream(encrypt, source, count, destination);
                    } catch (const platform::EStreamError& e) {
                        failure = e.what();
                    }
                    return std::tuple(failure, Hex(shared), Hex(own), source.Position(), destination.Position());
                };
                EXPECT_EQ(run(std::type_identity<platform::TSpanStream>{}), run(std::type_identity<PlainSpanStream>{}));
            }
        }
    }
}

// A source of more than 2^31 bytes whose contents are made up as they are
// read, so that no such buffer is needed: byte i is i mod 251.
class LargeStream final : public platform::TStream {
public:
    explicit LargeStream(std::int64_t size) : size_(size) {}
    std::int64_t Size() const override { return size_; }
    std::int64_t Position() const override { return position_; }
    void SetPosition(std::int64_t position) override { position_ = position; }
    std::int32_t Read(void* buffer, std::int32_t count) override
    {
        const auto moved =
            static_cast<std::int32_t>(std::max<std::int64_t>(0, std::min<std::int64_t>(count, size_ - position_)));
        for (std::int32_t i = 0; i < moved; ++i)
            static_cast<char*>(buffer)[i] = static_cast<char>((position_ + i) % 251);
        position_ += moved;
        return moved;
    }
    std::int32_t Write(const void*, std::int32_t) override { return 0; }

private:
    std::int64_t size_;
    std::int64_t position_ = 0;
};

TEST(AESStream, SourcesPastTwoGigabytes)
{
    const TKey128 key = testsupport::Key(KeyHex);
    const std::int64_t start = (std::int64_t{1} << 31) - 4;
    for (const bool encrypt : {true, false}) {
        SCOPED_TRACE(encrypt ? "encrypt" : "decrypt");
        LargeStream source(start + 32);
        source.SetPosition(start);
        platform::TStringStream destination;
        if (encrypt)
            EncryptStreamECB(source, INT32_MAX, key, destination);
        else
            DecryptStreamECB(source, INT32_MAX, key, destination);
        std::string consumed(32, '\0');
        for (int i = 0; i < 32; ++i)
            consumed[i] = static_cast<char>((start + i) % 251);
        const std::string expected =
            encrypt ? oracle::EncryptECB(KeyBytes(), consumed) : oracle::DecryptECB(KeyBytes(), consumed);
        EXPECT_EQ(Hex(destination.DataString()), Hex(expected));
        EXPECT_EQ(source.Position(), start + 32);
    }
}

}  // namespace
