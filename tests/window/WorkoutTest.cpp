// The real window through a few thousand seeded random actions: typing and
// pasting texts (non-ASCII, control characters, lines up to 1 MB), hex
// garbage and cut-off ciphertext texts in Edit2, clicks on both buttons.
// After every action: the command's input field is unchanged, its output
// field changed only on success and then to exactly the right text, every
// failure showed exactly one message box with a documented message, and
// both buttons are still usable. At the end, closing the window ends the
// message loop.

#include "window/TForm1.h"

#include "MessageBoxes.h"

#include "form/Form.h"
#include "platform/Exceptions.h"
#include "qt/TApplication.h"
#include "qt/TEdit.h"
#include "settings/KeyText.h"
#include "text/Blanks.h"
#include "text/TextRoutines.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <random>

using textcipher::qt::TApplication;
using textcipher::TForm1;

namespace {

std::uint64_t Seed()
{
    const QByteArray text = qgetenv("TEXTCIPHER_TEST_SEED");
    return text.isEmpty() ? 20261216 : std::strtoull(text.constData(), nullptr, 0);
}

int Steps()
{
    const QByteArray text = qgetenv("TEXTCIPHER_WORKOUT_STEPS");
    return text.isEmpty() ? 3000 : text.toInt();
}

const QStringList Messages = {
    QStringLiteral("Stream read error."),
    QStringLiteral("Invalid buffer size for decryption."),
};

}  // namespace

class WorkoutTest : public QObject {
    Q_OBJECT

public:
    explicit WorkoutTest(TApplication& application) : application_(application), generator_(Seed()) {}

private:
    TApplication& application_;
    std::mt19937_64 generator_;
    std::unique_ptr<textcipher::qt::TQtForm<TForm1>> form_;
    int commands_ = 0;
    int failures_ = 0;

    textcipher::qt::TEdit* Field(const char* name)
    {
        return form_->findChild<textcipher::qt::TEdit*>(QString::fromLatin1(name));
    }
    QPushButton* Button(const char* name) { return form_->findChild<QPushButton*>(QString::fromLatin1(name)); }

    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(generator_() % n); }

    // Pasted texts take any character; typed ones only what QTest can type
    // as keys (ASCII), with no control characters.
    QString RandomText(std::size_t length, bool pasted)
    {
        static const QString typed = QString::fromUtf8("abcXYZ019 .,;!?'\"()$+-x");
        static const QString any = typed + QString::fromUtf8("\u00e9\u00fc\u00df\u20ac\u6f22\u5b57\U0001F600");
        const QString& pool = pasted ? any : typed;
        QString text;
        text.reserve(static_cast<qsizetype>(length));
        while (static_cast<std::size_t>(text.size()) < length) {
            if (pasted && Below(10) == 0)
                text.append(QChar(static_cast<char16_t>(Below(32))));
            else
                text.append(pool.mid(static_cast<qsizetype>(Below(static_cast<std::size_t>(pool.size()))), 1));
        }
        if (text.size() > 0 && text.back().isHighSurrogate())
            text.chop(1);
        return text;
    }

    // Mostly digits, now and then a character that is not one.
    QString RandomHex(std::size_t length, bool pasted)
    {
        static const QString digits = QStringLiteral("0123456789ABCDEFabcdef");
        const char16_t* bad = pasted ? u"G x-$\u00e9" : u"G x-$z";
        QString text;
        for (std::size_t i = 0; i < length; ++i)
            text.append(Below(50) == 0 ? QChar(bad[Below(6)]) : digits[static_cast<qsizetype>(Below(22))]);
        return text;
    }

    void Paste(QLineEdit* field, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }

    void Type(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    // Runs a command the way a user does and checks what it left behind.
    void Command(bool encrypt)
    {
        textcipher::qt::TEdit* input = Field(encrypt ? "Edit1" : "Edit2");
        QLineEdit* output = Field(encrypt ? "Edit2" : "Edit3");
        QLineEdit* other = Field(encrypt ? "Edit3" : "Edit1");
        const QString inputBefore = input->text();
        const QString outputBefore = output->text();
        const QString otherBefore = other->text();

        // What the command must give, worked out beforehand.
        const textcipher::TCharset& charset = application_.Charset();
        std::string expected;
        QString failure;
        try {
            // A ciphertext text is read without the blanks around it.
            const std::string in = encrypt ? textcipher::ReadFieldText(*input, charset)
                                           : charset.FromUtf8(textcipher::WithoutBlanksAround(input->Utf8Text()));
            const std::string key = textcipher::KeyText(charset);
            expected = encrypt ? textcipher::EncryptTextToHex(in, key) : textcipher::DecryptHexToText(in, key);
        } catch (...) {
            failure =
                QString::fromUtf8(charset.ToUtf8(platform::MessageWithPeriod(platform::CurrentExceptionMessage())));
        }

        ++commands_;
        failures_ += failure.isEmpty() ? 0 : 1;
        const bool byKeyboard = Below(4) == 0;
        QPushButton* button = Button(encrypt ? "encrypt" : "decrypt");
        const QList<SeenBox> boxes = WithMessageBoxes([&] {
            if (byKeyboard) {
                button->setFocus();
                QTest::keyClick(button, Qt::Key_Space);
            } else {
                QTest::mouseClick(button, Qt::LeftButton);
            }
        });

        QCOMPARE(input->text(), inputBefore);
        QCOMPARE(other->text(), otherBefore);
        if (failure.isEmpty()) {
            QCOMPARE(boxes.size(), 0);
            // A result equal to the old text leaves the field as it was;
            // otherwise it shows the bytes up to the first zero, decoded.
            const std::string shown = textcipher::ShownText(expected, charset);
            const bool same = charset.FromUtf8(outputBefore.toStdString()) == expected;
            QCOMPARE(output->text(), same ? outputBefore : QString::fromStdString(shown));
        } else {
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes.front().title, application_.Title());
            QCOMPARE(boxes.front().icon, QMessageBox::Critical);
            QVERIFY2(Messages.contains(boxes.front().text) ||
                         (boxes.front().text.startsWith(QStringLiteral("'0x")) &&
                          boxes.front().text.endsWith(QStringLiteral("' is not a valid integer value."))),
                     qPrintable(boxes.front().text));
            QCOMPARE(boxes.front().text, failure);
            QCOMPARE(output->text(), outputBefore);
        }
        QVERIFY(Button("encrypt")->isEnabled() && Button("encrypt")->isVisible());
        QVERIFY(Button("decrypt")->isEnabled() && Button("decrypt")->isVisible());
    }

    // A field edit: no box, and the other fields as they were.
    void Edit(QLineEdit* field, const std::function<void()>& action)
    {
        QStringList before;
        for (const char* name : {"Edit1", "Edit2", "Edit3"})
            before << Field(name)->text();
        const QList<SeenBox> boxes = WithMessageBoxes(action);
        QCOMPARE(boxes.size(), 0);
        int i = 0;
        for (const char* name : {"Edit1", "Edit2", "Edit3"}) {
            if (Field(name) != field)
                QCOMPARE(Field(name)->text(), before[i]);
            ++i;
        }
    }

