#pragma once

// The page's host of a form: the controls are the page's own elements, an
// <input> per edit and a <button> per button, inside a panel drawn as the
// designed window.

#include "form/Form.h"
#include "form/HostedForm.h"

#include <emscripten/val.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace textcipher::web {

// An element of the page as a click's sender, known by the name the
// description gives it.
class TControl : public TObject {
public:
    TControl(std::string name, emscripten::val element) : name_(std::move(name)), element_(std::move(element)) {}
    std::string Name() const override { return name_; }
    // A handle of the element (a copy refers to the same one).
    const emscripten::val& Element() const { return element_; }

private:
    std::string name_;
    emscripten::val element_;
};

// A single-line <input>: no length limit; the browser selects its whole text
// when it is entered from the keyboard, and leaves a click's caret alone.
// What is set enters as CarriedText in charset, as what is typed, pasted or
// dropped does through TFormPage::Carried.
class TEdit final : public TControl, public TField {
public:
    TEdit(std::string name, emscripten::val element, const TCharset& charset)
        : TControl(std::move(name), std::move(element)), charset_(charset)
    {
    }
    std::string Name() const override { return TControl::Name(); }
    std::string Utf8Text() const override;
    void SetUtf8Text(std::string_view utf8) override;
    void SelectAll() override;

private:
    const TCharset& charset_;
};

// The form as the page's markup (FormMarkup): the description's caption,
// colour and font, its controls in tab order with their designed bounds and
// their places in the column as custom properties of their styles, which the
// page's styles lay out (CSS pixels are the description's 96 dpi). The page
// carries it, made when the page is built, so that the form is drawn and
// takes typing before the module has loaded: the first control has
// autofocus, and data-column-media says where LayoutFor gives the column.
std::string FormMarkup(const TFormDescription& description);
// The styles that place the designed window inside the viewport as
// PlaceInside does, until Place says where.
std::string FormStartStyle(const TFormDescription& description);

// The panel's form, the one the page carries, taken over with what was typed
// into it and the focus where it is. Its fields carry what enters them in
// charset, which outlives it.
class TFormPage : public TFormHost {
public:
    TFormPage(const TFormDescription& description, const TCharset& charset, emscripten::val panel);
    virtual ~TFormPage() = default;
    TFormPage(const TFormPage&) = delete;
    TFormPage& operator=(const TFormPage&) = delete;

    TField& Field(std::string_view name) override;
    void BindClick(std::string_view button, std::function<void(TObject& sender)> handler) override;
    void Focus(std::string_view control) override;

    // A click on the button of that name, as the page's script reports it.
    void Click(const std::string& button) noexcept;
    // What an edit holds of the text that entered it: see CarriedText.
    std::string Carried(const std::string& utf8) const;
    // Puts what each field holds through Carried again, once the character
    // set has changed; a field whose text stays the same is left alone.
    void CarryFields();
    // Lays the panel out for a viewport of that size and the main pointer
    // (LayoutFor): the designed window placed inside it (PlaceInside), or the
    // column, which the page's styles draw (data-layout on the panel).
    void Place(int viewportWidth, int viewportHeight, bool coarsePointer) const;

private:
    struct TClick {
        TControl* sender;
        std::function<void(TObject& sender)> handler;
    };

    const TFormDescription& description_;
    const TCharset& charset_;
    emscripten::val panel_;
    std::vector<TEdit> edits_;
    std::vector<TControl> buttons_;
    // Both kinds in tab order, each of the class its description gives.
    std::vector<TControl*> controls_;
    std::map<std::string, TClick, std::less<>> clicks_;
};

// A form on the page.
template <class Form>
using TWebForm = THostedForm<TFormPage, Form>;

}  // namespace textcipher::web
