// A stand-in for the kernel's AT_HWCAP, preloaded into a program under
// qemu-aarch64: every CPU model of Debian's qemu reports the AES
// instructions, and none can be told not to, so a processor without them
// is its AT_HWCAP row, given in TEXTCIPHER_TEST_HWCAP. Everything else the
// program asks of getauxval, and AT_HWCAP without the variable, is the real
// answer. The program's own choice runs as it would on that processor.

#include <dlfcn.h>
#include <sys/auxv.h>

#include <cstdlib>

extern "C" unsigned long getauxval(unsigned long type) noexcept
{
    using Getauxval = unsigned long (*)(unsigned long) noexcept;
    static const auto real = reinterpret_cast<Getauxval>(dlsym(RTLD_NEXT, "getauxval"));
    if (type == AT_HWCAP)
        if (const char* row = std::getenv("TEXTCIPHER_TEST_HWCAP"))
            return std::strtoul(row, nullptr, 0);
    return real(type);
}
