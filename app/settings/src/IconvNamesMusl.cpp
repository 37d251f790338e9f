#include "IconvNames.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace textcipher {

namespace {

struct Alias {
    std::string_view name;
    std::string_view iconvName;
};

// musl's Shift_JIS holds ASCII as ASCII and the code page's extensions, so
// it is the code page of that name; glibc's is not, and stays refused.
constexpr Alias Aliases[] = {
    {"cp932", "SHIFT_JIS"},
    {"windows-31j", "SHIFT_JIS"},
};

bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string IconvName(const std::string& name)
{
    for (const Alias& alias : Aliases) {
        if (SameName(name, alias.name))
            return std::string(alias.iconvName);
    }
    return name;
}

}  // namespace textcipher
