#include "form/ControlLookup.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using textcipher::TControlClass;
using textcipher::TControlDescription;
using textcipher::TLookup;

// Listed otherwise than in tab order, so that a place in the list is not
// mistaken for a place in the tab order; a field and a button share a name.
// clang-format off
const TControlDescription Controls[] = {
    {"Edit1", TControlClass::TEdit,   {}, 1, "", "",        ""},
    {"go",    TControlClass::TButton, {}, 0, "", "goClick", ""},
    {"Edit2", TControlClass::TEdit,   {}, 3, "", "",        ""},
    {"both",  TControlClass::TButton, {}, 2, "", "",        ""},
    {"both",  TControlClass::TEdit,   {}, 4, "", "",        ""},
};
// clang-format on

textcipher::TFormDescription Form()
{
    textcipher::TFormDescription description{};
    description.name = "FormX";
    description.controls = Controls;
    return description;
}

TEST(ControlIndex, PlaceInTheTabOrder)
{
    struct Case {
        const char* name;
        TLookup lookup;
        std::size_t index;
    };
    // clang-format off
    const Case cases[] = {
        {"Edit1", TLookup::Field,   1},
        {"Edit2", TLookup::Field,   3},
        {"go",    TLookup::Button,  0},
        {"go",    TLookup::Control, 0},
        {"Edit2", TLookup::Control, 3},
        {"both",  TLookup::Field,   4},
        {"both",  TLookup::Button,  2},
        {"both",  TLookup::Control, 2},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(textcipher::ControlIndex(Form(), c.name, c.lookup), c.index) << c.name;
}

TEST(ControlIndex, NoneIsAFaultOfTheProgram)
{
    struct Case {
        const char* name;
        TLookup lookup;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"go",    TLookup::Field,   "no field go on FormX"},
        {"Edit1", TLookup::Button,  "no button Edit1 on FormX"},
        {"Edit9", TLookup::Control, "no control Edit9 on FormX"},
        {"edit1", TLookup::Field,   "no field edit1 on FormX"},
        {"",      TLookup::Control, "no control  on FormX"},
    };
    // clang-format on
    for (const Case& c : cases) {
        try {
            textcipher::ControlIndex(Form(), c.name, c.lookup);
            ADD_FAILURE() << c.name << " found";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

}  // namespace
