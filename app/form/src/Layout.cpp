#include "form/Layout.h"

#include <algorithm>
#include <cmath>

namespace textcipher {

int ScaledLength(int length, int textHeight, int designedTextHeight)
{
    if (textHeight == designedTextHeight || designedTextHeight <= 0)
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

TPoint PlaceInside(const TRect& window, const TRect& available)
{
    const auto axis = [](int start, int length, int first, int room) {
        return std::max(first, std::min(start, first + room - length));
    };
    return {axis(window.left, window.width, available.left, available.width),
            axis(window.top, window.height, available.top, available.height)};
}

}  // namespace textcipher
