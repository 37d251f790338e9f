#include "form/Application.h"

#include "Environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using textcipher::ApplicationTitle;

std::string AsciiLowerCase(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The rule itself; each host's tests check its separators and the system's
// case mapping.
TEST(ApplicationTitle, Rule)
{
    struct Case {
        const char* name;
        const char* path;
        const char* separators;
        const char* title;
    };
    // clang-format off
    const Case cases[] = {
        {"installed",               "/usr/bin/textcipher",                       "/",  "textcipher"},
        {"Windows program",         "C:\\Program Files\\textcipher\\textcipher.exe", "\\", "textcipher"},
        {"capitals",                "C:\\Tools\\TEXTCIPHER.EXE",                 "\\", "Textcipher"},
        {"cut at the first dot",    "/opt/My.Tool.exe",                          "/",  "My"},
        {"dots in a folder",        "C:\\dir.with.dots\\Prog.exe",               "\\", "Prog"},
        {"first kept lower",        "/x/tEXT",                                   "/",  "text"},
        {"first kept whole",        "/x/\xC3\x84" "BC.x",                        "/",  "\xC3\x84" "bc"},
        {"first outside 16 bits",   "/x/\xF0\x9F\x98\x80" "AB",                  "/",  "\xF0\x9F\x98\x80" "ab"},
        {"a dot first",             "C:\\x\\.hidden.exe",                        "\\", ""},
        {"no separator",            "plain",                                     "\\", "plain"},
        {"other system's separator", "C:/x/Prog.exe",                            "\\", "C:/x/prog"},
        {"empty",                   "",                                          "/",  ""},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(ApplicationTitle(c.path, c.separators, AsciiLowerCase), c.title) << c.name;
}

class RecordingPresenter final : public textcipher::TExceptionPresenter {
public:
    void ShowException(std::string_view message) override { shown.emplace_back(message); }
    std::vector<std::string> shown;
};

// The application's set before it is read is another than each case's.
TEST(CharsetAtStart, UsableSettingIsTaken)
{
    struct Case {
        const char* name;
        std::optional<std::string> setting;
        std::string taken;
    };
    const Case cases[] = {
        {"unset", std::nullopt, textcipher::TCharset::System().Name()},
        {"empty", "", textcipher::TCharset::System().Name()},
        {"a code page", "windows-1252", "windows-1252"},
    };
    for (const Case& c : cases) {
        testsupport::SetEnvironment("TEXTCIPHER_ENCODING", c.setting);
        RecordingPresenter presenter;
        std::string errors;
        textcipher::TCharset charset = textcipher::TCharset::Named("cp932");
        const bool taken =
            textcipher::CharsetAtStart(charset, "Title", presenter, [&](std::string_view line) { errors += line; });
        testsupport::SetEnvironment("TEXTCIPHER_ENCODING", std::nullopt);
        EXPECT_TRUE(taken) << c.name;
        EXPECT_EQ(charset.Name(), c.taken) << c.name;
        EXPECT_TRUE(presenter.shown.empty()) << c.name;
        EXPECT_EQ(errors, "") << c.name;
    }
}

// Said once on standard error with the title, once in the box, and the
// program told to end, its set as it was.
TEST(CharsetAtStart, UnusableSettingIsSaidTwice)
{
    testsupport::SetEnvironment("TEXTCIPHER_ENCODING", "no-such-charset");
    RecordingPresenter presenter;
    std::string errors;
    textcipher::TCharset charset = textcipher::TCharset::Named("cp932");
    const bool taken =
        textcipher::CharsetAtStart(charset, "Textcipher", presenter, [&](std::string_view line) { errors += line; });
    testsupport::SetEnvironment("TEXTCIPHER_ENCODING", std::nullopt);
    EXPECT_FALSE(taken);
    EXPECT_EQ(charset.Name(), "cp932");
    const std::string message = "Unknown character set \"no-such-charset\" in TEXTCIPHER_ENCODING";
    EXPECT_EQ(presenter.shown, std::vector<std::string>{message});
    EXPECT_EQ(errors, "Textcipher: " + message + "\n");
}

}  // namespace
