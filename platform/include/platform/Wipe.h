#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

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

// A secret text (a key text) whose bytes are wiped when it goes out of
// scope. Don't grow it: a string that grows leaves its old room unwiped.
struct WipedText {
    std::string text;

    explicit WipedText(std::string initial) noexcept : text(std::move(initial)) {}
    WipedText(const WipedText&) = delete;
    WipedText& operator=(const WipedText&) = delete;
    ~WipedText() { SecureWipe(text.data(), text.size()); }
};

}  // namespace platform
