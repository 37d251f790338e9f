#pragma once

// The Qt host of a form: a window built from the form's description, its
// controls a TEdit or a push button each, laid out by the designed layout.

#include "form/Form.h"

#include <QPushButton>
#include <QWidget>

#include <utility>

namespace textcipher {

class TExceptionPresenter;

// A push button as a click's sender.
class TButton final : public QPushButton, public TObject {
    Q_OBJECT

public:
    using QPushButton::QPushButton;
    std::string Name() const override { return objectName().toStdString(); }
};

// The designed font (11-pixel sans serif); positions and sizes scaled by
// its line height against the description's text height. The window keeps
// its scaled place where its scaled outer size fits on the screen there;
// otherwise it moves by PlaceInside. At first activation the focus is in the
// first control of the tab order, its text selected.
class TFormWindow : public QWidget, public TFormHost {
    Q_OBJECT

public:
    explicit TFormWindow(const TFormDescription& description);

    TField& Field(std::string_view name) override;
    void BindClick(std::string_view button, std::function<void(TObject& sender)> handler) override;

    // The line height of the window's font, against which the layout scales.
    int TextHeight() const;

private:
    const TFormDescription& description_;
};

// A form with its Qt window: the window is built first, then the form on it.
template <class Form>
class TQtForm final : public TFormWindow {
public:
    template <class Application>
    explicit TQtForm(Application& application) : TFormWindow(Form::Description), form_(*this, application)
    {
    }

    Form& form() { return form_; }

private:
    Form form_;
};

}  // namespace textcipher
