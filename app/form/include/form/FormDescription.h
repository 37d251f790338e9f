#pragma once

// A form's layout as data: the window's own properties and its controls,
// read by each toolkit's host when it builds the window.

#include <span>
#include <string_view>

namespace textcipher {

struct TRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const TRect&, const TRect&) = default;
};

struct TPoint {
    int x = 0;
    int y = 0;

    friend bool operator==(const TPoint&, const TPoint&) = default;
};

enum class TControlClass { TEdit, TButton };

struct TControlDescription {
    std::string_view name;
    TControlClass controlClass;
    TRect bounds;  // in the client area, in designed pixels
    int tabOrder;
    std::string_view text;            // an edit's Text, a button's Caption
    std::string_view onClick;         // the handler's name; empty for none
    std::string_view accessibleName;  // for screen readers
};

struct TFontDescription {
    std::string_view name;
    int height;  // negative: the character height in pixels
};

struct TFormDescription {
    std::string_view name;
    std::string_view className;
    TRect bounds;  // the outer rectangle on the screen, frame included
    std::string_view caption;
    TFontDescription font;
    int pixelsPerInch;
    int textHeight;  // of "0" in the font at that density
    std::span<const TControlDescription> controls;
};

}  // namespace textcipher
