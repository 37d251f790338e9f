#include "web/TFormPage.h"

#include "form/ControlLookup.h"
#include "form/Layout.h"
#include "web/TApplication.h"

#include <algorithm>

namespace textcipher::web {

using emscripten::val;

namespace {

std::string Pixels(int length)
{
    return std::to_string(length) + "px";
}

// Text as the page's markup carries it, in an element or an attribute.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const char* entity = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : nullptr;
        if (entity != nullptr)
            out += entity;
        else
            out += c;
    }
    return out;
}

// The custom properties of a style (page.css reads them: the host says what
// the description gives, the styles lay it out), as a style attribute's text.
class TStyle {
public:
    TStyle& Set(std::string_view name, const std::string& value)
    {
        text_ += std::string(name) + ": " + value + "; ";
        return *this;
    }
    TStyle& Size(const TRect& bounds)
    {
        return Set("--designed-width", Pixels(bounds.width)).Set("--designed-height", Pixels(bounds.height));
    }
    TStyle& Bounds(const TRect& bounds)
    {
        return Set("--designed-left", Pixels(bounds.left)).Set("--designed-top", Pixels(bounds.top)).Size(bounds);
    }
    std::string Attribute() const { return " style=\"" + Escaped(text_.substr(0, text_.size() - 1)) + "\""; }

private:
    std::string text_;
};

// A custom property of the element's style, as Place sets the panel's.
void SetProperty(const val& element, const char* name, const std::string& value)
{
    element["style"].call<void>("setProperty", std::string(name), value);
}

const char* SystemColor(TSystemColor color)
{
    return color == TSystemColor::BtnFace ? "ButtonFace" : "WindowText";
}

// The designed font where the system has it, else the browser's sans serif
// at its pixel height.
std::string DesignedFont(const TFontDescription& font)
{
    std::string css;
    if ((font.style & FontItalic) != 0)
        css += "italic ";
    if ((font.style & FontBold) != 0)
        css += "bold ";
    return css + Pixels(-font.height) + " \"" + std::string(font.name) + "\", sans-serif";
}

std::string Decorations(unsigned style)
{
    std::string css;
    if ((style & FontUnderline) != 0)
        css += "underline ";
    if ((style & FontStrikeOut) != 0)
        css += "line-through";
    return css.empty() ? "none" : css;
}

}  // namespace

std::string TEdit::Utf8Text() const
{
    return Element()["value"].as<std::string>();
}

void TEdit::SetUtf8Text(std::string_view utf8)
{
    val element = Element();
    element.set("value", TextOf(CarriedText(utf8, charset_)));
    element.call<void>("setSelectionRange", 0, 0);
    element.set("scrollLeft", val(0));
}

void TEdit::SelectAll()
{
    Element().call<void>("select");
}

std::string FormMarkup(const TFormDescription& description)
{
    const std::string caption = Escaped(description.caption);
    // The column where LayoutFor gives it, in a media query's words.
    const std::string columnMedia = "(width < " + Pixels(description.bounds.width) + "), (pointer: coarse)";
    std::string html = "<section class=\"form\" id=\"" + Escaped(description.name) + "\" aria-label=\"" + caption +
                       "\" data-column-media=\"" + Escaped(columnMedia) + "\"" +
                       TStyle().Size(description.bounds).Attribute() + ">";
    // The caption bar is the page's heading, as its text is the form's name.
    html += "<h1 class=\"caption\">" + caption + "</h1>";
    html += "<div class=\"client\"" +
            TStyle()
                .Size(DesignedClientRect(description))
                .Set("background-color", SystemColor(description.color))
                .Set("color", SystemColor(description.font.color))
                .Set("--designed-font", DesignedFont(description.font))
                .Set("text-decoration", Decorations(description.font.style))
                .Attribute() +
            ">";
    // In tab order, so the page's order is the tab order; the column's rows
    // are each one's place on the screen there.
    const std::vector<const TControlDescription*> controls = InTabOrder(description);
    const std::vector<TColumnPlace> column = ColumnPlaces(description);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TControlDescription& control = *controls[i];
        const bool isEdit = control.controlClass == TControlClass::TEdit;
        // The first row of each group after the first stands apart.
        const bool startsGroup =
            column[i].group > 0 && std::none_of(column.begin(), column.end(), [&](const auto& other) {
                return other.group == column[i].group && other.row < column[i].row;
            });
        std::string element = std::string(isEdit ? "<input class=\"edit" : "<button class=\"button") +
                              (startsGroup ? " group-start" : "") + "\" id=\"" + Escaped(control.name) + "\"";
        element +=
            isEdit ? " type=\"text\" value=\"" + Escaped(control.text) + "\" autocomplete=\"off\" spellcheck=\"false\""
                   : std::string(" type=\"button\"");
        // The focus as the page starts, as FocusFirstControl gives it to
        // the other hosts' forms (page.js selects the text).
        if (i == 0)
            element += " autofocus";
        element += " aria-label=\"" + Escaped(control.accessibleName) + "\"";
        element += TStyle().Bounds(control.bounds).Set("--column-row", std::to_string(column[i].row)).Attribute();
        html += element + (isEdit ? ">" : ">" + Escaped(control.text) + "</button>");
    }
    return html + "</div></section>";
}

