#include "qt/TApplication.h"

#include "platform/Exceptions.h"

#include <QIcon>
#include <QMessageBox>
#include <QPointer>

#include <iostream>

namespace textcipher {

namespace {

QString Decode(std::string_view bytes, const TCharset& charset)
{
    const std::string utf8 = charset.ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

QString ApplicationTitle(const QString& filePath)
{
    QString name = filePath.mid(filePath.lastIndexOf(u'/') + 1);
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    const qsizetype first = name.front().isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(first) + name.mid(first).toLower();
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
    try {
        charset_ = CharsetSetting();
        return true;
    } catch (const ECharsetError& error) {
        std::cerr << title_.toStdString() << ": " << error.Message() << '\n';
        ShowException(error.Message());
        return false;
    }
}

int TApplication::Run()
{
    if (mainForm_)
        mainForm_->show();
    QApplication::exec();
    return 0;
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
    QMessageBox box(QMessageBox::Critical, title_, Decode(platform::MessageWithPeriod(message), charset_),
                    QMessageBox::Ok, active);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (active)
        active->activateWindow();
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
}

}  // namespace textcipher
