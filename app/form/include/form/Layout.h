#pragma once

// How a designed layout meets a screen: the same rule for every toolkit.

#include "form/FormDescription.h"

#include <vector>

namespace textcipher {

// The description's controls in their tab order, the order a host creates
// them in.
std::vector<const TControlDescription*> InTabOrder(const TFormDescription& description);

// A designed length on a screen where the form's font measures textHeight
// pixels for "0" rather than the designed height: in proportion, rounded.
int ScaledLength(int length, int textHeight, int designedTextHeight);
TRect ScaledRect(const TRect& rect, int textHeight, int designedTextHeight);

// The client area of the designed window at the origin: its outer size
// less the designed platform's frame, for hosts whose toolkit draws a frame
// of its own.
TRect DesignedClientRect(const TFormDescription& description);

// Where a window whose outer rectangle is window goes so that it lies inside
// available: where it is when it fits, else moved just enough; a window
// larger than available starts at its top or left edge.
TPoint PlaceInside(const TRect& window, const TRect& available);

}  // namespace textcipher
