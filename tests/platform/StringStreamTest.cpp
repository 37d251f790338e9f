#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using platform::TStringStream;
using namespace std::string_literals;

const std::string SampleBytes("a\0b\xff\x80z", 6);

TEST(StringStream, HoldsEveryByteAtPositionZero)
{
    TStringStream stream(SampleBytes);
    EXPECT_EQ(stream.Size(), 6);
    EXPECT_EQ(stream.Position(), 0);
    char buffer[6];
    EXPECT_EQ(stream.Read(buffer, 6), 6);
    EXPECT_EQ(std::string(buffer, 6), SampleBytes);
    EXPECT_EQ(stream.Position(), 6);
    EXPECT_EQ(stream.Size(), 6);
}

// Read delivers what remains up to the count and nothing outside the bytes;
// counts below 1 and positions outside 0 ... Size move nothing.
TEST(StringStream, ReadDeliversWhatRemains)
{
    struct Case {
        std::int64_t position;
        std::int32_t count;
        std::int32_t delivered;
    };
    const Case cases[] = {{0, 4, 4}, {4, 4, 2}, {6, 4, 0}, {9, 4, 0}, {-1, 4, 0}, {2, 0, 0}, {2, -3, 0}};
    for (const auto& c : cases) {
        TStringStream stream(SampleBytes);
        stream.SetPosition(c.position);
        char buffer[8] = {};
        EXPECT_EQ(stream.Read(buffer, c.count), c.delivered) << "position " << c.position << " count " << c.count;
        EXPECT_EQ(stream.Position(), c.position + c.delivered);
        if (c.delivered > 0) {
            const auto delivered = static_cast<std::size_t>(c.delivered);
            EXPECT_EQ(std::string(buffer, delivered),
                      SampleBytes.substr(static_cast<std::size_t>(c.position), delivered));
        }
    }
}

TEST(StringStream, WriteStoresTheWholeCountAndGrows)
{
    TStringStream stream("abcd");
    stream.SetPosition(2);
    EXPECT_EQ(stream.Write("XYZ", 3), 3);
    EXPECT_EQ(stream.DataString(), "abXYZ");
    EXPECT_EQ(stream.Position(), 5);

    // A gap before the position is filled with zeros.
    stream.SetPosition(7);
    EXPECT_EQ(stream.Write("!", 1), 1);
    EXPECT_EQ(stream.DataString(), std::string("abXYZ\0\0!", 8));

    EXPECT_EQ(stream.Write("?", 0), 0);
    EXPECT_EQ(stream.Write("?", -1), 0);
    stream.SetPosition(-2);
    EXPECT_EQ(stream.Write("?", 1), 0);
    EXPECT_EQ(stream.Size(), 8);
}

// Reserve takes room without changing what the stream holds; writes into
// the room and past it still store the whole count.
TEST(StringStream, ReserveKeepsContentsAndPosition)
{
    TStringStream stream("abcd");
    stream.SetPosition(3);
    stream.Reserve(3 << 20);
    EXPECT_EQ(stream.DataString(), "abcd");
    EXPECT_EQ(stream.Size(), 4);
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_EQ(stream.Write("XYZ", 3), 3);
    stream.SetPosition(9);
    EXPECT_EQ(stream.Write("!", 1), 1);
    EXPECT_EQ(stream.DataString(), std::string("abcXYZ\0\0\0!", 10));
}

