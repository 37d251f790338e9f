#include "CharsetConversion.h"

#include "platform/Utf16.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <optional>
#include <stdexcept>

namespace textcipher {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// windows-NNNN, cpNNNN or UTF-8, in any case.
std::optional<UINT> CodePage(std::string_view name)
{
    if (name.size() == 5 && StartsWithNoCase(name, "UTF-8"))
        return CP_UTF8;
    for (const std::string_view prefix : {std::string_view("windows-"), std::string_view("cp")}) {
        if (!StartsWithNoCase(name, prefix))
            continue;
        const std::string_view digits = name.substr(prefix.size());
        UINT page = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), page);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || digits[0] == '0')
            return std::nullopt;
        return page;
    }
    return std::nullopt;
}

int Length(std::size_t n)
{
    if (n > INT_MAX)
        throw std::length_error("text too long for a Windows conversion");
    return static_cast<int>(n);
}

// Whether the code page takes the flags that ask for "?" and no best-fit
// look-alikes; UTF-8 and the stateful pages take none. usedDefault, where
// given, tells whether a "?" went out for a character the page lacks.
int WideToCodePage(UINT page, const std::wstring& wide, char* out, int size, bool withFlags, BOOL* usedDefault)
{
    const DWORD flags = withFlags ? WC_NO_BEST_FIT_CHARS : 0;
    const char* replacement = withFlags ? "?" : nullptr;
    return WideCharToMultiByte(page, flags, wide.data(), Length(wide.size()), out, size, replacement,
                               withFlags ? usedDefault : nullptr);
}

// Of the code pages only UTF-8 and GB18030 hold characters beyond U+FFFF.
bool HoldsSupplementary(UINT page)
{
    return page == CP_UTF8 || page == 54936;
}

bool IsSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Each surrogate pair becomes one "?", where the system would make one or
// two of a character the page lacks, as its version has it. The text came
// from well-formed UTF-8, so a low surrogate always ends a pair. Whether
// there was any.
bool ReplaceSupplementary(std::wstring& wide)
{
    auto to = std::find_if(wide.begin(), wide.end(), IsSurrogate);
    const bool any = to != wide.end();
    for (auto from = to; from != wide.end(); ++from) {
        if (*from >= 0xDC00 && *from <= 0xDFFF)
            continue;
        *to++ = IsSurrogate(*from) ? L'?' : *from;
    }
    wide.erase(to, wide.end());
    return any;
}

std::wstring CodePageToWide(UINT page, std::string_view bytes)
{
    if (bytes.empty())
        return {};
    const int n = Length(bytes.size());
    const int size = MultiByteToWideChar(page, 0, bytes.data(), n, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    if (size > 0)
        MultiByteToWideChar(page, 0, bytes.data(), n, wide.data(), size);
    return wide;
}

// The text in the page; lossy is set where a character of it became "?".
std::string FromUtf8(const std::string& name, std::string_view utf8, bool& lossy)
{
    const UINT page = CodePage(name).value_or(CP_ACP);
    std::wstring wide = platform::Utf8ToWide(utf8);
    if (wide.empty())
        return {};
    lossy = !HoldsSupplementary(page) && ReplaceSupplementary(wide);
    // No best fit: a character the page lacks is "?", as on Linux, so one
    // key text gives one key on both.
    bool withFlags = page != CP_UTF8;
    BOOL usedDefault = FALSE;
    int size = WideToCodePage(page, wide, nullptr, 0, withFlags, nullptr);
    if (size == 0 && withFlags) {
        withFlags = false;
        size = WideToCodePage(page, wide, nullptr, 0, withFlags, nullptr);
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (size > 0)
        WideToCodePage(page, wide, bytes.data(), size, withFlags, &usedDefault);
    // A page that takes no flags cannot tell; what does not come back as it
    // went is lost. UTF-8 from well-formed UTF-16 loses nothing.
    if (withFlags)
        lossy = lossy || usedDefault;
    else if (page != CP_UTF8)
        lossy = lossy || CodePageToWide(page, bytes) != wide;
    return bytes;
}

}  // namespace

bool CharsetKnown(const std::string& name)
{
    const std::optional<UINT> page = CodePage(name);
    return page && IsValidCodePage(*page);
}

bool CharsetKnownWithoutAscii(const std::string&)
{
    return false;
}

TConverted CharsetFromUtf8(const std::string& name, std::string_view utf8)
{
    TConverted converted;
    converted.bytes = FromUtf8(name, utf8, converted.lost);
    return converted;
}

std::string CharsetToUtf8(const std::string& name, std::string_view bytes)
{
    return platform::WideToUtf8(CodePageToWide(CodePage(name).value_or(CP_ACP), bytes));
}

// By the name Windows gives its ANSI pages (windows-1252), which the
// setting takes back.
std::string SystemCharsetName()
{
    const UINT page = GetACP();
    return page == CP_UTF8 ? std::string() : "windows-" + std::to_string(page);
}

}  // namespace textcipher
