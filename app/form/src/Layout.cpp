#include "form/Layout.h"

#include <algorithm>
#include <cmath>

namespace textcipher {

namespace {

// The designed platform's frame: its outer size less its client area.
constexpr int DesignedFrameWidth = 8;
constexpr int DesignedFrameHeight = 27;

}  // namespace

std::vector<const TControlDescription*> InTabOrder(const TFormDescription& description)
{
    std::vector<const TControlDescription*> controls;
    for (const TControlDescription& control : description.controls)
        controls.push_back(&control);
    std::stable_sort(controls.begin(), controls.end(),
                     [](const auto* a, const auto* b) { return a->tabOrder < b->tabOrder; });
    return controls;
}

int ScaledLength(int length, int textHeight, int designedTextHeight)
{
    if (designedTextHeight <= 0)
        return length;
    return static_cast<int>(std::lround(static_cast<double>(length) * textHeight / designedTextHeight));
}

TRect ScaledRect(const TRect& rect, int textHeight, int designedTextHeight)
{
    return {ScaledLength(rect.left, textHeight, designedTextHeight),
            ScaledLength(rect.top, textHeight, designedTextHeight),
            ScaledLength(rect.width, textHeight, designedTextHeight),
            ScaledLength(rect.height, textHeight, designedTextHeight)};
}

TRect DesignedClientRect(const TFormDescription& description)
{
    return {0, 0, description.bounds.width - DesignedFrameWidth, description.bounds.height - DesignedFrameHeight};
}

TPoint PlaceInside(const TRect& window, const TRect& available)
{
    const auto axis = [](int start, int length, int first, int room) {
        return std::max(first, std::min(start, first + room - length));
    };
    return {axis(window.left, window.width, available.left, available.width),
            axis(window.top, window.height, available.top, available.height)};
}

}  // namespace textcipher
