#pragma once

// The seam between a form and the toolkit that shows it: controls a handler
// reads and writes, a host that builds them from the form's description and
// binds their clicks, and the application's presentation of failures.

#include "form/FormDescription.h"
#include "settings/Charset.h"

#include <functional>
#include <string>
#include <string_view>

namespace textcipher {

// A control, as a click handler's sender.
class TObject {
public:
    virtual ~TObject() = default;
    virtual std::string Name() const = 0;
};

// A single-line edit field.
class TField : public TObject {
public:
    // The whole text, in UTF-8.
    virtual std::string Utf8Text() const = 0;
    // Replaces the text, showing its start.
    virtual void SetUtf8Text(std::string_view utf8) = 0;
    // Selects the whole text.
    virtual void SelectAll() = 0;
};

// Where a failure that leaves a handler ends: the application's default
// presentation. message is bytes in the application's character set.
class TExceptionPresenter {
public:
    virtual void ShowException(std::string_view message) = 0;

protected:
    ~TExceptionPresenter() = default;
};

// What a form gets from the application that creates it.
class TFormApplication : public TExceptionPresenter {
public:
    virtual const TCharset& Charset() const = 0;
    // The key text in charset, for one click: by default the setting
    // KeyText from the environment; an application with a setting of its
    // own (the page's settings area) gives that. A secret: the caller wipes
    // it when it is done with it.
    virtual std::string KeyText(const TCharset& charset) const;

protected:
    ~TFormApplication() = default;
};

// A window built from a description by a toolkit.
class TFormHost {
public:
    // The field of that name; std::logic_error when there is none.
    virtual TField& Field(std::string_view name) = 0;
    // Calls handler on each click of the button of that name, with the
    // button as sender; std::logic_error when there is none.
    virtual void BindClick(std::string_view button, std::function<void(TObject& sender)> handler) = 0;
    // Gives the focus to the control of that name; std::logic_error when
    // there is none.
    virtual void Focus(std::string_view control) = 0;

protected:
    ~TFormHost() = default;
};

// What a field holds of a text that enters it (UTF-8): the text as the
// character set carries it, each character the set lacks as "?". A host
// puts every text through it that is typed, pasted, dropped or set, so that
// what a field shows is exactly what is encrypted.
std::string CarriedText(std::string_view utf8, const TCharset& charset);

// The field's whole text in the character set; a character the set lacks
// becomes "?".
std::string ReadFieldText(const TField& field, const TCharset& charset);

// Leaves the field untouched when bytes equal its text; otherwise shows the
// bytes up to the first zero byte, decoded from the character set, from
// their start.
void WriteFieldText(TField& field, std::string_view bytes, const TCharset& charset);

// What a form's first activation does: the focus goes to the first control
// of the tab order and, when that is a field, its whole text is selected.
void FocusFirstControl(const TFormDescription& description, TFormHost& host);

}  // namespace textcipher