// The string grows ahead of the writes, by room the stream does not count:
// whatever the reserve, the writes and the moves between them, the stream
// holds exactly what a plain string written the same way holds, and reads
// end where that string ends. Block-sized writes cross the growth steps and
// the reserved capacity; the jumps leave gaps of zeros inside and past the
// room.
TEST(StringStream, RoomAheadOfTheWritesIsNotInTheStream)
{
    struct Case {
        const char* name;
        std::int64_t reserve;
    };
    const Case cases[] = {{"no reserve", 0}, {"small reserve", 100}, {"large reserve", 1 << 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TStringStream stream("head");
        stream.Reserve(c.reserve);
        std::string model = "head";
        std::uint32_t seed = 5;
        const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
        for (int step = 0; step < 2000; ++step) {
            const std::uint32_t r = next();
            std::int64_t position = stream.Position();
            if (r % 97 == 0)
                position = static_cast<std::int64_t>(model.size()) + (r >> 8) % 100000;  // past the end
            else if (r % 89 == 0)
                position = (r >> 8) % (static_cast<std::int64_t>(model.size()) + 1);  // back inside
            stream.SetPosition(position);
            const std::string bytes(r % 5 == 0 ? (r >> 4) % 40 : 16, static_cast<char>('a' + step % 26));
            ASSERT_EQ(stream.Write(bytes.data(), static_cast<std::int32_t>(bytes.size())),
                      static_cast<std::int32_t>(bytes.size()));
            const auto at = static_cast<std::size_t>(position);
            if (!bytes.empty()) {
                if (model.size() < at + bytes.size())
                    model.resize(at + bytes.size(), '\0');
                model.replace(at, bytes.size(), bytes);
            }
            ASSERT_EQ(stream.Size(), static_cast<std::int64_t>(model.size())) << "step " << step;
        }
        EXPECT_EQ(stream.DataString(), model);
        char buffer[16];
        stream.SetPosition(stream.Size() - 3);
        EXPECT_EQ(stream.Read(buffer, 16), 3);
        EXPECT_EQ(std::string(buffer, 3), model.substr(model.size() - 3));
        EXPECT_EQ(stream.Read(buffer, 16), 0);
        EXPECT_EQ(std::move(stream).DataString(), model);
    }
}

// A span stream keeps its size: writes store what fits before the end, over
// the bytes it was given, and reads deliver what remains.
TEST(SpanStream, TransfersWhatFits)
{
    struct Case {
        std::int64_t position;
        std::int32_t count;
        std::int32_t moved;
    };
    const Case cases[] = {{0, 4, 4}, {4, 4, 2}, {6, 4, 0}, {9, 4, 0}, {-1, 4, 0}, {2, 0, 0}, {2, -3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " count " << c.count);
        std::string bytes = SampleBytes;
        platform::TSpanStream stream(bytes);
        stream.SetPosition(c.position);
        EXPECT_EQ(stream.Write("WXYZ", c.count), c.moved);
        EXPECT_EQ(stream.Position(), c.position + c.moved);
        std::string expected = SampleBytes;
        if (c.moved > 0)
            expected.replace(static_cast<std::size_t>(c.position), static_cast<std::size_t>(c.moved),
                             std::string("WXYZ", static_cast<std::size_t>(c.moved)));
        EXPECT_EQ(bytes, expected);
        EXPECT_EQ(stream.Size(), 6);

        stream.SetPosition(c.position);
        char buffer[8] = {};
        EXPECT_EQ(stream.Read(buffer, c.count), c.moved);
        if (c.moved > 0) {
            EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(c.moved)), "WXYZ"s.substr(0, c.moved));
        }
    }
    std::string bytes = "ab";
    platform::TSpanStream stream(bytes);
    EXPECT_THROW(stream.WriteExact("xyz", 3), platform::EWriteError);
    EXPECT_EQ(bytes, "xy");
}

TEST(StringStream, HandsOverItsContents)
{
    TStringStream stream;
    stream.WriteExact(SampleBytes.data(), 6);
    EXPECT_EQ(std::move(stream).DataString(), SampleBytes);
}

TEST(StringStream, ExactTransfers)
{
    TStringStream stream(SampleBytes);
    char buffer[8];
    stream.ReadExact(buffer, 4);
    EXPECT_EQ(stream.Position(), 4);
    try {
        stream.ReadExact(buffer, 4);
        ADD_FAILURE() << "no EReadError";
    } catch (const platform::EReadError& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    // The short Read still moved what it could.
    EXPECT_EQ(stream.Position(), 6);
    EXPECT_THROW(stream.ReadExact(buffer, -1), platform::EReadError);
    EXPECT_NO_THROW(stream.ReadExact(buffer, 0));

    TStringStream output;
    output.WriteExact("abcd", 4);
    EXPECT_EQ(output.DataString(), "abcd");
    EXPECT_THROW(output.WriteExact("abcd", -4), platform::EWriteError);
}

TEST(Exceptions, FamilyAndMessages)
{
    static_assert(std::is_base_of_v<std::exception, platform::Exception>);
    static_assert(std::is_base_of_v<platform::Exception, platform::EStreamError>);
    static_assert(std::is_base_of_v<platform::EStreamError, platform::EReadError>);
    static_assert(std::is_base_of_v<platform::EStreamError, platform::EWriteError>);
    static_assert(std::is_base_of_v<platform::Exception, platform::EConvertError>);
    static_assert(!std::is_base_of_v<platform::EStreamError, platform::EConvertError>);

    const platform::EWriteError error("Stream write error");
    const std::exception& base = error;
    EXPECT_STREQ(base.what(), "Stream write error");
    EXPECT_EQ(error.Message(), "Stream write error");
}

}  // namespace
