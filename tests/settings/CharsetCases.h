#pragma once

#include "settings/Charset.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace testsupport {

// The refusal of a set that does not hold ASCII as the same single bytes.
inline std::string UnusableCharsetMessage(const std::string& name)
{
    return "Character set \"" + name +
           "\" in TEXTCIPHER_ENCODING cannot carry ciphertext texts: it does not hold the ASCII characters as the "
           "same single bytes";
}

inline std::string UnknownCharsetMessage(const std::string& name)
{
    return "Unknown character set \"" + name + "\" in TEXTCIPHER_ENCODING";
}

// Each name refused by TCharset::Named with its message.
inline void ExpectRefused(std::initializer_list<std::pair<std::string, std::string>> cases)
{
    for (const auto& [name, message] : cases) {
        try {
            textcipher::TCharset::Named(name);
            ADD_FAILURE() << name << " accepted";
        } catch (const textcipher::ECharsetError& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
}

}  // namespace testsupport
