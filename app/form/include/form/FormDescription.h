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

// The system colours a description names.
enum class TSystemColor { BtnFace, WindowText };

// Font.Style: a set of these bits; 0 is regular.
enum TFontStyle : unsigned { FontBold = 1, FontItalic = 2, FontUnderline = 4, FontStrikeOut = 8 };

// Font.Charset: the system's default character set.
inline constexpr int DefaultCharset = 1;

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
    int charset;
    TSystemColor color;
    unsigned style;  // TFontStyle bits
};

struct TFormDescription {
    std::string_view name;
    std::string_view className;
    TRect bounds;  // the outer rectangle on the screen, frame included
    std::string_view caption;
    TSystemColor color;
    TFontDescription font;
    int pixelsPerInch;
    int textHeight;  // of "0" in the font at that density
    std::span<const TControlDescription> controls;
};

}  // namespace textcipher
