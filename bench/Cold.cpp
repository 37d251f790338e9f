// One call of a text routine on a large text, the first in a fresh process,
// or the floor it is measured against: faulting in as much fresh memory as
// the call must return, after the same preparation, in the pages a program
// gets without asking, or in huge pages. Prints the seconds the timed part
// took. bench/compare runs it once per repetition.
// Usage: textcipher_cold ROUTINE <bytes of text>, ROUTINE one of encrypt,
// decrypt, encrypt-floor, decrypt-floor, touch (the floor of a whole process:
// it faults in the bytes and ends, timed from outside), each floor also with
// "-huge" appended.

#include "platform/HugePages.h"
#include "text/TextRoutines.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

namespace {

std::string RandomText(std::size_t n)
{
    std::mt19937_64 generator(11);
    std::string text;
    text.reserve(n);
    while (text.size() < n) {
        const std::uint64_t word = generator();
        text.append(reinterpret_cast<const char*>(&word), std::min<std::size_t>(8, n - text.size()));
    }
    return text;
}

// Fresh memory of n bytes, got as the routines get theirs (a string's
// room), each page of it touched once. Returns a byte of it so that the
// touching is not left out.
char Fault(std::size_t n, bool huge)
{
    std::string memory;
    memory.reserve(n);
    if (huge)
        platform::AskForHugePages(memory.data(), memory.capacity());
    volatile char* data = memory.data();
    for (std::size_t i = 0; i < n; i += 4096)
        data[i] = static_cast<char>(i);
    return data[n / 2];
}

template <class F>
double Seconds(F call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    std::string_view routine = argv[1];
    const bool huge = routine.ends_with("-huge");
    if (huge)
        routine.remove_suffix(5);
    const auto n = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));
    const std::size_t ciphertextBytes = 4 + (n + 15) / 16 * 16;
    std::size_t kept = 0;
    double seconds = 0;
    if (routine == "touch") {
        static_cast<void>(Fault(n, huge));
        return 0;
    }
    if (routine == "encrypt" || routine == "encrypt-floor") {
        std::string text = RandomText(n);
        if (routine == "encrypt")
            seconds = Seconds([&] { kept = textcipher::EncryptTextToHex(std::move(text), "731").size(); });
        else
            seconds = Seconds([&] { kept = static_cast<unsigned char>(Fault(2 * ciphertextBytes, huge)); });
    } else if (routine == "decrypt" || routine == "decrypt-floor") {
        const std::string hex = textcipher::EncryptTextToHex(RandomText(n), "731");
        if (routine == "decrypt")
            seconds = Seconds([&] { kept = textcipher::DecryptHexToText(hex, "731").size(); });
        else
            seconds = Seconds([&] { kept = static_cast<unsigned char>(Fault(ciphertextBytes - 4, huge)); });
    } else {
        return 2;
    }
    std::printf("%.6f %zu\n", seconds, kept);
    return 0;
}
