// The stream routines over a stream whose every Read and Write moves a count
// the fuzzer chooses, with a fuzzer-chosen count argument, position and
// claimed size. A model of the count step and the failure table says what
// must be raised, what the destination must hold and where the source must
// be left; ASan watches that nothing is read or written past a buffer.

#include "FuzzCheck.h"

#include "cipher/AESCipher.h"
#include "platform/Exceptions.h"
#include "platform/Stream.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace AESCipher;

// Delivers or takes, call after call, the next of its scripted limits (then
// everything), never more than it holds; it may claim more bytes than it has.
class ScriptedStream final : public platform::TStream {
public:
    ScriptedStream(std::string data, std::int64_t extraSize, std::vector<std::int32_t> limits)
        : data_(std::move(data)), extraSize_(extraSize), limits_(std::move(limits))
    {
    }
    std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()) + extraSize_; }
    std::int64_t Position() const override { return position_; }
    void SetPosition(std::int64_t position) override { position_ = position; }
    std::int32_t Read(void* buffer, std::int32_t count) override
    {
        const std::int64_t held = static_cast<std::int64_t>(data_.size()) - position_;
        if (count <= 0 || position_ < 0 || held <= 0)
            return 0;
        const auto moved = static_cast<std::int32_t>(std::min<std::int64_t>({count, NextLimit(), held}));
        std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(moved));
        position_ += moved;
        return moved;
    }
    std::int32_t Write(const void* buffer, std::int32_t count) override
    {
        if (count <= 0)
            return 0;
        const std::int32_t moved = std::min(count, NextLimit());
        written_.append(static_cast<const char*>(buffer), static_cast<std::size_t>(moved));
        return moved;
    }
    const std::string& Written() const { return written_; }

private:
    std::int32_t NextLimit() { return next_ < limits_.size() ? limits_[next_++] : INT32_MAX; }

    std::string data_;
    std::int64_t extraSize_;
    std::vector<std::int32_t> limits_;
    std::size_t next_ = 0;
    std::int64_t position_ = 0;
    std::string written_;
};

std::vector<std::int32_t> Limits(FuzzedDataProvider& provider)
{
    std::vector<std::int32_t> limits(provider.ConsumeIntegralInRange<std::size_t>(0, 8));
    for (auto& limit : limits)
        limit = provider.ConsumeIntegralInRange<std::int32_t>(0, 17);
    return limits;
}

enum class Outcome { Done, InvalidSize, ReadError, WriteError };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    const bool encrypt = provider.ConsumeBool();
    TKey128 key{};
    provider.ConsumeData(key.data(), key.size());
    const std::int32_t count = provider.PickValueInArray<std::int32_t>(
        {0, 0, 1, 15, 16, 17, 20, 32, 33, 48, -1, -16, INT32_MIN, INT32_MAX, provider.ConsumeIntegral<std::int32_t>()});
    const auto extraSize = provider.ConsumeIntegralInRange<std::int64_t>(0, 40);
    const std::vector<std::int32_t> readLimits = Limits(provider);
    const std::vector<std::int32_t> writeLimits = Limits(provider);
    const std::string bytes = provider.ConsumeRandomLengthString(200);
    const auto position =
        provider.ConsumeIntegralInRange<std::int64_t>(-2, static_cast<std::int64_t>(bytes.size()) + 40);

    ScriptedStream source(bytes, extraSize, readLimits);
    source.SetPosition(position);
    ScriptedStream destination({}, 0, writeLimits);
    Outcome outcome = Outcome::Done;
    try {
        if (encrypt)
            EncryptStreamECB(source, count, key, destination);
        else
            DecryptStreamECB(source, count, key, destination);
    } catch (const EAESError& error) {
        FUZZ_CHECK(error.Message() == "Invalid buffer size for decryption");
        outcome = Outcome::InvalidSize;
    } catch (const platform::EStreamError& error) {
        FUZZ_CHECK(error.Message() == "Stream read error" || error.Message() == "Stream write error");
        outcome = error.Message() == "Stream read error" ? Outcome::ReadError : Outcome::WriteError;
    }

    // The model: the count step, then block after block.
    const std::int64_t claimed = static_cast<std::int64_t>(bytes.size()) + extraSize;
    std::int64_t start = count == 0 ? 0 : position;
    std::int64_t n = count == 0 ? claimed : std::min<std::int64_t>(count, claimed - position);
    Outcome expected = Outcome::Done;
    std::int64_t sourceEnd = start;
    std::string written;
    TKeySchedule128 schedule;
    if (encrypt)
        ExpandEncryptionKey(key, schedule);
    else
        ExpandDecryptionKey(key, schedule);
    std::size_t read = 0;
    std::size_t write = 0;
    const auto limit = [](const std::vector<std::int32_t>& limits, std::size_t& next) {
        return next < limits.size() ? limits[next++] : INT32_MAX;
    };
    if (n > 0 && !encrypt && n % 16 != 0) {
        expected = Outcome::InvalidSize;
    } else {
        for (; n > 0 && expected == Outcome::Done; n -= 16) {
            const std::int64_t wanted = std::min<std::int64_t>(16, n);
            const std::int64_t held = std::max<std::int64_t>(0, static_cast<std::int64_t>(bytes.size()) - sourceEnd);
            const std::int64_t delivered =
                sourceEnd < 0 || held == 0 ? 0 : std::min<std::int64_t>({wanted, limit(readLimits, read), held});
            TBlock128 block{};
            if (delivered > 0)
                std::memcpy(block.data(), bytes.data() + sourceEnd, static_cast<std::size_t>(delivered));
            sourceEnd += delivered;
            if (delivered < wanted) {
                expected = Outcome::ReadError;
                break;
            }
            if (encrypt)
                EncryptBlock(block, schedule, block);
            else
                DecryptBlock(block, schedule, block);
            const std::int64_t taken = std::min<std::int64_t>(16, limit(writeLimits, write));
            written.append(reinterpret_cast<const char*>(block.data()), static_cast<std::size_t>(taken));
            if (taken < 16)
                expected = Outcome::WriteError;
        }
    }
    FUZZ_CHECK(outcome == expected);
    FUZZ_CHECK(destination.Written() == written);
    FUZZ_CHECK(source.Position() == sourceEnd);
    return 0;
}
