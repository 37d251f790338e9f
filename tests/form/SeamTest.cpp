#include "form/Form.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using textcipher::TCharset;
using textcipher::TControlClass;
using textcipher::TControlDescription;
using textcipher::TFormDescription;

// A field that records what a form does to it.
class RecordingField final : public textcipher::TField {
public:
    explicit RecordingField(std::string name, std::string text = {}) : name_(std::move(name)), text_(std::move(text)) {}

    std::string Name() const override { return name_; }
    std::string Utf8Text() const override { return text_; }
    void SetUtf8Text(std::string_view utf8) override
    {
        text_ = utf8;
        calls.push_back("SetUtf8Text");
    }
    void SelectAll() override { calls.push_back("SelectAll"); }

    std::vector<std::string> calls;

private:
    std::string name_;
    std::string text_;
};

class RecordingHost final : public textcipher::TFormHost {
public:
    textcipher::TField& Field(std::string_view name) override
    {
        const auto found = fields.find(std::string(name));
        if (found == fields.end())
            throw std::logic_error("no field");
        return found->second;
    }
    void BindClick(std::string_view, std::function<void(textcipher::TObject&)>) override {}
    void Focus(std::string_view control) override { focused.emplace_back(control); }

    std::map<std::string, RecordingField> fields;
    std::vector<std::string> focused;
};

TEST(WriteFieldText, EqualTextLeavesTheFieldUntouched)
{
    struct Case {
        const char* name;
        const char* before;
        std::string bytes;
        const char* after;
        bool written;
    };
    // clang-format off
    const Case cases[] = {
        {"equal",                  "05000000AB", "05000000AB",                  "05000000AB", false},
        {"different",              "Edit3",      "Hello",                       "Hello",      true},
        {"zero fill after it",     "Hello",      std::string("Hello\0\0\0", 8), "Hello",      true},
        {"equal up to a zero byte", "ab",        std::string("ab\0cd", 5),      "ab",         true},
        {"empty into empty",       "",           "",                            "",           false},
    };
    // clang-format on
    for (const Case& c : cases) {
        RecordingField field("Edit3", c.before);
        textcipher::WriteFieldText(field, c.bytes, TCharset());
        EXPECT_EQ(field.Utf8Text(), c.after) << c.name;
        EXPECT_EQ(field.calls, c.written ? std::vector<std::string>{"SetUtf8Text"} : std::vector<std::string>{})
            << c.name;
    }
}

TEST(WriteFieldText, ComparesInTheCharacterSet)
{
    const TCharset windows1252 = TCharset::Named("windows-1252");
    RecordingField same("Edit3", "caf\xC3\xA9");
    textcipher::WriteFieldText(same, "caf\xE9", windows1252);
    EXPECT_TRUE(same.calls.empty());
    RecordingField other("Edit3", "cafe");
    textcipher::WriteFieldText(other, "caf\xE9", windows1252);
    EXPECT_EQ(other.Utf8Text(), "caf\xC3\xA9");
}

TEST(FocusFirstControl, GoesToTheFirstOfTheTabOrder)
{
    // clang-format off
    const TControlDescription fieldFirst[] = {
        {"button", TControlClass::TButton, {}, 1, "button", "buttonClick", {}},
        {"field",  TControlClass::TEdit,   {}, 0, "field",  {},            {}},
    };
    const TControlDescription buttonFirst[] = {
        {"field",  TControlClass::TEdit,   {}, 1, "field",  {},            {}},
        {"button", TControlClass::TButton, {}, 0, "button", "buttonClick", {}},
    };
    // clang-format on
    struct Case {
        const char* name;
        std::span<const TControlDescription> controls;
        std::vector<std::string> focused;
        std::vector<std::string> fieldCalls;
    };
    const Case cases[] = {
        {"a field: its text selected", fieldFirst, {"field"}, {"SelectAll"}},
        {"a button", buttonFirst, {"button"}, {}},
        {"no control", {}, {}, {}},
    };
    for (const Case& c : cases) {
        TFormDescription description{};
        description.controls = c.controls;
        RecordingHost host;
        host.fields.emplace("field", RecordingField("field"));
        textcipher::FocusFirstControl(description, host);
        EXPECT_EQ(host.focused, c.focused) << c.name;
        EXPECT_EQ(host.fields.at("field").calls, c.fieldCalls) << c.name;
    }
}

}  // namespace
