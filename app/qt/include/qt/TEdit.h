#pragma once

#include "form/EnteredText.h"
#include "form/Form.h"

#include <QClipboard>
#include <QLineEdit>

namespace textcipher::qt {

// A single-line field with the designed platform's habits: no length limit
// of its own, and a selection that outlives losing the focus, so a click on
// a button leaves it as it was. Entering from the keyboard selects the whole
// text, a mouse click leaves the selection to the click. A text that comes
// in by paste, drop or the middle button's selection is taken only up to its
// first line break, as a single-line field takes it. Whatever is typed,
// pasted, dropped or set enters as CarriedText in charset, through the
// line edit's own editing, so that undo keeps working.
class TEdit : public QLineEdit, public TField {
    Q_OBJECT

public:
    explicit TEdit(const TCharset& charset, QWidget* parent = nullptr);

    std::string Name() const override;
    std::string Utf8Text() const override;
    void SetUtf8Text(std::string_view utf8) override;
    void SelectAll() override { selectAll(); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString Carried(const QString& text) const;

    // Puts the clipboard's text (of mode), up to its first line break, in
    // place of the selection or at the cursor.
    void PasteFirstLine(QClipboard::Mode mode);

    const TCharset& charset_;
    // A character typed as two key events, one half each.
    TSurrogateJoining<char16_t> surrogates_;
};

}  // namespace textcipher::qt
