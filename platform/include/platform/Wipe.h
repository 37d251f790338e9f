#pragma once

#include <cstddef>
#include <type_traits>

namespace platform {

// Overwrites n bytes with zeros in a way the compiler may not drop.
void SecureWipe(void* data, std::size_t n) noexcept;

// A secret value (a key, a key schedule) that is wiped when it goes out of
// scope, also when an exception passes.
template <class T>
    requires std::is_trivially_copyable_v<T>
struct Wiped {
    T value{};

    Wiped() = default;
    explicit Wiped(const T& initial) : value(initial) {}
    Wiped(const Wiped&) = delete;
    Wiped& operator=(const Wiped&) = delete;
    ~Wiped() { SecureWipe(&value, sizeof value); }
};

}  // namespace platform
