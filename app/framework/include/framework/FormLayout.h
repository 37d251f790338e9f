#pragma once

#include <QWidget>

namespace textcipher {

// The height in pixels of the designed font at the density the layout was
// made for; screens whose font measures otherwise scale the layout.
inline constexpr int DesignedTextHeight = 13;

// Gives a form built from its description the designed font (11-pixel sans
// serif) and scales its client size, its position (the dynamic properties
// Left and Top) and its controls' geometry by the font's line height /
// DesignedTextHeight.
void ApplyDesignedLayout(QWidget& form);

}  // namespace textcipher
