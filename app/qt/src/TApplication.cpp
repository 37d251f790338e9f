#include "qt/TApplication.h"

#include "form/Application.h"
#include "qt/TKeyTextDialog.h"
#include "settings/FailureText.h"
#include "settings/KeyText.h"

#include <QIcon>
#include <QMessageBox>
#include <QPointer>

#include <iostream>

namespace textcipher::qt {

namespace {

QString FromUtf8(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A message as a field shows the input it quotes: a QLineEdit draws a
// control character but Tab, and a line or paragraph separator, as a space,
// where a label would break the line at one or draw a box.
QString AsAFieldShowsIt(QString text)
{
    for (QChar& c : text) {
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == QChar::ObjectReplacementCharacter)
            c = u' ';
    }
    return text;
}

std::string LowerCase(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toLower().toStdString();
}

void WriteToStandardError(std::string_view line)
{
    std::cerr << line << std::flush;
}

}  // namespace

QString ApplicationTitle(const QString& filePath)
{
    return QString::fromStdString(textcipher::ApplicationTitle(filePath.toStdString(), "/", LowerCase));
}

TApplication::TApplication(const char* programName)
    : argv_{const_cast<char*>(programName != nullptr ? programName : "textcipher"), nullptr},
      platformStart_(ApplicationTitle(QString::fromLocal8Bit(argv_[0]))),
      qt_(argc_, argv_),
      title_(ApplicationTitle(QCoreApplication::applicationFilePath()))
{
    platformStart_.Done();
    // The window title stays exactly the form's: no display name is set,
    // which Qt would append to it. The title travels as the window class, and
    // the desktop file name lets desktops find the icon.
    QCoreApplication::setApplicationName(title_);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.textcipher.TextCipher"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON.png")));
}

TApplication::~TApplication() = default;

bool TApplication::Initialize()
{
    return CharsetAtStart(charset_, title_.toStdString(), *this, WriteToStandardError);
}

bool TApplication::AskKeyText()
{
    return !AskKey() || qt::AskKeyText(keyText_);
}

int TApplication::Run()
{
    if (mainForm_)
        mainForm_->show();
    return QApplication::exec();
}

void TApplication::ShowException(std::string_view message)
{
    // A click can come while no window of ours is active (a script,
    // assistive software); the box then belongs to the main form, which gets
    // the focus back afterwards.
    QPointer<QWidget> active = QApplication::activeWindow();
    if (!active)
        active = mainForm_.get();
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (!focus && active)
        focus = active->focusWidget();
    QMessageBox box(QMessageBox::Critical, title_, AsAFieldShowsIt(FromUtf8(FailureText(message, charset_))),
                    QMessageBox::Ok, active);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (active)
        active->activateWindow();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace textcipher::qt
