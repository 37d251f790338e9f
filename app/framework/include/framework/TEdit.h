#pragma once

#include <QLineEdit>

namespace textcipher {

// A single-line field with the designed platform's habits: no length limit
// of its own, and a selection that outlives losing the focus, so a click on
// a button leaves it as it was. Entering from the keyboard selects the whole
// text, a mouse click leaves the selection to the click.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace textcipher
