#include "cipher/AESCipher.h"

#include "AESBlockPaths.h"

#include "platform/Stream.h"
#include "platform/Wipe.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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
// runs out as the destination grows: it then holds up to three blocks fewer
// than the loop would have written before the failure). Two span streams do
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
// group(input, output), where TakeGroups allows; returns what is left.
template <class Group>
std::int64_t InGroups(platform::TStream& source, std::int64_t remaining, platform::TStream& destination, Group group)
{
    constexpr std::int32_t groupBytes = 16 * paths::GroupBlocks;
    if (!TakeGroups(source, remaining - remaining % groupBytes, destination))
        return remaining;
    paths::TBlockGroup input;
    paths::TBlockGroup output;
    static_assert(sizeof(paths::TBlockGroup) == groupBytes);
    for (; remaining >= groupBytes; remaining -= groupBytes) {
        ReadBytes(source, input.data(), groupBytes);
        group(input, output);
        WriteBytes(destination, output.data(), groupBytes);
    }
    return remaining;
}

// The blocks of one call, each by encrypt(input, output). Not inlined into
// a caller that wipes round keys when it ends: in WebAssembly, where an
// exception passes through JavaScript, every call that may throw inside such
// a scope goes through a JavaScript wrapper, three a block.
template <class Encrypt, class Group>
[[gnu::noinline]] void EncryptBlocks(platform::TStream& source, std::int64_t remaining, platform::TStream& destination,
                                     Encrypt encrypt, Group group)
{
    if constexpr (!std::is_null_pointer_v<Group>)
        remaining = InGroups(source, remaining, destination, group);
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

template <class Decrypt, class Group>
[[gnu::noinline]] void DecryptBlocks(platform::TStream& source, std::int64_t remaining, platform::TStream& destination,
                                     Decrypt decrypt, Group group)
{
    if constexpr (!std::is_null_pointer_v<Group>)
        remaining = InGroups(source, remaining, destination, group);
    TBlock128 input;
    TBlock128 output;
    for (; remaining >= 16; remaining -= 16) {
        ReadBytes(source, input.data(), 16);
        decrypt(input, output);
        WriteBytes(destination, output.data(), 16);
    }
}

// Gives blocks the path's routine of one direction for one block, and for a
// group where the path has one: on the schedule, or on the path's own round
// keys, made here once for the call and wiped when it ends. A path without
// a group routine gets nullptr for it and goes block by block.
template <class Blocks>
void WithBlockRoutine(const paths::BlockRoutines& path, bool encrypt, const TKeySchedule128& schedule, Blocks blocks)
{
    if (path.own == nullptr) {
        const paths::BlockRoutine routine = encrypt ? path.encrypt : path.decrypt;
        blocks([&](const TBlock128& input, TBlock128& output) { routine(input, schedule, output); }, nullptr);
        return;
    }
    platform::Wiped<paths::TPathKeys> keys;
    (encrypt ? path.own->prepareEncryption : path.own->prepareDecryption)(schedule, keys.value);
    const paths::PreparedBlockRoutine routine = encrypt ? path.own->encrypt : path.own->decrypt;
    const paths::PreparedGroupRoutine group = encrypt ? path.own->encryptGroup : path.own->decryptGroup;
    blocks([&](const TBlock128& input, TBlock128& output) { routine(input, keys.value, output); },
           [&](const paths::TBlockGroup& input, paths::TBlockGroup& output) { group(input, keys.value, output); });
}

}  // namespace

void paths::EncryptStreamECB(const BlockRoutines& path, platform::TStream& source, std::int32_t count,
                             const TKeySchedule128& schedule, platform::TStream& destination)
{
    const std::int64_t remaining = StepCount(source, count);
    WithBlockRoutine(path, true, schedule,
                     [&](auto encrypt, auto group) { EncryptBlocks(source, remaining, destination, encrypt, group); });
}

void paths::DecryptStreamECB(const BlockRoutines& path, platform::TStream& source, std::int32_t count,
                             const TKeySchedule128& schedule, platform::TStream& destination)
{
    const std::int64_t remaining = StepCount(source, count);
    if (remaining <= 0)
        return;
    if (remaining % 16 != 0)
        throw EAESError(InvalidBufferSizeMessage);
    WithBlockRoutine(path, false, schedule,
                     [&](auto decrypt, auto group) { DecryptBlocks(source, remaining, destination, decrypt, group); });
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
