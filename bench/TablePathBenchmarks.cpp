// EncryptTextToHex in a program whose cipher has only the portable paths, as
// on a processor family of no implementation of its own and in the scalar
// WebAssembly module: the native figure that module is measured against,
// on the path it runs, the bitsliced one.

#include "cipher/AESCipher.h"
#include "text/TextRoutines.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>

namespace {

void BM_EncryptTextToHex_Bitsliced(benchmark::State& state)
{
    if (std::string_view(AESCipher::BlockImplementation()) != "bitsliced") {
        state.SkipWithError("the cipher is not on its bitsliced path");
        return;
    }
    const auto size = static_cast<std::size_t>(state.range(0));
    std::mt19937_64 generator(3);
    std::string text(size, '\0');
    for (char& c : text)
        c = static_cast<char>(generator());
    for (auto _ : state)
        benchmark::DoNotOptimize(textcipher::EncryptTextToHex(text, "731"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

}  // namespace

BENCHMARK(BM_EncryptTextToHex_Bitsliced)->Arg(1 << 20)->UseRealTime();

BENCHMARK_MAIN();
