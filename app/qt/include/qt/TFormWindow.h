#pragma once

// The Qt host of a form: a window built from the form's description, its
// controls a TEdit or a push button each, laid out by the designed layout.

#include "form/Form.h"
#include "form/HostedForm.h"

#include <QPushButton>
#include <QWidget>

#include <vector>

namespace textcipher::qt {

// A push button as a click's sender.
class TButton final : public QPushButton, public TObject {
    Q_OBJECT

public:
    using QPushButton::QPushButton;
    std::string Name() const override { return objectName().toStdString(); }
};

// The designed font (its name where the system has it, else the system's
// sans serif, at its pixel height, style and colour) and the window's colour;
// positions and sizes scaled by the font's line height against the
// description's text height. The window keeps its scaled place where its
// scaled outer size fits on the screen there; otherwise it moves by
// PlaceInside. At first activation the focus is where FocusFirstControl puts
// it. Its fields carry what enters them in charset, which outlives it.
class TFormWindow : public QWidget, public TFormHost {
    Q_OBJECT

public:
    TFormWindow(const TFormDescription& description, const TCharset& charset);

    TField& Field(std::string_view name) override;
    void BindClick(std::string_view button, std::function<void(TObject& sender)> handler) override;
    void Focus(std::string_view control) override;

    // The line height of the window's font, against which the layout scales.
    int TextHeight() const;

private:
    const TFormDescription& description_;
    // Children of the window, in tab order: each of the class its
    // description gives.
    std::vector<QWidget*> controls_;
};

// A form with its Qt window.
template <class Form>
using TQtForm = THostedForm<TFormWindow, Form>;

}  // namespace textcipher::qt
