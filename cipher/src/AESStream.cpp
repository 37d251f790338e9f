#include "cipher/AESCipher.h"

#include "AESBlockPaths.h"

#include "platform/Stream.h"
#include "platform/Wipe.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace AESCipher {

namespace {

// The count step shared by both directions, in 64 bits so that sources past
// 2 GiB and positions past the end need no special case: what cannot be read
// comes out as 0 or less, and the caller takes nothing.
std::int64_t StepCount(platform::TStream& source, std::int32_t count)
{
    if (count == 0) {
        source.SetPosition(0);
        return source.Size();
    }
    return std::min<std::int64_t>(count, source.Size() - source.Position());
}

void ReadBytes(platform::TStream& source, void* bytes, std::int32_t count)
{
    if (source.Read(bytes, count) < count)
        throw platform::EStreamError(StreamReadErrorMessage);
}

void WriteBytes(platform::TStream& destination, const void* bytes, std::int32_t count)
{
    if (destination.Write(bytes, count) < count)
        throw platform::EStreamError(StreamWriteErrorMessage);
}

// Whether source and destination can take a group of blocks in one read and
// one write, before writing any of it, for the whole groups of bytes, and
// end as the block-by-block loop leaves them. Two string streams at positions of their
// own read in full the bytes they hold and write in full (but where memory
// runs out as the destination grows: it then holds up to 63 blocks fewer
// than the loop would have written before the failure, a read's worth). Two span streams do
// where the destination has room for all and never writes a byte of the
// source before it is read: it starts at or before the source's position,
// as where decryption writes each block four bytes before it read it, or
// clear of all it will read. Other streams may fall short anywhere.
bool TakeGroups(const platform::TStream& source, std::int64_t bytes, const platform::TStream& destination)
{
    if (bytes <= 0 || &source == &destination || source.Position() < 0 || destination.Position() < 0)
        return false;
    if (dynamic_cast<const platform::TStringStream*>(&source) != nullptr &&
        dynamic_cast<const platform::TStringStream*>(&destination) != nullptr)
        return true;
    const auto* from = dynamic_cast<const platform::TSpanStream*>(&source);
    const auto* to = dynamic_cast<const platform::TSpanStream*>(&destination);
    if (from == nullptr || to == nullptr || to->Size() - to->Position() < bytes)
        return false;
    const auto read = reinterpret_cast<std::uintptr_t>(from->Bytes().data() + from->Position());
    const auto written = reinterpret_cast<std::uintptr_t>(to->Bytes().data() + to->Position());
    return written <= read || written >= read + static_cast<std::uintptr_t>(bytes);
}

// The whole groups of blocks at the front of remaining, each by
// group(input, output) on a Group of blocks, where TakeGroups allows;
// returns what is left. A read and a write take up to 1 KiB of groups: each
// is a virtual call and a copy, which for one group of eight cost about as
// much as its rounds.
template <class Group, class Routine>
std::int64_t InGroups(platform::TStream& source, std::int64_t remaining, platform::TStream& destination, Routine group)
{
    constexpr std::int64_t groupBytes = sizeof(Group);
    static_assert(groupBytes == 16 * std::tuple_size_v<Group>);
    if (!TakeGroups(source, remaining - remaining % groupBytes, destination))
        return remaining;
    constexpr std::int64_t chunkGroups = 1024 / groupBytes;
    std::array<Group, chunkGroups> input;
    std::array<Group, chunkGroups> output;
    while (remaining >= groupBytes) {
        const std::int64_t groups = std::min(chunkGroups, remaining / groupBytes);
        const auto bytes = static_cast<std::int32_t>(groups * groupBytes);
        ReadBytes(source, input.data(), bytes);
        for (std::int64_t i = 0; i < groups; ++i)
            group(input[static_cast<std::size_t>(i)], output[static_cast<std::size_t>(i)]);
        WriteBytes(destination, output.data(), bytes);
        remaining -= bytes;
    }
    return remaining;
}

// The groups of eight and then of four, where the path has them.
template <class Wide, class Group>
std::int64_t InGroups(platform::TStream& source, std::int64_t remaining, platform::TStream& destination, Wide wide,
                      Group group)
{
    if constexpr (!std::is_null_pointer_v<Wide>)
        remaining = InGroups<paths::TWideGroup>(source, remaining, destination, wide);
    if constexpr (!std::is_null_pointer_v<Group>)
        remaining = InGroups<paths::TBlockGroup>(source, remaining, destination, group);
    return remaining;
}

// The blocks of one call, each by encrypt(input, output). Not inlined into
// a caller that wipes round keys when it ends: in WebAssembly, where an
// exception passes through JavaScript, every call that may throw inside such
// a scope goes through a JavaScript wrapper, three a block.
template <class Encrypt, class Group, class Wide>
[[gnu::noinline]] void EncryptBlocks(platform::TStream& source, std::int64_t remaining, platform::TStream& destination,
                                     Encrypt encrypt, Group group, Wide wide)
{
    remaining = InGroups(source, remaining, destination, wide, group);
    TBlock128 input;
    TBlock128 output;
    for (; remaining >= 16; remaining -= 16) {
        ReadBytes(source, input.data(), 16);
        encrypt(input, output);
        WriteBytes(destination, output.data(), 16);
    }
    if (remaining > 0) {
        const auto tail = static_cast<std::int32_t>(remaining);
        ReadBytes(source, input.data(), tail);
        std::memset(input.data() + tail, 0, static_cast<std::size_t>(16 - tail));
        encrypt(input, output);
        WriteBytes(destination, output.data(), 16);
    }
}

template <class Decrypt, class Group, class Wide>
[[gnu::noinline]] void DecryptBlocks(platform::TStream& source, std::int64_t remaining, platform::TStream& destination,
                                     Decrypt decrypt, Group group, Wide wide)
{
    remaining = InGroups(source, remaining, destination, wide, group);
    TBlock128 input;
    TBlock128 output;
    for (; remaining >= 16; remaining -= 16) {
        ReadBytes(source, input.data(), 16);
        decrypt(input, output);
        WriteBytes(destination, output.data(), 16);
    }
}

// Gives blocks the path's routine of one direction for one block, and for a
// group of four and of eight where the path has them: on the schedule, or on
// the path's own round keys, made here once for the call and wiped when it
// ends. A path without a group routine gets nullptr for it.
template <class Blocks>
void WithBlockRoutine(const paths::BlockRoutines& path, bool encrypt, const TKeySchedule128& schedule, Blocks blocks)
{
    if (path.own == nullptr) {
        const paths::BlockRoutine routine = encrypt ? path.encrypt : path.decrypt;
        blocks([&](const TBlock128& input, TBlock128& output) { routine(input, schedule, output); }, nullptr, nullptr);
        return;
    }
    platform::Wiped<paths::TPathKeys> keys;
    (encrypt ? path.own->prepareEncryption : path.own->prepareDecryption)(schedule, keys.value);
    const paths::PreparedBlockRoutine routine = encrypt ? path.own->encrypt : path.own->decrypt;
    const paths::PreparedGroupRoutine group = encrypt ? path.own->encryptGroup : path.own->decryptGroup;
    const paths::PreparedWideRoutine wide = encrypt ? path.own->encryptWide : path.own->decryptWide;
    const auto one = [&](const TBlock128& input, TBlock128& output) { routine(input, keys.value, output); };
    const auto four = [&](const paths::TBlockGroup& input, paths::TBlockGroup& output) {
        group(input, keys.value, output);
    };
    if (wide == nullptr)
        blocks(one, four, nullptr);
    else
        blocks(one, four,
               [&](const paths::TWideGroup& input, paths::TWideGroup& output) { wide(input, keys.value, output); });
}

}  // namespace

