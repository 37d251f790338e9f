// Runs one routine of the cipher on secrets marked undefined for memcheck,
// which then reports every branch and every memory address that depends on
// them. A constant-time routine gives no report; the table block routines,
// which index their tables by secret bytes, must give some, or the check
// would not be seen to catch a leak.
//
//   constant_time_probe --list   the checks, one name a line
//   valgrind --tool=memcheck ... constant_time_probe NAME
//
// Status 0 when memcheck reported what the check expects, 1 when it did
// not, 77 when this processor cannot run the routine.

#include "AESBlockPaths.h"
#include "PathName.h"

#include "cipher/AESCipher.h"
#include "platform/Stream.h"

#include <valgrind/memcheck.h>

#include <array>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace AESCipher;
using paths::BlockRoutines;
using paths::TPathKeys;

// FIPS-197 Appendix B; memcheck follows definedness, not values, so any
// would do.
constexpr TKey128 SecretKey{0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                            0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
constexpr TBlock128 SecretBlock{0x32, 0x43, 0xf6, 0xa8, 0x88, 0x5a, 0x30, 0x8d,
                                0x31, 0x31, 0x98, 0xa2, 0xe0, 0x37, 0x07, 0x34};

// Twelve blocks and a tail: a group of eight, one of four and a last block
// that the stream routines fill up.
using TText = std::array<char, 199>;
using TStreamBlocks = std::array<char, 208>;

template <class T>
void MarkSecret(T& value)
{
    VALGRIND_MAKE_MEM_UNDEFINED(&value, sizeof value);
}

template <class T>
void MarkPublic(T& value)
{
    VALGRIND_MAKE_MEM_DEFINED(&value, sizeof value);
}

struct Outcome {
    unsigned reports;  // memcheck's, while the routine ran on the secrets
    bool sameResult;   // as on the same values unmarked
};

// routine(inputs..., output) on the inputs as they are, then on copies marked
// secret, counting memcheck's reports during that run alone. The results must
// agree, so that the run on secrets is seen to compute with what it was given.
template <class Output, class Routine, class... Inputs>
Outcome Run(Routine routine, const Inputs&... inputs)
{
    Output expected{};
    routine(inputs..., expected);
    std::tuple<Inputs...> secrets(inputs...);
    std::apply([](auto&... secret) { (MarkSecret(secret), ...); }, secrets);
    Output output{};
    const unsigned before = VALGRIND_COUNT_ERRORS;
    std::apply([&](const auto&... secret) { routine(secret..., output); }, secrets);
    const unsigned reports = VALGRIND_COUNT_ERRORS - before;
    MarkPublic(output);
    return {reports, std::memcmp(&output, &expected, sizeof output) == 0};
}

TKeySchedule128 EncryptionSchedule(const BlockRoutines& path)
{
    TKeySchedule128 schedule;
    path.expand(SecretKey, schedule);
    return schedule;
}

TKeySchedule128 DecryptionSchedule(const BlockRoutines& path)
{
    TKeySchedule128 schedule = EncryptionSchedule(path);
    ConvertToDecryptionKey(schedule);
    return schedule;
}

TPathKeys EncryptionKeys(const BlockRoutines& path)
{
    TPathKeys keys;
    path.own->prepareEncryption(EncryptionSchedule(path), keys);
    return keys;
}

TPathKeys DecryptionKeys(const BlockRoutines& path)
{
    TPathKeys keys;
    path.own->prepareDecryption(DecryptionSchedule(path), keys);
    return keys;
}

void EncryptStream(const TKey128& key, const TText& text, TStreamBlocks& output)
{
    TText input = text;
    platform::TSpanStream source(input);
    platform::TSpanStream destination(output);
    EncryptStreamECB(source, 0, key, destination);
}

void DecryptStream(const TKey128& key, const TStreamBlocks& ciphertext, TStreamBlocks& output)
{
    TStreamBlocks input = ciphertext;
    platform::TSpanStream source(input);
    platform::TSpanStream destination(output);
    DecryptStreamECB(source, 0, key, destination);
}

// The stream routines on one path, on a schedule.
void EncryptStreamOn(const BlockRoutines& path, const TKeySchedule128& schedule, const TText& text,
                     TStreamBlocks& output)
{
    TText input = text;
    platform::TSpanStream source(input);
    platform::TSpanStream destination(output);
    paths::EncryptStreamECB(path, source, 0, schedule, destination);
}

void DecryptStreamOn(const BlockRoutines& path, const TKeySchedule128& schedule, const TStreamBlocks& ciphertext,
                     TStreamBlocks& output)
{
    TStreamBlocks input = ciphertext;
    platform::TSpanStream source(input);
    platform::TSpanStream destination(output);
    paths::DecryptStreamECB(path, source, 0, schedule, destination);
}

template <class Group = paths::TBlockGroup>
Group SecretGroup()
{
    Group group;
    for (std::size_t b = 0; b < group.size(); ++b)
        for (std::size_t i = 0; i < 16; ++i)
            group[b][i] = static_cast<std::uint8_t>(SecretBlock[i] + 29 * b);
    return group;
}

TText SecretText()
{
    TText text;
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(i * 37 + 11);
    return text;
}

struct Check {
    std::string name;
    // Only block routines that are not constant-time, the tables': their
    // lookups must be reported.
    bool leaks;
    // Why this processor cannot run it; empty where it can.
    std::string unavailable;
    std::function<Outcome()> run;
};

std::vector<Check> Checks()
{
    std::vector<Check> checks;
    for (const paths::Candidate& candidate : paths::Candidates()) {
        const BlockRoutines* path = candidate.routines;
        const bool tables = !path->constantTime;
        const std::string unavailable =
            candidate.runnable ? "" : std::string("this processor cannot run ") + path->name;
        const auto add = [&](const char* routine, bool leaks, std::function<Outcome()> run) {
            const std::string name = "ConstantTime." + testsupport::PathName(path->name) + "." + routine;
            checks.push_back({leaks ? name + "Leaks" : name, leaks, unavailable, std::move(run)});
        };
        add("Expand", false, [path] { return Run<TKeySchedule128>(path->expand, SecretKey); });
        add("Encrypt", tables,
            [path] { return Run<TBlock128>(path->encrypt, SecretBlock, EncryptionSchedule(*path)); });
        add("Decrypt", tables,
            [path] { return Run<TBlock128>(path->decrypt, SecretBlock, DecryptionSchedule(*path)); });
        add("EncryptStream", tables, [path] {
            const auto stream = [path](const TKeySchedule128& schedule, const TText& text, TStreamBlocks& output) {
                EncryptStreamOn(*path, schedule, text, output);
            };
            return Run<TStreamBlocks>(stream, EncryptionSchedule(*path), SecretText());
        });
        add("DecryptStream", tables, [path] {
            TStreamBlocks ciphertext;
            EncryptStreamOn(*path, EncryptionSchedule(*path), SecretText(), ciphertext);
            const auto stream = [path](const TKeySchedule128& schedule, const TStreamBlocks& blocks,
                                       TStreamBlocks& output) { DecryptStreamOn(*path, schedule, blocks, output); };
            return Run<TStreamBlocks>(stream, DecryptionSchedule(*path), ciphertext);
        });
        if (path->own == nullptr)
            continue;
        add("PrepareEncryption", false,
            [path] { return Run<TPathKeys>(path->own->prepareEncryption, EncryptionSchedule(*path)); });
        add("PrepareDecryption", false,
            [path] { return Run<TPathKeys>(path->own->prepareDecryption, DecryptionSchedule(*path)); });
        add("EncryptOwnKeys", false,
            [path] { return Run<TBlock128>(path->own->encrypt, SecretBlock, EncryptionKeys(*path)); });
        add("DecryptOwnKeys", false,
            [path] { return Run<TBlock128>(path->own->decrypt, SecretBlock, DecryptionKeys(*path)); });
        add("EncryptGroupOwnKeys", false,
            [path] { return Run<paths::TBlockGroup>(path->own->encryptGroup, SecretGroup(), EncryptionKeys(*path)); });
        add("DecryptGroupOwnKeys", false,
            [path] { return Run<paths::TBlockGroup>(path->own->decryptGroup, SecretGroup(), DecryptionKeys(*path)); });
        if (path->own->encryptWide == nullptr)
            continue;
        add("EncryptWideOwnKeys", false, [path] {
            return Run<paths::TWideGroup>(path->own->encryptWide, SecretGroup<paths::TWideGroup>(),
                                          EncryptionKeys(*path));
        });
        add("DecryptWideOwnKeys", false, [path] {
            return Run<paths::TWideGroup>(path->own->decryptWide, SecretGroup<paths::TWideGroup>(),
                                          DecryptionKeys(*path));
        });
    }

    checks.push_back({"ConstantTime.Schedule.ConvertToDecryptionKey", false, "", [] {
                          const auto convert = [](const TKeySchedule128& schedule, TKeySchedule128& output) {
                              output = schedule;
                              ConvertToDecryptionKey(output);
                          };
                          return Run<TKeySchedule128>(convert, EncryptionSchedule(paths::TableRoutines));
                      }});
    checks.push_back({"ConstantTime.Schedule.ExpandDecryptionKey", false, "",
                      [] { return Run<TKeySchedule128>(ExpandDecryptionKey, SecretKey); }});

    // The stream routines run the implementation this process chose.
    const BlockRoutines& active = paths::ActiveRoutines();
    const std::string streamUnavailable =
        active.constantTime ? "" : std::string("this process runs ") + active.name + ", whose block routines leak";
    checks.push_back({"ConstantTime.Stream.EncryptStreamECB", false, streamUnavailable,
                      [] { return Run<TStreamBlocks>(EncryptStream, SecretKey, SecretText()); }});
    checks.push_back({"ConstantTime.Stream.DecryptStreamECB", false, streamUnavailable, [] {
                          TStreamBlocks ciphertext;
                          EncryptStream(SecretKey, SecretText(), ciphertext);
                          return Run<TStreamBlocks>(DecryptStream, SecretKey, ciphertext);
                      }});
    return checks;
}

}  // namespace

