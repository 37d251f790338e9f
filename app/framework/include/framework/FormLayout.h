#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

namespace textcipher {

// The height in pixels of the designed font at the density the layout was
// made for; screens whose font measures otherwise scale the layout.
inline constexpr int DesignedTextHeight = 13;

// Gives a form built from its description the designed font (11-pixel sans
// serif) and scales its client size, its position (the dynamic properties
// Left and Top) and its controls' geometry by the font's line height /
// DesignedTextHeight. The window keeps its scaled position where its outer
// size (the dynamic properties Width and Height, scaled) fits on the screen
// there; otherwise it moves by PlaceInside.
void ApplyDesignedLayout(QWidget& form);

// Where a window whose outer rectangle is window goes so that it lies inside
// available: where it is when it fits, else moved just enough; a window
// larger than available starts at its top or left edge.
QPoint PlaceInside(const QRect& window, const QRect& available);

}  // namespace textcipher
