#include "form/Layout.h"

#include <gtest/gtest.h>

namespace {

using textcipher::PlaceInside;
using textcipher::TPoint;
using textcipher::TRect;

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

}  // namespace