int main(int argc, char* argv[])
{
    const std::vector<Check> checks = Checks();
    const std::string_view argument = argc == 2 ? argv[1] : "";
    if (argument == "--list") {
        for (const Check& check : checks)
            std::cout << check.name << '\n';
        return 0;
    }
    const Check* check = nullptr;
    for (const Check& c : checks)
        if (c.name == argument)
            check = &c;
    if (check == nullptr) {
        std::cerr << "usage: constant_time_probe --list | NAME (a name of the list)\n";
        return 2;
    }
    if (RUNNING_ON_VALGRIND == 0) {
        std::cerr << "constant_time_probe: run it under valgrind --tool=memcheck\n";
        return 1;
    }
    if (!check->unavailable.empty()) {
        std::cout << "skipped: " << check->unavailable << '\n';
        return 77;
    }

    const Outcome outcome = check->run();
    const unsigned elsewhere = VALGRIND_COUNT_ERRORS - outcome.reports;
    std::cout << check->name << ": memcheck made " << outcome.reports
              << " reports while the routine ran on the secrets (" << (check->leaks ? "some" : "none")
              << " expected)\n";
    bool passed = check->leaks ? outcome.reports > 0 : outcome.reports == 0;
    if (!outcome.sameResult) {
        std::cout << "the routine gave another result on the marked secrets than on the same values unmarked\n";
        passed = false;
    }
    if (elsewhere != 0) {
        std::cout << "memcheck made " << elsewhere << " reports outside the routine\n";
        passed = false;
    }
    return passed ? 0 : 1;
}
