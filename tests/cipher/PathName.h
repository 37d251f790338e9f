#pragma once

// An implementation's name as an identifier, for the names of tests:
// "vector permute (SSSE3)" as VectorPermuteSSSE3.

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

inline std::string PathName(std::string_view routinesName)
{
    std::string name;
    bool capital = true;
    for (const char c : routinesName) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            capital = true;
            continue;
        }
        name += capital ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        capital = false;
    }
    return name;
}

}  // namespace testsupport
