// Our AES unit, stream and text routines, hex transport and textcipher-cli,
// side by side with OpenSSL's EVP AES-128-ECB in the same run. Every case
// reports bytes per second and heap allocations per 16-byte block.

#include "AESBlockPaths.h"
#include "AESTables.h"
#include "AESWords.h"
#include "AllocationCounter.h"
#include "HexTransport.h"
#include "UpperHalves.h"

#include "cipher/AESCipher.h"
#include "platform/Stream.h"
#include "text/TextRoutines.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using namespace AESCipher;

constexpr std::size_t BlockBuffer = 64 * 1024;
constexpr std::size_t StreamBytes = 1024 * 1024;

std::string RandomBytes(std::size_t n, std::uint64_t seed)
{
    std::mt19937_64 generator(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

const TKey128 BenchmarkKey = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                              0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

// Bytes per second, and allocations per block over the timed loop.
class Report {
public:
    explicit Report(benchmark::State& state) : state_(state), start_(bench::Allocations()) {}
    void Finish(std::size_t bytesPerIteration)
    {
        const auto iterations = static_cast<double>(state_.iterations());
        state_.SetBytesProcessed(static_cast<std::int64_t>(state_.iterations() * bytesPerIteration));
        const double blocks = iterations * static_cast<double>((bytesPerIteration + 15) / 16);
        state_.counters["allocs_per_block"] = static_cast<double>(bench::Allocations() - start_) / blocks;
    }

private:
    benchmark::State& state_;
    std::uint64_t start_;
};

// The implementation of this build with the given name, where this
// processor can run it.
const paths::BlockRoutines* Path(std::string_view name)
{
    for (const paths::Candidate& candidate : paths::Candidates())
        if (candidate.runnable && name == candidate.routines->name)
            return candidate.routines;
    return nullptr;
}

// Skips a case that runs with the upper halves set where there are none.
bool UpperHalvesAsAsked(benchmark::State& state, bool set)
{
    if (set && !testsupport::HasUpperHalves()) {
        state.SkipWithError("this processor has no upper halves of 256-bit registers");
        return false;
    }
    return true;
}

// That path and the benchmark key's schedule for one direction; nullptr,
// the case marked skipped, where this processor cannot run the path or has
// no upper halves to set.
const paths::BlockRoutines* PathWithSchedule(benchmark::State& state, const char* name, bool encrypt, bool upperSet,
                                             TKeySchedule128& schedule)
{
    if (!UpperHalvesAsAsked(state, upperSet))
        return nullptr;
    const paths::BlockRoutines* routines = Path(name);
    if (routines == nullptr) {
        state.SkipWithError("this processor cannot run the path");
        return nullptr;
    }
    routines->expand(BenchmarkKey, schedule);
    if (!encrypt)
        ConvertToDecryptionKey(schedule);
    return routines;
}

// One call per block through a path, as a stream makes them: on the
// schedule, or on the path's own round keys made once. With UpperSet, each
// pass over the buffer starts with the upper halves set.
template <bool Encrypt, bool UpperSet = false>
void BM_Block(benchmark::State& state, const char* name)
{
    TKeySchedule128 schedule;
    const paths::BlockRoutines* routines = PathWithSchedule(state, name, Encrypt, UpperSet, schedule);
    if (routines == nullptr)
        return;
    const std::string input = RandomBytes(BlockBuffer, 1);
    std::vector<TBlock128> in(BlockBuffer / 16);
    std::vector<TBlock128> out(BlockBuffer / 16);
    std::memcpy(in.data(), input.data(), BlockBuffer);
    paths::TPathKeys keys{};
    if (routines->own != nullptr)
        (Encrypt ? routines->own->prepareEncryption : routines->own->prepareDecryption)(schedule, keys);
    Report report(state);
    for (auto _ : state) {
        if (UpperSet)
            testsupport::SetUpperHalves();
        if (routines->own != nullptr) {
            const paths::PreparedBlockRoutine block = Encrypt ? routines->own->encrypt : routines->own->decrypt;
            for (std::size_t b = 0; b < in.size(); ++b)
                block(in[b], keys, out[b]);
        } else {
            const paths::BlockRoutine block = Encrypt ? routines->encrypt : routines->decrypt;
            for (std::size_t b = 0; b < in.size(); ++b)
                block(in[b], schedule, out[b]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (UpperSet)
        testsupport::ClearUpperHalves();
    report.Finish(BlockBuffer);
}

// The expansion as it was before any path had one of its own: S-box words
// looked up by key bytes. The reference for each path's expansion.
void ExpandByLookup(const TKey128& key, TKeySchedule128& schedule)
{
    for (int c = 0; c < 4; ++c)
        schedule[c] = words::Load(key.data() + 4 * c);
    for (int j = 1; j <= 10; ++j) {
        const int i = 4 * j;
        const std::uint32_t t = std::rotl(schedule[i - 1], 24);
        const std::uint32_t u = SBoxWords[words::Byte(t, 0)] ^ std::rotl(SBoxWords[words::Byte(t, 1)], 8) ^
                                std::rotl(SBoxWords[words::Byte(t, 2)], 16) ^
                                std::rotl(SBoxWords[words::Byte(t, 3)], 24);
        schedule[i] = schedule[i - 4] ^ u ^ RoundConstants[j - 1];
        schedule[i + 1] = schedule[i - 3] ^ schedule[i];
        schedule[i + 2] = schedule[i - 2] ^ schedule[i + 1];
        schedule[i + 3] = schedule[i - 1] ^ schedule[i + 2];
    }
}

// Each expansion feeds the next key, so that the calls cannot overlap.
void BM_Expand(benchmark::State& state, paths::KeyExpansion expand, bool decryption)
{
    if (expand == nullptr) {
        state.SkipWithError("this processor cannot run the path");
        return;
    }
    TKey128 key = BenchmarkKey;
    TKeySchedule128 schedule;
    Report report(state);
    for (auto _ : state) {
        expand(key, schedule);
        if (decryption)
            ConvertToDecryptionKey(schedule);
        benchmark::DoNotOptimize(schedule.data());
        key[0] = static_cast<std::uint8_t>(schedule[43]);
    }
    report.Finish(16);
}

void BM_ExpandPath(benchmark::State& state, const char* name, bool decryption)
{
    const paths::BlockRoutines* routines = Path(name);
    BM_Expand(state, routines == nullptr ? nullptr : routines->expand, decryption);
}

template <bool Encrypt>
void BM_Stream(benchmark::State& state)
{
    platform::TStringStream source(RandomBytes(StreamBytes, 2));
    platform::TStringStream destination(std::string(StreamBytes, '\0'));
    Report report(state);
    for (auto _ : state) {
        destination.SetPosition(0);
        if (Encrypt)
            EncryptStreamECB(source, 0, BenchmarkKey, destination);
        else
            DecryptStreamECB(source, 0, BenchmarkKey, destination);
        benchmark::DoNotOptimize(destination.DataString().data());
    }
    report.Finish(StreamBytes);
}

// EncryptStreamECB and DecryptStreamECB on 1 MiB string streams through one
// path: blocks in groups where the path has a group routine. With UpperSet,
// each call starts with the upper halves set.
template <bool Encrypt, bool UpperSet = false>
void BM_StreamPath(benchmark::State& state, const char* name)
{
    TKeySchedule128 schedule;
    const paths::BlockRoutines* routines = PathWithSchedule(state, name, Encrypt, UpperSet, schedule);
    if (routines == nullptr)
        return;
    platform::TStringStream source(RandomBytes(StreamBytes, 2));
    platform::TStringStream destination(std::string(StreamBytes, '\0'));
    Report report(state);
    for (auto _ : state) {
        destination.SetPosition(0);
        if (UpperSet)
            testsupport::SetUpperHalves();
        if (Encrypt)
            paths::EncryptStreamECB(*routines, source, 0, schedule, destination);
        else
            paths::DecryptStreamECB(*routines, source, 0, schedule, destination);
        benchmark::DoNotOptimize(destination.DataString().data());
    }
    if (UpperSet)
        testsupport::ClearUpperHalves();
    report.Finish(StreamBytes);
}

void BM_EncryptTextToHex(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::string text = RandomBytes(size, 3);
    Report report(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(textcipher::EncryptTextToHex(text, "731"));
    report.Finish(size);
}

void BM_DecryptHexToText(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::string hex = textcipher::EncryptTextToHex(RandomBytes(size, 4), "731");
    Report report(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(textcipher::DecryptHexToText(hex, "731"));
    report.Finish(size);
}

// The hex transport's forms on 1 MiB of bytes, and its 2 MiB of digits.
using Encoder = void (*)(std::string_view, char*);
using Decoder = std::size_t (*)(std::string_view, char*);

template <Encoder Encode>
void BM_Encode(benchmark::State& state)
{
    const std::string bytes = RandomBytes(StreamBytes, 5);
    std::string digits(2 * StreamBytes, '\0');
    Report report(state);
    for (auto _ : state) {
        Encode(bytes, digits.data());
        benchmark::DoNotOptimize(digits.data());
        benchmark::ClobberMemory();
    }
    report.Finish(StreamBytes);
}

template <Decoder Decode>
void BM_Decode(benchmark::State& state)
{
    const std::string digits = textcipher::BytesToHex(RandomBytes(StreamBytes, 6));
    std::string bytes(StreamBytes, '\0');
    Report report(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Decode(digits, bytes.data()));
        benchmark::ClobberMemory();
    }
    report.Finish(StreamBytes);
}

// Runs a program with its standard output into a pipe, and returns what it
// wrote there; none when it could not be run or did not end with status 0.
std::optional<std::string> Output(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    char* envp[] = {nullptr};
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string output;
    char block[256];
    for (ssize_t n; (n = read(pipeFds[0], block, sizeof block)) > 0;)
        output.append(block, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

// A scratch file of one line: n random bytes without line breaks and zero
// bytes (so that a decrypted line shows whole), or the ciphertext text of
// such bytes; removed when it goes out of scope.
class TLineFile {
public:
    TLineFile(std::size_t n, bool ciphertext)
    {
        std::string line = RandomBytes(n, 7);
        for (char& c : line)
            if (c == '\n' || c == '\r' || c == '\0')
                c = 'x';
        if (ciphertext)
            line = textcipher::EncryptTextToHex(std::move(line), "731");
        const int fd = mkstemp(path_.data());
        if (fd >= 0)
            close(fd);
        std::ofstream(path_, std::ios::binary) << line << '\n';
    }
    TLineFile(const TLineFile&) = delete;
    TLineFile& operator=(const TLineFile&) = delete;
    ~TLineFile() { std::remove(path_.c_str()); }

    const std::string& Path() const { return path_; }

private:
    std::string path_ = "/tmp/textcipher-bench-XXXXXX";
};

// A program run once per repetition in a fresh process, through
// textcipher_peak_memory: the wall time of the run, and its peak memory per
// byte of the line. Stands for textcipher-cli on one line, and for its
// floor: a process that faults in as many bytes of fresh memory and ends, in
// the pages it gets without asking or in huge pages.
enum class TProcess { Encrypt, Decrypt, Floor, FloorHuge };

template <TProcess Process>
void BM_Process(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    // The line to decrypt is digits: the ciphertext text of a text of
    // about half the line's size.
    const std::size_t textSize = Process == TProcess::Decrypt ? (size - 8) / 2 - 16 : size;
    constexpr bool floor = Process == TProcess::Floor || Process == TProcess::FloorHuge;
    std::optional<TLineFile> file;
    if (!floor)
        file.emplace(textSize, Process == TProcess::Decrypt);
    long peakKilobytes = 0;
    for (auto _ : state) {
        std::vector<std::string> argv{TEXTCIPHER_PEAK_MEMORY};
        if (floor)
            argv.insert(argv.end(), {"/dev/null", TEXTCIPHER_COLD, Process == TProcess::Floor ? "touch" : "touch-huge",
                                     std::to_string(size)});
        else
            argv.insert(argv.end(),
                        {file->Path(), TEXTCIPHER_CLI, Process == TProcess::Encrypt ? "encrypt" : "decrypt"});
        const auto start = std::chrono::steady_clock::now();
        const std::optional<std::string> report = Output(argv);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!report) {
            state.SkipWithError("the program failed");
            break;
        }
        peakKilobytes = std::max(peakKilobytes, std::strtol(report->c_str(), nullptr, 10));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.counters["peak_memory_per_byte"] = static_cast<double>(peakKilobytes) * 1024.0 / static_cast<double>(size);
}

// A text routine's first call in a fresh process, or its floor there
// (textcipher_cold): the time the program reports for it.
void BM_Cold(benchmark::State& state, const char* routine)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        const std::optional<std::string> report = Output({TEXTCIPHER_COLD, routine, std::to_string(size)});
        if (!report) {
            state.SkipWithError("textcipher_cold failed");
            break;
        }
        state.SetIterationTime(std::strtod(report->c_str(), nullptr));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// The 64 MiB cases that run once per repetition, each in a fresh process.
void OncePerRepetition(benchmark::internal::Benchmark* registered)
{
    registered->Arg(64 << 20)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// OpenSSL's AES-128-ECB without padding, one EVP_CipherUpdate per block or
// one over the whole 64 KiB buffer.
template <bool Encrypt, bool PerBlock>
void BM_OpenSSL(benchmark::State& state)
{
    const std::string input = RandomBytes(BlockBuffer, 1);
    std::vector<unsigned char> out(BlockBuffer + 16);
    const std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context(EVP_CIPHER_CTX_new());
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, BenchmarkKey.data(), nullptr, Encrypt) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        throw std::runtime_error("OpenSSL set-up failed");
    const auto* in = reinterpret_cast<const unsigned char*>(input.data());
    Report report(state);
    for (auto _ : state) {
        int length = 0;
        if (PerBlock) {
            for (std::size_t offset = 0; offset < BlockBuffer; offset += 16)
                EVP_CipherUpdate(context.get(), out.data() + offset, &length, in + offset, 16);
        } else {
            EVP_CipherUpdate(context.get(), out.data(), &length, in, static_cast<int>(BlockBuffer));
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    report.Finish(BlockBuffer);
}

}  // namespace

// The paths by the names --version gives; a name this build has not is left
// out, one this processor cannot run is skipped.
const char* const PathNames[][2] = {{"VAES", "VAES (AVX2)"},
                                    {"AESNIAVX", "AES-NI (AVX)"},
                                    {"AESNI", "AES-NI"},
                                    {"ARMv8", "ARMv8 AES"},
                                    {"VectorPermuteAVX", "vector permute (AVX)"},
                                    {"VectorPermute", "vector permute (SSSE3)"},
                                    {"VectorPermuteNEON", "vector permute (NEON)"},
                                    {"Bitsliced", "bitsliced"},
                                    {"Tables", "tables"}};

bool Built(std::string_view name)
{
    for (const paths::Candidate& candidate : paths::Candidates())
        if (name == candidate.routines->name)
            return true;
    return false;
}

// Each path's block and stream cases: the name before the path's label,
// the one after it, and the case.
using PathCase = void (*)(benchmark::State& state, const char* name);
const std::tuple<const char*, const char*, PathCase> PathCases[] = {
    {"BM_EncryptBlock", "", BM_Block<true>},
    {"BM_DecryptBlock", "", BM_Block<false>},
    {"BM_EncryptStream", "", BM_StreamPath<true>},
    {"BM_DecryptStream", "", BM_StreamPath<false>},
    {"BM_EncryptBlock", "_UpperSet", BM_Block<true, true>},
    {"BM_DecryptBlock", "_UpperSet", BM_Block<false, true>},
    {"BM_EncryptStream", "_UpperSet", BM_StreamPath<true, true>},
    {"BM_DecryptStream", "_UpperSet", BM_StreamPath<false, true>},
};

[[maybe_unused]] const bool Registered = [] {
    for (const auto& [label, name] : PathNames) {
        if (!Built(name))
            continue;
        const std::string suffix = std::string("_") + label;
        for (const auto& [before, after, run] : PathCases)
            benchmark::RegisterBenchmark((before + suffix + after).c_str(), run, name);
        benchmark::RegisterBenchmark(("BM_ExpandEncryptionKey" + suffix).c_str(), BM_ExpandPath, name, false);
        benchmark::RegisterBenchmark(("BM_ExpandDecryptionKey" + suffix).c_str(), BM_ExpandPath, name, true);
    }
    benchmark::RegisterBenchmark("BM_ExpandEncryptionKey_Lookup", BM_Expand, ExpandByLookup, false);
    benchmark::RegisterBenchmark("BM_ExpandDecryptionKey_Lookup", BM_Expand, ExpandByLookup, true);
    return true;
}();

BENCHMARK_CAPTURE(BM_Expand, public_encryption, &ExpandEncryptionKey, false)->Name("BM_ExpandEncryptionKey");
BENCHMARK_CAPTURE(BM_Expand, public_decryption, &ExpandEncryptionKey, true)->Name("BM_ExpandDecryptionKey");
BENCHMARK_TEMPLATE(BM_Stream, true)->Name("BM_EncryptStreamECB");
BENCHMARK_TEMPLATE(BM_Stream, false)->Name("BM_DecryptStreamECB");
BENCHMARK(BM_EncryptTextToHex)->Arg(64)->Arg(1 << 20)->Arg(10 << 20);
BENCHMARK(BM_EncryptTextToHex)->Arg(64 << 20)->Name("BM_EncryptTextToHex_Line")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Process, TProcess::Encrypt)->Name("BM_CommandLine_EncryptLine")->Apply(OncePerRepetition);
BENCHMARK_TEMPLATE(BM_Process, TProcess::Decrypt)->Name("BM_CommandLine_DecryptLine")->Apply(OncePerRepetition);
BENCHMARK_TEMPLATE(BM_Process, TProcess::Floor)->Name("BM_Floor_Process")->Apply(OncePerRepetition);
BENCHMARK_TEMPLATE(BM_Process, TProcess::FloorHuge)->Name("BM_Floor_ProcessHuge")->Apply(OncePerRepetition);
BENCHMARK_CAPTURE(BM_Cold, encrypt, "encrypt")->Name("BM_Cold_EncryptTextToHex")->Apply(OncePerRepetition);
BENCHMARK_CAPTURE(BM_Cold, encrypt_floor, "encrypt-floor")->Name("BM_Cold_EncryptFloor")->Apply(OncePerRepetition);
BENCHMARK_CAPTURE(BM_Cold, encrypt_floor_huge, "encrypt-floor-huge")
    ->Name("BM_Cold_EncryptFloorHuge")
    ->Apply(OncePerRepetition);
BENCHMARK_CAPTURE(BM_Cold, decrypt, "decrypt")->Name("BM_Cold_DecryptHexToText")->Apply(OncePerRepetition);
BENCHMARK_CAPTURE(BM_Cold, decrypt_floor, "decrypt-floor")->Name("BM_Cold_DecryptFloor")->Apply(OncePerRepetition);
BENCHMARK_CAPTURE(BM_Cold, decrypt_floor_huge, "decrypt-floor-huge")
    ->Name("BM_Cold_DecryptFloorHuge")
    ->Apply(OncePerRepetition);
BENCHMARK(BM_DecryptHexToText)->Arg(64)->Arg(1 << 20)->Arg(10 << 20);
BENCHMARK_TEMPLATE(BM_Encode, textcipher::hex::EncodePlain)->Name("BM_BytesToHex_Plain");
BENCHMARK_TEMPLATE(BM_Encode, textcipher::hex::EncodeWord)->Name("BM_BytesToHex_Word");
BENCHMARK_TEMPLATE(BM_Encode, textcipher::hex::EncodeFast)->Name("BM_BytesToHex_Fast");
BENCHMARK_TEMPLATE(BM_Decode, textcipher::hex::DecodePairsPlain)->Name("BM_HexToBytes_Plain");
BENCHMARK_TEMPLATE(BM_Decode, textcipher::hex::DecodePairsWord)->Name("BM_HexToBytes_Word");
BENCHMARK_TEMPLATE(BM_Decode, textcipher::hex::DecodePairsFast)->Name("BM_HexToBytes_Fast");
BENCHMARK_TEMPLATE(BM_OpenSSL, true, true)->Name("BM_OpenSSL_Encrypt_PerBlock");
BENCHMARK_TEMPLATE(BM_OpenSSL, true, false)->Name("BM_OpenSSL_Encrypt_Buffer");
BENCHMARK_TEMPLATE(BM_OpenSSL, false, true)->Name("BM_OpenSSL_Decrypt_PerBlock");
BENCHMARK_TEMPLATE(BM_OpenSSL, false, false)->Name("BM_OpenSSL_Decrypt_Buffer");

BENCHMARK_MAIN();
