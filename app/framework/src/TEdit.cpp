#include "framework/TEdit.h"

#include <QFocusEvent>

#include <limits>

namespace textcipher {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // QLineEdit selects all only when nothing is selected; a kept selection
    // must not stop that.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
        selectAll();
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    const int start = selectionStart();
    const int length = static_cast<int>(selectedText().size());
    const int cursor = cursorPosition();
    QLineEdit::focusOutEvent(event);
    if (start < 0)
        return;
    // setSelection leaves the cursor at its second end; keep it where it was.
    if (cursor == start)
        setSelection(start + length, -length);
    else
        setSelection(start, length);
}

}  // namespace textcipher