std::string FormStartStyle(const TFormDescription& description)
{
    const TRect& bounds = description.bounds;
    const auto axis = [](int start, int length, const char* room) {
        return "max(0px, min(" + Pixels(start) + ", " + room + " - " + Pixels(length) + "))";
    };
    return "#window { --place-left: " + axis(bounds.left, bounds.width, "100%") +
           "; --place-top: " + axis(bounds.top, bounds.height, "100%") + "; }";
}

TFormPage::TFormPage(const TFormDescription& description, const TCharset& charset, val panel)
    : description_(description), charset_(charset), panel_(std::move(panel))
{
    const std::vector<const TControlDescription*> controls = InTabOrder(description);
    const auto edits = std::count_if(controls.begin(), controls.end(), [](const TControlDescription* control) {
        return control->controlClass == TControlClass::TEdit;
    });
    // Fields are handed out by reference: no reallocation after this.
    edits_.reserve(static_cast<std::size_t>(edits));
    buttons_.reserve(controls.size() - static_cast<std::size_t>(edits));
    for (const TControlDescription* control : controls) {
        val element = panel_.call<val>("querySelector", "#" + std::string(control->name));
        if (control->controlClass == TControlClass::TEdit)
            controls_.push_back(&edits_.emplace_back(std::string(control->name), element, charset_));
        else
            controls_.push_back(&buttons_.emplace_back(std::string(control->name), element));
    }
}

TField& TFormPage::Field(std::string_view name)
{
    return static_cast<TEdit&>(*controls_[ControlIndex(description_, name, TLookup::Field)]);
}

void TFormPage::BindClick(std::string_view button, std::function<void(TObject& sender)> handler)
{
    TControl* found = controls_[ControlIndex(description_, button, TLookup::Button)];
    clicks_.insert_or_assign(std::string(button), TClick{found, std::move(handler)});
}

void TFormPage::Focus(std::string_view control)
{
    controls_[ControlIndex(description_, control, TLookup::Control)]->Element().call<void>("focus");
}

void TFormPage::Click(const std::string& button) noexcept
{
    // The handlers bound by BindEvents end every failure in the
    // application's presentation.
    if (const auto click = clicks_.find(button); click != clicks_.end())
        click->second.handler(*click->second.sender);
}

std::string TFormPage::Carried(const std::string& utf8) const
{
    return CarriedText(utf8, charset_);
}

void TFormPage::CarryFields()
{
    for (TEdit& edit : edits_) {
        const std::string text = edit.Utf8Text();
        if (Carried(text) != text)
            edit.SetUtf8Text(text);
    }
}

void TFormPage::Place(int viewportWidth, int viewportHeight, bool coarsePointer) const
{
    if (LayoutFor(description_, viewportWidth, coarsePointer) == TFormLayout::Column) {
        panel_["dataset"].set("layout", std::string("column"));
        return;
    }
    panel_["dataset"].set("layout", std::string("designed"));
    const TPoint place = PlaceInside(description_.bounds, {0, 0, viewportWidth, viewportHeight});
    SetProperty(panel_, "--place-left", Pixels(place.x));
    SetProperty(panel_, "--place-top", Pixels(place.y));
}

}  // namespace textcipher::web