private slots:
    void randomActions()
    {
        qInfo("seed %llu, %d steps (TEXTCIPHER_TEST_SEED, TEXTCIPHER_WORKOUT_STEPS)",
              static_cast<unsigned long long>(Seed()), Steps());
        form_ = std::make_unique<textcipher::qt::TQtForm<TForm1>>(application_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        for (int step = 0; step < Steps(); ++step) {
            const std::size_t kind = Below(100);
            if (step % 1000 == 999) {
                // A line of 1 MB, through both commands.
                Edit(Field("Edit1"), [&] { Paste(Field("Edit1"), RandomText(1 << 20, true)); });
                Command(true);
                Command(false);
            } else if (kind < 15) {
                Edit(Field("Edit1"), [&] { Type(Field("Edit1"), RandomText(Below(20), false)); });
            } else if (kind < 25) {
                Edit(Field("Edit1"), [&] { Paste(Field("Edit1"), RandomText(Below(3000), true)); });
            } else if (kind < 35) {
                Edit(Field("Edit2"), [&] { Paste(Field("Edit2"), RandomHex(Below(120), true)); });
            } else if (kind < 45) {
                // A ciphertext text of the current Edit1, cut off somewhere.
                const QString hex = QString::fromStdString(textcipher::EncryptTextToHex(
                    textcipher::ReadFieldText(*Field("Edit1"), application_.Charset()), "731"));
                const auto cut = static_cast<qsizetype>(Below(static_cast<std::size_t>(hex.size()) + 1));
                Edit(Field("Edit2"), [&] { Paste(Field("Edit2"), hex.left(cut)); });
            } else if (kind < 50) {
                Edit(Field("Edit2"), [&] { Type(Field("Edit2"), RandomHex(Below(12), false)); });
            } else if (kind < 75) {
                Command(true);
            } else {
                Command(false);
            }
            if (QTest::currentTestFailed()) {
                qWarning("failed at step %d", step);
                return;
            }
        }
        qInfo("%d commands, %d of them failures shown in a message box", commands_, failures_);
        QVERIFY(failures_ > 0 && failures_ < commands_);
    }

    void closingTheWindowEndsTheLoop()
    {
        form_.reset();
        application_.CreateForm<TForm1>();
        QTimer::singleShot(0, [] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible())
                    window->close();
        });
        QCOMPARE(application_.Run(), 0);
    }

    // Run hands on the loop's own exit code, which main returns.
    void runEndsWithTheLoopsExitCode()
    {
        application_.CreateForm<TForm1>();
        QTimer::singleShot(0, [] { QCoreApplication::exit(5); });
        QCOMPARE(application_.Run(), 5);
    }
};

int main(int, char* argv[])
{
    TApplication application(argv[0]);
    if (!application.Initialize())
        return 2;
    WorkoutTest test(application);
    return QTest::qExec(&test);
}

#include "WorkoutTest.moc"
