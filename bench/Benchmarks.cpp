// Our AES unit, stream and text routines, side by side with OpenSSL's
// EVP AES-128-ECB in the same run. Every case reports bytes per second and
// heap allocations per 16-byte block.

#include "AllocationCounter.h"

#include "cipher/AESCipher.h"
#include "platform/Stream.h"
#include "text/TextRoutines.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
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

template <bool Encrypt>
void BM_Block(benchmark::State& state)
{
    const std::string input = RandomBytes(BlockBuffer, 1);
    std::vector<TBlock128> in(BlockBuffer / 16);
    std::vector<TBlock128> out(BlockBuffer / 16);
    std::memcpy(in.data(), input.data(), BlockBuffer);
    TKeySchedule128 schedule;
    if (Encrypt)
        ExpandEncryptionKey(BenchmarkKey, schedule);
    else
        ExpandDecryptionKey(BenchmarkKey, schedule);
    Report report(state);
    for (auto _ : state) {
        for (std::size_t b = 0; b < in.size(); ++b) {
            if (Encrypt)
                EncryptBlock(in[b], schedule, out[b]);
            else
                DecryptBlock(in[b], schedule, out[b]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    report.Finish(BlockBuffer);
}

void BM_EncryptBlock(benchmark::State& state)
{
    BM_Block<true>(state);
}
void BM_DecryptBlock(benchmark::State& state)
{
    BM_Block<false>(state);
}

template <void (*Expand)(const TKey128&, TKeySchedule128&)>
void BM_Expand(benchmark::State& state)
{
    TKey128 key = BenchmarkKey;
    TKeySchedule128 schedule;
    Report report(state);
    for (auto _ : state) {
        Expand(key, schedule);
        benchmark::DoNotOptimize(schedule.data());
        key[0] = static_cast<std::uint8_t>(schedule[43]);
    }
    report.Finish(16);
}

void BM_ExpandEncryptionKey(benchmark::State& state)
{
    BM_Expand<&ExpandEncryptionKey>(state);
}
void BM_ExpandDecryptionKey(benchmark::State& state)
{
    BM_Expand<&ExpandDecryptionKey>(state);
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

void BM_EncryptStreamECB(benchmark::State& state)
{
    BM_Stream<true>(state);
}
void BM_DecryptStreamECB(benchmark::State& state)
{
    BM_Stream<false>(state);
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

void BM_OpenSSL_Encrypt_PerBlock(benchmark::State& state)
{
    BM_OpenSSL<true, true>(state);
}
void BM_OpenSSL_Encrypt_Buffer(benchmark::State& state)
{
    BM_OpenSSL<true, false>(state);
}
void BM_OpenSSL_Decrypt_PerBlock(benchmark::State& state)
{
    BM_OpenSSL<false, true>(state);
}
void BM_OpenSSL_Decrypt_Buffer(benchmark::State& state)
{
    BM_OpenSSL<false, false>(state);
}

}  // namespace

BENCHMARK(BM_EncryptBlock);
BENCHMARK(BM_DecryptBlock);
BENCHMARK(BM_ExpandEncryptionKey);
BENCHMARK(BM_ExpandDecryptionKey);
BENCHMARK(BM_EncryptStreamECB);
BENCHMARK(BM_DecryptStreamECB);
BENCHMARK(BM_EncryptTextToHex)->Arg(64)->Arg(1 << 20)->Arg(10 << 20);
BENCHMARK(BM_DecryptHexToText)->Arg(64)->Arg(1 << 20)->Arg(10 << 20);
BENCHMARK(BM_OpenSSL_Encrypt_PerBlock);
BENCHMARK(BM_OpenSSL_Encrypt_Buffer);
BENCHMARK(BM_OpenSSL_Decrypt_PerBlock);
BENCHMARK(BM_OpenSSL_Decrypt_Buffer);

BENCHMARK_MAIN();
