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

// A custom property of the element's style, which the page's styles read
// (page.css): the host says what the description gives, the styles lay it
// out.
void SetProperty(const val& element, const char* name, const std::string& value)
{
    element["style"].call<void>("setProperty", std::string(name), value);
}

void SetDesignedSize(const val& element, const TRect& bounds)
{
    SetProperty(element, "--designed-width", Pixels(bounds.width));
    SetProperty(element, "--designed-height", Pixels(bounds.height));
}

void SetDesignedBounds(const val& element, const TRect& bounds)
{
    SetProperty(element, "--designed-left", Pixels(bounds.left));
    SetProperty(element, "--designed-top", Pixels(bounds.top));
    SetDesignedSize(element, bounds);
}

const char* SystemColor(TSystemColor color)
{
    return color == TSystemColor::BtnFace ? "ButtonFace" : "WindowText";
}

val Create(const char* tag, const char* className)
{
    val element = val::global("document").call<val>("createElement", std::string(tag));
    element.set("className", std::string(className));
    return element;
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

TFormPage::TFormPage(const TFormDescription& description, const TCharset& charset, val panel)
    : description_(description), charset_(charset), panel_(std::move(panel))
{
    val form = Create("section", "form");
    form.set("id", std::string(description.name));
    form.call<void>("setAttribute", std::string("aria-label"), std::string(description.caption));
    SetDesignedSize(form, description.bounds);
    // The caption bar is the page's heading, as its text is the form's name.
    val caption = Create("h1", "caption");
    caption.set("textContent", std::string(description.caption));
    form.call<void>("appendChild", caption);
    val client = Create("div", "client");
    val style = client["style"];
    SetDesignedSize(client, DesignedClientRect(description));
    style.set("backgroundColor", std::string(SystemColor(description.color)));
    style.set("color", std::string(SystemColor(description.font.color)));
    SetProperty(client, "--designed-font", DesignedFont(description.font));
    style.set("textDecoration", Decorations(description.font.style));
    form.call<void>("appendChild", client);

    // Created in tab order, so the page's order is the tab order; the
    // column's rows are each one's place on the screen there.
    const std::vector<const TControlDescription*> controls = InTabOrder(description);
    const std::vector<TColumnPlace> column = ColumnPlaces(description);
    const auto edits = std::count_if(controls.begin(), controls.end(), [](const TControlDescription* control) {
        return control->controlClass == TControlClass::TEdit;
    });
    // Fields are handed out by reference: no reallocation after this.
    edits_.reserve(static_cast<std::size_t>(edits));
    buttons_.reserve(controls.size() - static_cast<std::size_t>(edits));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TControlDescription* control = controls[i];
        const bool isEdit = control->controlClass == TControlClass::TEdit;
        val element = Create(isEdit ? "input" : "button", isEdit ? "edit" : "button");
        element.set("id", std::string(control->name));
        if (isEdit) {
            element.set("type", std::string("text"));
            element.set("value", std::string(control->text));
            element.set("autocomplete", std::string("off"));
            element.set("spellcheck", val(false));
        } else {
            element.set("type", std::string("button"));
            element.set("textContent", std::string(control->text));
        }
        element.call<void>("setAttribute", std::string("aria-label"), std::string(control->accessibleName));
        SetDesignedBounds(element, control->bounds);
        SetProperty(element, "--column-row", std::to_string(column[i].row));
        // The first row of each group after the first stands apart.
        const bool startsGroup =
            column[i].group > 0 && std::none_of(column.begin(), column.end(), [&](const auto& other) {
                return other.group == column[i].group && other.row < column[i].row;
            });
        if (startsGroup)
            element["classList"].call<void>("add", std::string("group-start"));
        client.call<void>("appendChild", element);
        if (isEdit)
            controls_.push_back(&edits_.emplace_back(std::string(control->name), element, charset_));
        else
            controls_.push_back(&buttons_.emplace_back(std::string(control->name), element));
    }
    panel_.call<void>("prepend", form);
    FocusFirstControl(description, *this);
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
