#include "form/Layout.h"

#include "window/TForm1.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace {

using textcipher::PlaceInside;
using textcipher::TColumnPlace;
using textcipher::TControlClass;
using textcipher::TControlDescription;
using textcipher::TFormDescription;
using textcipher::TFormLayout;
using textcipher::TPoint;
using textcipher::TRect;

constexpr TControlClass Edit = TControlClass::TEdit;
constexpr TControlClass Button = TControlClass::TButton;

TFormDescription FormOf(std::span<const TControlDescription> controls)
{
    TFormDescription description{};
    description.bounds = {192, 114, 495, 323};
    description.controls = controls;
    return description;
}

TEST(Layout, PlaceInside)
{
    struct Case {
        const char* name;
        TRect window;
        TRect available;
        TPoint placed;
    };
    const TRect screen{0, 0, 640, 400};
    // clang-format off
    const Case cases[] = {
        {"fits",                  {192, 114, 400, 250},  screen,                {192, 114}},
        {"fits exactly",          {240, 150, 400, 250},  screen,                {240, 150}},
        {"past the right edge",   {384, 100, 400, 250},  screen,                {240, 100}},
        {"past the bottom",       {10, 228, 400, 250},   screen,                {10, 150}},
        {"past both",             {384, 228, 990, 646},  screen,                {0, 0}},
        {"wider than the screen", {384, 20, 700, 200},   screen,                {0, 20}},
        {"above and left of it",  {-30, -5, 100, 100},   screen,                {0, 0}},
        {"a panel on the left",   {10, 10, 100, 100},    {48, 0, 592, 400},     {48, 10}},
        {"second screen",         {1800, 700, 400, 250}, {1280, 0, 800, 600},   {1680, 350}},
    };
    // clang-format on
    for (const Case& c : cases) {
        const TPoint placed = PlaceInside(c.window, c.available);
        EXPECT_EQ(placed.x, c.placed.x) << c.name;
        EXPECT_EQ(placed.y, c.placed.y) << c.name;
    }
}

// The designed form at the designed text height is left as it is; at other
// heights every length goes in proportion, rounded to the nearest pixel.
TEST(Layout, ScalesByTextHeight)
{
    const TRect designed{72, 24, 121, 21};
    EXPECT_EQ(textcipher::ScaledRect(designed, 13, 13), designed);
    EXPECT_EQ(textcipher::ScaledRect(designed, 26, 13), (TRect{144, 48, 242, 42}));
    EXPECT_EQ(textcipher::ScaledRect(designed, 16, 13), (TRect{89, 30, 149, 26}));
    EXPECT_EQ(textcipher::ScaledRect(designed, 10, 13), (TRect{55, 18, 93, 16}));
}

// The designed window where it fits the screen's width and the pointer is
// fine; the column on a narrower screen or under a finger.
TEST(Layout, ColumnWhereNarrowOrCoarse)
{
    const TFormDescription form = FormOf({});
    struct Case {
        int screenWidth;
        bool coarse;
        TFormLayout layout;
    };
    // clang-format off
    const Case cases[] = {
        {1280, false, TFormLayout::Designed},
        {495,  false, TFormLayout::Designed},
        {494,  false, TFormLayout::Column},
        {390,  false, TFormLayout::Column},
        {390,  true,  TFormLayout::Column},
        {1280, true,  TFormLayout::Column},
        {495,  true,  TFormLayout::Column},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(textcipher::LayoutFor(form, c.screenWidth, c.coarse), c.layout)
            << c.screenWidth << (c.coarse ? " coarse" : " fine");
}

// TForm1's controls, in tab order (Edit1, Edit2, Edit3, encrypt, decrypt):
// in the column each button stands below the field it reads, the tab order
// as designed.
TEST(Layout, ColumnOfForm1)
{
    const std::vector<TColumnPlace> expected = {{0, 0}, {2, 1}, {4, 2}, {1, 0}, {3, 1}};
    EXPECT_EQ(textcipher::ColumnPlaces(textcipher::TForm1::Description), expected);
}

// By the middle of each control's bounds, which keeps a taller control
// level with the field beside it; level controls from left to right; the
// places in tab order, whatever the list's order; each button ends a group.
TEST(Layout, ColumnRows)
{
    struct Case {
        const char* name;
        std::vector<TControlDescription> controls;
        std::vector<TColumnPlace> places;
    };
    // clang-format off
    const Case cases[] = {
        {"a taller button level with its field, starting above it",
         {{"field", Edit, {10, 10, 100, 21}, 0, "", "", ""}, {"go", Button, {120, 8, 75, 25}, 1, "", "", ""},
          {"next", Edit, {10, 40, 100, 21}, 2, "", "", ""}},
         {{0, 0}, {1, 0}, {2, 1}}},
        {"level: left first, whatever the tab order",
         {{"right", Edit, {200, 10, 50, 21}, 0, "", "", ""}, {"left", Edit, {10, 10, 50, 21}, 1, "", "", ""}},
         {{1, 0}, {0, 0}}},
        {"listed otherwise than in tab order",
         {{"below", Edit, {10, 50, 50, 21}, 1, "", "", ""}, {"above", Button, {10, 10, 50, 21}, 0, "", "", ""}},
         {{0, 0}, {1, 1}}},
        {"fields only: one group",
         {{"a", Edit, {10, 10, 50, 21}, 0, "", "", ""}, {"b", Edit, {10, 40, 50, 21}, 1, "", "", ""}},
         {{0, 0}, {1, 0}}},
        {"two buttons in a row",
         {{"a", Button, {10, 10, 50, 21}, 0, "", "", ""}, {"b", Button, {10, 40, 50, 21}, 1, "", "", ""},
          {"c", Edit, {10, 70, 50, 21}, 2, "", "", ""}},
         {{0, 0}, {1, 1}, {2, 2}}},
        {"no controls", {}, {}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(textcipher::ColumnPlaces(FormOf(c.controls)), c.places) << c.name;
}

}  // namespace
