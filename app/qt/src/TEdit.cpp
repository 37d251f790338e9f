#include "qt/TEdit.h"

#include "form/EnteredText.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <limits>
#include <string>
#include <string_view>

namespace textcipher::qt {

namespace {

std::u16string_view Units(QStringView text)
{
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

QString FirstLineOf(const QString& text)
{
    return text.left(static_cast<qsizetype>(FirstLine(Units(text)).size()));
}

}  // namespace

TEdit::TEdit(const TCharset& charset, QWidget* parent) : QLineEdit(parent), charset_(charset)
{
    setMaxLength(std::numeric_limits<int>::max());
}

QString TEdit::Carried(const QString& text) const
{
    if (charset_.IsUtf8())
        return text;
    return QString::fromStdString(CarriedText(text.toStdString(), charset_));
}

std::string TEdit::Name() const
{
    return objectName().toStdString();
}

std::string TEdit::Utf8Text() const
{
    return text().toStdString();
}

void TEdit::SetUtf8Text(std::string_view utf8)
{
    setText(Carried(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))));
    // Show the start of a long text, not its end.
    setCursorPosition(0);
}

void TEdit::PasteFirstLine(QClipboard::Mode mode)
{
    const QString text = Carried(FirstLineOf(QGuiApplication::clipboard()->text(mode)));
    if (!text.isEmpty() || hasSelectedText())
        insert(text);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    const bool paste = event->matches(QKeySequence::Paste);
    if (!charset_.IsUtf8() && !event->text().isEmpty() && !paste) {
        const std::u16string typed = surrogates_.Typed(Units(event->text()));
        if (typed.empty()) {
            event->accept();
            return;
        }
        if (const QString carried = Carried(QString::fromStdU16String(typed)); carried != event->text()) {
            QKeyEvent entered(event->type(), event->key(), event->modifiers(), carried, event->isAutoRepeat(),
                              static_cast<quint16>(event->count()));
            QLineEdit::keyPressEvent(&entered);
            event->setAccepted(entered.isAccepted());
            return;
        }
    }
    if (!paste || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Shift+Ctrl+Insert pastes the selection where the platform has one.
    const bool selection = QGuiApplication::clipboard()->supportsSelection() && event->key() == Qt::Key_Insert &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    PasteFirstLine(selection ? QClipboard::Selection : QClipboard::Clipboard);
    event->accept();
}

void TEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The standard menu's paste action, known by its text in QLineEdit's own
    // translation.
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) != paste)
            continue;
        action->disconnect(this);
        connect(action, &QAction::triggered, this, [this] { PasteFirstLine(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void TEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString carried = Carried(event->commitString());
    if (carried == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent entered(event->preeditString(), event->attributes());
    entered.setCommitString(carried, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&entered);
    event->setAccepted(entered.isAccepted());
}

void TEdit::dropEvent(QDropEvent* event)
{
    const QMimeData* mime = event->mimeData();
    const QString text = mime != nullptr && mime->hasText() ? mime->text() : QString();
    const QString first = Carried(FirstLineOf(text));
    if (first == text) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData firstLine;
    firstLine.setText(first);
    QDropEvent cut(event->position(), event->possibleActions(), &firstLine, event->buttons(), event->modifiers(),
                   event->type());
    cut.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&cut);
    event->setDropAction(cut.dropAction());
    event->setAccepted(cut.isAccepted());
}

void TEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::MiddleButton || isReadOnly() || !QGuiApplication::clipboard()->supportsSelection()) {
        QLineEdit::mouseReleaseEvent(event);
        return;
    }
    // The press has put the cursor where the button went down.
    deselect();
    PasteFirstLine(QClipboard::Selection);
    event->accept();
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

}  // namespace textcipher::qt