void paths::EncryptStreamECB(const BlockRoutines& path, platform::TStream& source, std::int32_t count,
                             const TKeySchedule128& schedule, platform::TStream& destination)
{
    const std::int64_t remaining = StepCount(source, count);
    WithBlockRoutine(path, true, schedule, [&](auto encrypt, auto group, auto wide) {
        EncryptBlocks(source, remaining, destination, encrypt, group, wide);
    });
}

void paths::DecryptStreamECB(const BlockRoutines& path, platform::TStream& source, std::int32_t count,
                             const TKeySchedule128& schedule, platform::TStream& destination)
{
    const std::int64_t remaining = StepCount(source, count);
    if (remaining <= 0)
        return;
    if (remaining % 16 != 0)
        throw EAESError(InvalidBufferSizeMessage);
    WithBlockRoutine(path, false, schedule, [&](auto decrypt, auto group, auto wide) {
        DecryptBlocks(source, remaining, destination, decrypt, group, wide);
    });
}

void EncryptStreamECB(platform::TStream& source, std::int32_t count, const TKeySchedule128& schedule,
                      platform::TStream& destination)
{
    paths::EncryptStreamECB(paths::ActiveRoutines(), source, count, schedule, destination);
}

void DecryptStreamECB(platform::TStream& source, std::int32_t count, const TKeySchedule128& schedule,
                      platform::TStream& destination)
{
    paths::DecryptStreamECB(paths::ActiveRoutines(), source, count, schedule, destination);
}

void EncryptStreamECB(platform::TStream& source, std::int32_t count, const TKey128& key, platform::TStream& destination)
{
    platform::Wiped<TKeySchedule128> schedule;
    ExpandEncryptionKey(key, schedule.value);
    EncryptStreamECB(source, count, schedule.value, destination);
}

void DecryptStreamECB(platform::TStream& source, std::int32_t count, const TKey128& key, platform::TStream& destination)
{
    platform::Wiped<TKeySchedule128> schedule;
    ExpandDecryptionKey(key, schedule.value);
    DecryptStreamECB(source, count, schedule.value, destination);
}

}  // namespace AESCipher
