#include "framework/TEdit.h"

#include <limits>

namespace textcipher {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(std::numeric_limits<int>::max());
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
