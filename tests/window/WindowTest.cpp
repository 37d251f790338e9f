#include "window/TForm1.h"

#include "MessageBoxes.h"

#include "form/EventBinding.h"
#include "form/Layout.h"
#include "qt/TApplication.h"
#include "qt/TEdit.h"
#include "text/TextRoutines.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

using textcipher::qt::TApplication;
using textcipher::TForm1;

namespace {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The window's designed geometry, in pixels at a text height of 13.
struct DesignedControl {
    const char* name;
    QRect geometry;
};
const DesignedControl DesignedControls[] = {
    {"Edit1", {72, 24, 121, 21}},   {"Edit2", {72, 64, 121, 21}},   {"Edit3", {72, 104, 121, 21}},
    {"encrypt", {216, 40, 75, 25}}, {"decrypt", {216, 88, 75, 25}},
};

// A form with one field and buttons whose handlers throw, described, built,
// bound and dispatched like the real window.
// clang-format off
constexpr textcipher::TControlDescription ThrowingControls[] = {
    {"field",       textcipher::TControlClass::TEdit,   {8, 8, 100, 21},  0, "before",      {},                 {}},
    {"aesError",    textcipher::TControlClass::TButton, {8, 40, 75, 25},  1, "aesError",    "aesErrorClick",    {}},
    {"outOfMemory", textcipher::TControlClass::TButton, {8, 70, 75, 25},  2, "outOfMemory", "outOfMemoryClick", {}},
    {"standard",    textcipher::TControlClass::TButton, {8, 100, 75, 25}, 3, "standard",    "standardClick",    {}},
    {"other",       textcipher::TControlClass::TButton, {8, 130, 75, 25}, 4, "other",       "otherClick",       {}},
    {"message",     textcipher::TControlClass::TButton, {8, 160, 75, 25}, 5, "message",     "messageClick",     {}},
    {"works",       textcipher::TControlClass::TButton, {8, 190, 75, 25}, 6, "works",       "worksClick",       {}},
};
// clang-format on

class ThrowingForm final {
public:
    static constexpr textcipher::TFormDescription Description = {
        "Throwing",
        "ThrowingForm",
        {100, 100, 200, 260},
        "Throwing",
        textcipher::TSystemColor::BtnFace,
        {"MS Sans Serif", -11, textcipher::DefaultCharset, textcipher::TSystemColor::WindowText, 0},
        96,
        13,
        ThrowingControls};

    ThrowingForm(textcipher::TFormHost& host, textcipher::TFormApplication& application) : field(host.Field("field"))
    {
        textcipher::BindEvents<ThrowingForm>(*this, Description, Handlers, host, application);
    }

    // Each failing handler would write its field after the call that throws.
    void aesErrorClick(textcipher::TObject&)
    {
        field.SetUtf8Text(Fail(AESCipher::EAESError("Invalid buffer size for decryption")));
    }
    void outOfMemoryClick(textcipher::TObject&) { field.SetUtf8Text(Fail(std::bad_alloc())); }
    void standardClick(textcipher::TObject&) { field.SetUtf8Text(Fail(std::runtime_error("something broke"))); }
    void otherClick(textcipher::TObject&) { field.SetUtf8Text(Fail(42)); }
    void messageClick(textcipher::TObject&) { field.SetUtf8Text(Fail(platform::Exception(message))); }
    void worksClick(textcipher::TObject& sender) { field.SetUtf8Text(sender.Name()); }

    textcipher::TField& field;
    std::string message;

private:
    template <class E>
    static std::string Fail(const E& error)
    {
        throw error;
    }

    static constexpr textcipher::TEventHandler<ThrowingForm> Handlers[] = {
        {"aesErrorClick", &ThrowingForm::aesErrorClick}, {"outOfMemoryClick", &ThrowingForm::outOfMemoryClick},
        {"standardClick", &ThrowingForm::standardClick}, {"otherClick", &ThrowingForm::otherClick},
        {"messageClick", &ThrowingForm::messageClick},   {"worksClick", &ThrowingForm::worksClick},
    };
};

// A form whose description sets every font style and swaps the two system
// colours, so that a host reading neither is seen.
constexpr textcipher::TControlDescription StyledControls[] = {
    {"field", textcipher::TControlClass::TEdit, {8, 8, 100, 21}, 0, "styled", {}, {}},
};

class StyledForm final {
public:
    static constexpr textcipher::TFormDescription Description = {
        "Styled",
        "StyledForm",
        {100, 100, 200, 100},
        "Styled",
        textcipher::TSystemColor::WindowText,
        {"DejaVu Serif", -15, textcipher::DefaultCharset, textcipher::TSystemColor::BtnFace,
         textcipher::FontBold | textcipher::FontItalic | textcipher::FontUnderline | textcipher::FontStrikeOut},
        96,
        13,
        StyledControls};

    StyledForm(textcipher::TFormHost&, textcipher::TFormApplication&) {}
};

using Form1Window = textcipher::qt::TQtForm<TForm1>;
using ThrowingWindow = textcipher::qt::TQtForm<ThrowingForm>;

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

public:
    explicit WindowTest(TApplication& application) : application_(application) {}

private:
    TApplication& application_;
    std::unique_ptr<Form1Window> form_;

    QLineEdit* Field(const char* name) { return form_->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QPushButton* Button(const char* name) { return form_->findChild<QPushButton*>(QString::fromLatin1(name)); }

    void Click(const char* button) { QTest::mouseClick(Button(button), Qt::LeftButton); }

    QString ClickOnThrowingForm(ThrowingWindow& form, const QString& button)
    {
        form.show();
        if (!QTest::qWaitForWindowActive(&form))
            return QStringLiteral("the form did not become active");
        return OneErrorBox(
            WithMessageBoxes([&] { QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton); }));
    }

    // The text of the one box, when it is the error presentation.
    QString OneErrorBox(const QList<SeenBox>& boxes)
    {
        if (boxes.size() != 1)
            return QStringLiteral("%1 message boxes").arg(boxes.size());
        const SeenBox& box = boxes.front();
        if (box.title != application_.Title() || box.icon != QMessageBox::Critical || box.buttons != QMessageBox::Ok ||
            box.modality != Qt::ApplicationModal)
            return QStringLiteral("a box that is not the error presentation: ") + box.title;
        return box.text;
    }

    // Puts text into edit the way named: typed a character a key event (or a
    // UTF-16 unit a key event, as some input stacks deliver it), pasted, dropped, committed
    // by an input method, or set through the seam.
    void Enter(textcipher::qt::TEdit* edit, const QString& way, const QString& text)
    {
        edit->setFocus();
        if (way.startsWith(QLatin1String("typed"))) {
            const bool units = way != QLatin1String("typed");
            for (qsizetype i = 0; i < text.size();) {
                const qsizetype length = !units && text.at(i).isHighSurrogate() ? 2 : 1;
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, length));
                QApplication::sendEvent(edit, &press);
                i += length;
            }
        } else if (way == QLatin1String("Ctrl+V")) {
            QApplication::clipboard()->setText(text);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (way == QLatin1String("drop")) {
            QMimeData data;
            data.setText(text);
            QDropEvent drop(QPointF(2, edit->height() / 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            static_cast<QObject*>(edit)->event(&drop);
            QVERIFY(drop.isAccepted());
        } else if (way == QLatin1String("input method")) {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(edit, &commit);
        } else {
            edit->SetUtf8Text(text.toStdString());
        }
    }

    void NewForm()
    {
        form_ = std::make_unique<Form1Window>(application_);
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }

    // After a failure both commands must work again.
    void ExpectButtonsWork()
    {
        Field("Edit1")->setText(QStringLiteral("still here"));
        Click("encrypt");
        Click("decrypt");
        QCOMPARE(Field("Edit3")->text(), QStringLiteral("still here"));
    }

private slots:
    void init() { NewForm(); }
    void cleanup() { form_.reset(); }

    void initialState()
    {
        QCOMPARE(form_->windowTitle(), QStringLiteral("Form1"));
        QCOMPARE(Field("Edit1")->text(), QStringLiteral("Edit1"));
        QCOMPARE(Field("Edit2")->text(), QStringLiteral("Edit2"));
        QCOMPARE(Field("Edit3")->text(), QStringLiteral("Edit3"));
        QCOMPARE(QApplication::focusWidget(), Field("Edit1"));
        QCOMPARE(Field("Edit1")->selectedText(), QStringLiteral("Edit1"));
        QCOMPARE(Button("encrypt")->text(), QStringLiteral("encrypt"));
        QCOMPARE(Button("decrypt")->text(), QStringLiteral("decrypt"));
        // Exactly five controls, each with its own name for screen readers.
        QCOMPARE(form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 5);
        QStringList accessibleNames;
        for (const auto& control : DesignedControls)
            accessibleNames << form_->findChild<QWidget*>(QString::fromLatin1(control.name))->accessibleName();
        accessibleNames.removeDuplicates();
        accessibleNames.removeAll(QString());
        QCOMPARE(accessibleNames.size(), 5);
    }

    // The description's font and colours: Form1's, and one that sets all
    // the others.
    void designedFontAndColours()
    {
        const QPalette system = QGuiApplication::palette();
        QCOMPARE(form_->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(form_->font().pixelSize(), 11);
        QVERIFY(!form_->font().bold() && !form_->font().italic() && !form_->font().underline() &&
                !form_->font().strikeOut());
        QCOMPARE(form_->palette().color(QPalette::Window), system.color(QPalette::Button));
        QCOMPARE(Field("Edit1")->palette().color(QPalette::Text), system.color(QPalette::WindowText));
        QVERIFY(form_->autoFillBackground());

        textcipher::qt::TQtForm<StyledForm> styled(application_);
        const QFont font = styled.font();
        QCOMPARE(font.family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(font.pixelSize(), 15);
        QVERIFY(font.bold() && font.italic() && font.underline() && font.strikeOut());
        QCOMPARE(styled.palette().color(QPalette::Window), system.color(QPalette::WindowText));
        QCOMPARE(styled.findChild<QLineEdit*>(QStringLiteral("field"))->palette().color(QPalette::Text),
                 system.color(QPalette::Button));
    }

    void typingReplacesTheSelectedText()
    {
        QTest::keyClicks(Field("Edit1"), QStringLiteral("typed"));
        QCOMPARE(Field("Edit1")->text(), QStringLiteral("typed"));
    }

    void geometryScalesWithTheFont()
    {
        const double s = static_cast<double>(QFontMetrics(form_->font()).height()) / TForm1::Description.textHeight;
        QCOMPARE(form_->font().pixelSize(), 11);
        const auto scaled = [s](int v) { return static_cast<int>(std::lround(v * s)); };
        for (const auto& control : DesignedControls) {
            const QRect& g = control.geometry;
            QCOMPARE(form_->findChild<QWidget*>(QString::fromLatin1(control.name))->geometry(),
                     QRect(scaled(g.x()), scaled(g.y()), scaled(g.width()), scaled(g.height())));
        }
        QCOMPARE(form_->size(), QSize(scaled(487), scaled(296)));

        // Resizing moves and grows nothing.
        form_->resize(900, 700);
        QTRY_COMPARE(form_->size(), QSize(900, 700));
        QCOMPARE(Field("Edit3")->geometry(), QRect(scaled(72), scaled(104), scaled(121), scaled(21)));
        QCOMPARE(Button("decrypt")->geometry(), QRect(scaled(216), scaled(88), scaled(75), scaled(25)));
    }

    // On its screen the window keeps its designed place when it fits there;
    // otherwise PlaceInside (its rule is tested on its own) brings the designed
    // outer rectangle into the available area. ctest runs this suite again at
    // QT_SCALE_FACTOR=2, where it does not fit.
    void placedOnTheScreen()
    {
        const double s = static_cast<double>(QFontMetrics(form_->font()).height()) / TForm1::Description.textHeight;
        const auto scaled = [s](int v) { return static_cast<int>(std::lround(v * s)); };
        const QRect designed(scaled(192), scaled(114), scaled(495), scaled(323));
        const QRect available = form_->screen()->availableGeometry();
        if (qEnvironmentVariableIntValue("QT_SCALE_FACTOR") == 2)
            QVERIFY(!available.contains(designed));
        if (available.contains(designed))
            QCOMPARE(form_->pos(), designed.topLeft());
        else {
            const textcipher::TPoint placed =
                textcipher::PlaceInside({designed.x(), designed.y(), designed.width(), designed.height()},
                                        {available.x(), available.y(), available.width(), available.height()});
            QCOMPARE(form_->pos(), QPoint(placed.x, placed.y));
        }
    }

    void encryptAtStart()
    {
        Click("encrypt");
        const QString hex = Field("Edit2")->text();
        QCOMPARE(hex.size(), 40);
        QVERIFY(hex.startsWith(QStringLiteral("05000000")));
        QCOMPARE(hex.toStdString(), textcipher::EncryptTextToHex("Edit1", "731"));
        QCOMPARE(Field("Edit1")->text(), QStringLiteral("Edit1"));
        QCOMPARE(Field("Edit3")->text(), QStringLiteral("Edit3"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QStringLiteral("Hello, world");
        QTest::newRow("accent") << Utf8("caf\u00e9");
        QTest::newRow("CJK") << Utf8("\u6f22\u5b57");
        QTest::newRow("20,000 characters") << QString(20000, u'x');
        QTest::newRow("exactly 16 bytes") << QStringLiteral("0123456789abcdef");
    }

    void roundTrip()
    {
        QFETCH(QString, text);
        Field("Edit1")->setText(text);
        Click("encrypt");
        const qsizetype bytes = text.toUtf8().size();
        QCOMPARE(Field("Edit2")->text().size(), 8 + 32 * ((bytes + 15) / 16));
        Click("decrypt");
        QCOMPARE(Field("Edit3")->text(), text);
        QCOMPARE(Field("Edit1")->text(), text);
    }

    void keyboard()
    {
        // Enter in a field presses nothing.
        Field("Edit1")->setFocus();
        QTest::keyClick(Field("Edit1"), Qt::Key_Return);
        QCOMPARE(Field("Edit2")->text(), QStringLiteral("Edit2"));

        // Tab enters a field with its text selected; a mouse click does not
        // select it.
        QTest::keyClick(Field("Edit1"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Field("Edit2"));
        QCOMPARE(Field("Edit2")->selectedText(), QStringLiteral("Edit2"));
        QTest::mouseClick(Field("Edit3"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), Field("Edit3"));
        QVERIFY(!Field("Edit3")->hasSelectedText());

        // A part selected and kept while the focus was away gives way to the
        // whole text when the field is entered by Tab again.
        Field("Edit2")->setFocus();
        Field("Edit2")->setSelection(1, 2);
        QTest::keyClick(Field("Edit2"), Qt::Key_Tab);
        QCOMPARE(Field("Edit2")->selectedText(), QStringLiteral("di"));
        QTest::keyClick(Field("Edit3"), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), Field("Edit2"));
        QCOMPARE(Field("Edit2")->selectedText(), QStringLiteral("Edit2"));

        // A focused button is pressed by Space and by Enter.
        Button("encrypt")->setFocus();
        QTest::keyClick(Button("encrypt"), Qt::Key_Space);
        QCOMPARE(Field("Edit2")->text().toStdString(), textcipher::EncryptTextToHex("Edit1", "731"));
        Button("decrypt")->setFocus();
        QTest::keyClick(Button("decrypt"), Qt::Key_Return);
        QCOMPARE(Field("Edit3")->text(), QStringLiteral("Edit1"));
    }

    // A pasted or dropped text enters a field only up to its first line
    // break, so a ciphertext text copied from a terminal decrypts.
    void pastedLineBreaks_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("decrypted");  // Edit3 after decrypt, when the field holds a ciphertext text
        const QString hex = QString::fromStdString(textcipher::EncryptTextToHex("pasted", "731"));
        for (const char* way : {"Ctrl+V", "Shift+Insert", "context menu", "drop"}) {
            const auto row = [&](const char* name, const QString& pasted, const QString& taken,
                                 const QString& decrypted = {}) {
                QTest::addRow("%s, %s", way, name) << QString::fromLatin1(way) << pasted << taken << decrypted;
            };
            row("LF", hex + QStringLiteral("\n"), hex, QStringLiteral("pasted"));
            row("CR", QStringLiteral("one\rtwo"), QStringLiteral("one"));
            row("CRLF", QStringLiteral("one\r\ntwo\r\n"), QStringLiteral("one"));
            row("no line break", QStringLiteral("one two"), QStringLiteral("one two"));
        }
    }

    void pastedLineBreaks()
    {
        QFETCH(QString, way);
        QFETCH(QString, pasted);
        QFETCH(QString, taken);
        QFETCH(QString, decrypted);
        QLineEdit* edit2 = Field("Edit2");
        edit2->clear();
        edit2->setFocus();
        if (way == QLatin1String("drop")) {
            QMimeData data;
            data.setText(pasted);
            QDropEvent drop(QPointF(2, edit2->height() / 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            // Straight to the field: the application delivers a drop only
            // during a drag of the platform's.
            static_cast<QObject*>(edit2)->event(&drop);
            QVERIFY(drop.isAccepted());
        } else {
            QApplication::clipboard()->setText(pasted);
            if (way == QLatin1String("Ctrl+V")) {
                QTest::keyClick(edit2, Qt::Key_V, Qt::ControlModifier);
            } else if (way == QLatin1String("Shift+Insert")) {
                QTest::keyClick(edit2, Qt::Key_Insert, Qt::ShiftModifier);
            } else {
                QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2), edit2->mapToGlobal(QPoint(2, 2)));
                QApplication::sendEvent(edit2, &menuEvent);
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu != nullptr);
                const auto actions = menu->actions();
                const auto paste = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
                    return action->text().startsWith(QLatin1String("&Paste"));
                });
                QVERIFY(paste != actions.end());
                (*paste)->trigger();
                menu->close();
            }
        }
        QCOMPARE(edit2->text(), taken);
        if (!decrypted.isEmpty()) {
            Click("decrypt");
            QCOMPARE(Field("Edit3")->text(), decrypted);
        }
    }

    // The blanks a copy brings around a ciphertext text are passed over, as
    // the command line and the page pass over them; inside, one still fails.
    void decryptPassesOverBlanks_data()
    {
        QTest::addColumn<QString>("ciphertext");
        QTest::addColumn<QString>("message");  // none where it decrypts to "pasted"
        const QString hex = QString::fromStdString(textcipher::EncryptTextToHex("pasted", "731"));
        QTest::newRow("spaces and a tab") << QStringLiteral("  ") + hex + QStringLiteral("\t") << QString();
        QTest::newRow("a chat's no-break space") << hex + QStringLiteral("\u00a0") << QString();
        QTest::newRow("a CR left by a set text") << hex + QStringLiteral("\r") << QString();
        QTest::newRow("a byte-order mark, an ideographic space")
            << QStringLiteral("\ufeff") + hex + QStringLiteral("\u3000\u2028") << QString();
        QTest::newRow("inside") << hex.left(8) + QStringLiteral("\u00a0") + hex.mid(8)
                                << Utf8("'0x\u00a0' is not a valid integer value.");
    }

    void decryptPassesOverBlanks()
    {
        QFETCH(QString, ciphertext);
        QFETCH(QString, message);
        Field("Edit2")->setText(ciphertext);
        Field("Edit3")->setText(QStringLiteral("Edit3"));
        const QList<SeenBox> boxes = WithMessageBoxes([&] { Click("decrypt"); });
        if (message.isEmpty()) {
            QCOMPARE(boxes.size(), 0);
            QCOMPARE(Field("Edit3")->text(), QStringLiteral("pasted"));
        } else {
            QCOMPARE(OneErrorBox(boxes), message);
        }
        QCOMPARE(Field("Edit2")->text(), ciphertext);
    }

    // A message that quotes a piece of the field shows its control
    // characters as the field shows them (a QLineEdit draws them as spaces,
    // a label would break the line at CR or LF).
    void failureShowsControlsAsTheField_data()
    {
        QTest::addColumn<QString>("ciphertext");
        QTest::newRow("ESC") << QStringLiteral("00\x1b[31m");
        QTest::newRow("CR") << QStringLiteral("00\r0");
        QTest::newRow("LF") << QStringLiteral("00\n0");
        QTest::newRow("a tab") << QStringLiteral("00\t0");
        QTest::newRow("BEL and DEL") << QStringLiteral("00\x07\x7f");
    }

    void failureShowsControlsAsTheField()
    {
        QFETCH(QString, ciphertext);
        QLineEdit* edit2 = Field("Edit2");
        edit2->setText(ciphertext);
        const QList<SeenBox> boxes = WithMessageBoxes([&] { Click("decrypt"); });
        const QString piece = edit2->displayText().mid(2, 2);
        QCOMPARE(OneErrorBox(boxes), QStringLiteral("'0x") + piece + QStringLiteral("' is not a valid integer value."));
    }

    // Pasted into the middle, the first line replaces the selection.
    void pasteReplacesTheSelection()
    {
        QLineEdit* edit1 = Field("Edit1");
        edit1->setFocus();
        edit1->setSelection(1, 3);
        QApplication::clipboard()->setText(QStringLiteral("XY\nZ"));
        QTest::keyClick(edit1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit1->text(), QStringLiteral("EXY1"));
        QTest::keyClick(edit1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit1->text(), QStringLiteral("Edit1"));
    }

    void decryptFailures_data()
    {
        QTest::addColumn<QString>("ciphertext");
        QTest::addColumn<QString>("message");
        QTest::newRow("at start") << QStringLiteral("Edit2") << QStringLiteral("'0xit' is not a valid integer value.");
        QTest::newRow("empty") << QString() << QStringLiteral("Stream read error.");
        QTest::newRow("6 digits") << QStringLiteral("050000") << QStringLiteral("Stream read error.");
        QTest::newRow("not whole blocks")
            << QStringLiteral("0500000012") << QStringLiteral("Invalid buffer size for decryption.");
        QTest::newRow("non-ASCII piece") << Utf8("00\u00e9") << Utf8("'0x\u00e9' is not a valid integer value.");
    }

    void decryptFailures()
    {
        QFETCH(QString, ciphertext);
        QFETCH(QString, message);
        Field("Edit2")->setText(ciphertext);
        const QList<SeenBox> boxes = WithMessageBoxes([&] { Click("decrypt"); });
        QCOMPARE(OneErrorBox(boxes), message);
        QCOMPARE(boxes.front().owner, form_.get());
        QCOMPARE(Field("Edit3")->text(), QStringLiteral("Edit3"));
        QCOMPARE(Field("Edit2")->text(), ciphertext);
        // Focus and active window come back to where they were.
        QTRY_COMPARE(QApplication::activeWindow(), form_.get());
        QCOMPARE(QApplication::focusWidget(), Button("decrypt"));
        ExpectButtonsWork();
    }

    // A click that comes while no window of the program is active, as from
    // a script or assistive software: the box belongs to the form, and the
    // form and its focus come back after it.
    void failureWhileNoWindowIsActive()
    {
        form_.reset();
        Form1Window& form = application_.CreateForm<TForm1>();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(QApplication::activeWindow() == nullptr);
        const QList<SeenBox> boxes =
            WithMessageBoxes([&] { form.findChild<QPushButton*>(QStringLiteral("decrypt"))->click(); });
        QCOMPARE(OneErrorBox(boxes), QStringLiteral("'0xit' is not a valid integer value."));
        QCOMPARE(boxes.front().owner, &form);
        QTRY_COMPARE(QApplication::activeWindow(), &form);
        QCOMPARE(QApplication::focusWidget(), form.findChild<QLineEdit*>(QStringLiteral("Edit1")));
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("Edit3"))->text(), QStringLiteral("Edit3"));
        form.hide();
    }

    void emptyText()
    {
        Field("Edit1")->clear();
        Click("encrypt");
        QCOMPARE(Field("Edit2")->text(), QStringLiteral("00000000"));
        Click("decrypt");
        QCOMPARE(Field("Edit3")->text(), QString());
    }

    // The second press gives the same bytes, so Edit2 is left as it is, with
    // its selection and cursor.
    void encryptTwiceLeavesEdit2Untouched()
    {
        Click("encrypt");
        QLineEdit* edit2 = Field("Edit2");
        edit2->setFocus();
        edit2->setSelection(10, -4);
        QSignalSpy changes(edit2, &QLineEdit::textChanged);
        Click("encrypt");
        QCOMPARE(changes.count(), 0);
        QCOMPARE(edit2->selectionStart(), 6);
        QCOMPARE(edit2->selectedText().size(), 4);
        QCOMPARE(edit2->cursorPosition(), 6);
    }

    // Decrypted bytes that are not valid UTF-8 show as U+FFFD, and the text
    // ends at the first zero byte.
    void decryptedBytesShownAsText()
    {
        Field("Edit2")->setText(QString::fromStdString(textcipher::EncryptTextToHex("\xFF ok", "731")));
        Click("decrypt");
        QCOMPARE(Field("Edit3")->text(), Utf8("\uFFFD ok"));
        Field("Edit2")->setText(QString::fromStdString(textcipher::EncryptTextToHex(std::string("ab\0cd", 5), "731")));
        Click("decrypt");
        QCOMPARE(Field("Edit3")->text(), QStringLiteral("ab"));
    }

    void keyTextSetting()
    {
        qputenv("TEXTCIPHER_KEY_TEXT", "another key");
        Click("encrypt");
        qunsetenv("TEXTCIPHER_KEY_TEXT");
        QCOMPARE(Field("Edit2")->text().toStdString(), textcipher::EncryptTextToHex("Edit1", "another key"));
        qputenv("TEXTCIPHER_KEY_TEXT", "");
        Click("encrypt");
        qunsetenv("TEXTCIPHER_KEY_TEXT");
        QCOMPARE(Field("Edit2")->text().toStdString(), textcipher::EncryptTextToHex("Edit1", ""));
    }

    // Under a code page a field holds only what the page carries, whichever
    // way a text enters it, so Edit3 shows exactly Edit1 after encrypt and
    // decrypt, and undo still walks back through what was entered.
    void codePage_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("bytes");
        const QString mixed =
            Utf8("\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 \U0001F600 caf\u00e9 \u6f22\u5b57");
        for (const char* way : {"typed", "typed in UTF-16 units", "Ctrl+V", "drop", "input method", "set"}) {
            const auto row = [&](const char* name, const QString& text, const QString& shown, const QByteArray& bytes) {
                QTest::addRow("%s, %s", way, name) << QString::fromLatin1(way) << text << shown << bytes;
            };
            row("in the code page", Utf8("Gr\u00fc\u00dfe \u20ac"), Utf8("Gr\u00fc\u00dfe \u20ac"),
                QByteArray("Gr\xFC\xDF"
                           "e \x80"));
            row("Greek, emoji, CJK", mixed, Utf8("???????? ? caf\u00e9 ??"), QByteArray("???????? ? caf\xE9 ??"));
            row("emoji alone", Utf8("a\U0001F600b"), QStringLiteral("a?b"), QByteArray("a?b"));
        }
        // A first half without its second, typed a unit a key event, is a
        // broken character of its own, as on Win32.
        const QChar high(0xD83D);
        const QChar low(0xDE00);
        const auto units = [](const char* name, const QString& text, const char* shown) {
            QTest::addRow("typed in UTF-16 units, %s", name)
                << QStringLiteral("typed in UTF-16 units") << text << QString::fromLatin1(shown) << QByteArray(shown);
        };
        units("a first half before a character", QStringLiteral("a") + high + QStringLiteral("b"), "a?b");
        units("a first half before a pair", QStringLiteral("a") + high + high + low + QStringLiteral("b"), "a??b");
    }

    void codePage()
    {
        QFETCH(QString, way);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QByteArray, bytes);
        qputenv("TEXTCIPHER_ENCODING", "windows-1252");
        QVERIFY(application_.Initialize());
        NewForm();
        auto* edit1 = qobject_cast<textcipher::qt::TEdit*>(Field("Edit1"));
        QVERIFY(edit1 != nullptr);
        edit1->setText(QString());
        Enter(edit1, way, text);
        const QString entered = edit1->text();
        Click("encrypt");
        Click("decrypt");
        qunsetenv("TEXTCIPHER_ENCODING");
        QVERIFY(application_.Initialize());
        QCOMPARE(entered, shown);
        QCOMPARE(Field("Edit2")->text().toStdString(), textcipher::EncryptTextToHex(bytes.toStdString(), "731"));
        QCOMPARE(Field("Edit3")->text(), shown);
        if (way == QLatin1String("set"))
            return;
        while (edit1->isUndoAvailable())
            edit1->undo();
        QCOMPARE(edit1->text(), QString());
        while (edit1->isRedoAvailable())
            edit1->redo();
        QCOMPARE(edit1->text(), shown);
    }

    void refusedCharset_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("unknown") << QByteArray("no-such-charset")
                                 << QStringLiteral("Unknown character set \"no-such-charset\" in TEXTCIPHER_ENCODING.");
        QTest::newRow("not ASCII-compatible")
            << QByteArray("UTF-16LE")
            << QStringLiteral(
                   "Character set \"UTF-16LE\" in TEXTCIPHER_ENCODING cannot carry ciphertext texts: it does "
                   "not hold the ASCII characters as the same single bytes.");
    }

    void refusedCharset()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        qputenv("TEXTCIPHER_ENCODING", name);
        bool initialized = true;
        const QString text = OneErrorBox(WithMessageBoxes([&] { initialized = application_.Initialize(); }));
        qunsetenv("TEXTCIPHER_ENCODING");
        QVERIFY(application_.Initialize());
        QVERIFY(!initialized);
        QCOMPARE(text, shown);
    }

    // What each kind of exception shows, and the period rule on the
    // messages of our own family (the "message" button throws the message
    // given).
    void exceptionsEndInTheMessageBox_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("shown");
        const auto row = [](const char* name, const char* button, const QByteArray& message, const QString& shown) {
            QTest::newRow(name) << QString::fromLatin1(button) << message << shown;
        };
        row("our family", "aesError", {}, QStringLiteral("Invalid buffer size for decryption."));
        row("out of memory", "outOfMemory", {}, QStringLiteral("Out of memory."));
        row("std::exception", "standard", {}, QStringLiteral("something broke."));
        row("anything else", "other", {}, QStringLiteral("Unknown exception."));
        row("empty", "message", QByteArray(), QString());
        row("period", "message", "Done.", QStringLiteral("Done."));
        row("exclamation", "message", "Stop!", QStringLiteral("Stop!"));
        row("parenthesis", "message", "(see above)", QStringLiteral("(see above)"));
        row("comma", "message", "a,", QStringLiteral("a,"));
        row("space", "message", "trailing ", QStringLiteral("trailing "));
        row("slash", "message", "a/", QStringLiteral("a/."));
        row("letter", "message", "Stream read error", QStringLiteral("Stream read error."));
        row("non-ASCII", "message", "caf\xC3\xA9", Utf8("caf\u00e9."));
    }

    // Thrown from a handler during a real click: shown once, the field kept,
    // the next click handled.
    void exceptionsEndInTheMessageBox()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, message);
        QFETCH(QString, shown);
        ThrowingWindow window(application_);
        window.form().message = message.toStdString();
        QCOMPARE(ClickOnThrowingForm(window, button), shown);
        QCOMPARE(window.form().field.Utf8Text(), "before");
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("works")), Qt::LeftButton);
        QCOMPARE(window.form().field.Utf8Text(), "works");
    }

    // The shared rule (tests/form) with "/" and Qt's case mapping.
    void titleRule_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("installed") << QStringLiteral("/usr/bin/textcipher") << QStringLiteral("textcipher");
        QTest::newRow("dot in a folder") << QStringLiteral("/home/a.b/Run") << QStringLiteral("Run");
        QTest::newRow("non-ASCII lowered") << Utf8("/x/\u00c4\u00d6\u00dc.x") << Utf8("\u00c4\u00f6\u00fc");
        QTest::newRow("Greek") << Utf8("/x/\u0391\u0392\u0393") << Utf8("\u0391\u03b2\u03b3");
    }

    void titleRule()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(textcipher::qt::ApplicationTitle(path), title);
    }

    // The larger icons for docks and menus are MAINICON drawn for their
    // size: wherever MAINICON has a pixel amid eight of its own colour, the
    // drawn icon has that colour (or is transparent) at the same place.
    void drawnIconsAreMainIcon()
    {
        const QImage icon =
            QImage(QStringLiteral(TEXTCIPHER_ICONS_DIR "/MAINICON.png")).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.size(), QSize(32, 32));
        const auto solid = [&icon](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = std::clamp(x + dx, 0, 31);
                    const int ny = std::clamp(y + dy, 0, 31);
                    if (icon.pixel(nx, ny) != icon.pixel(x, y)) {
                        return false;
                    }
                }
            }
            return true;
        };
        for (int size : {48, 64, 128, 256}) {
            const QImage drawn = QImage(QStringLiteral(TEXTCIPHER_DRAWN_ICONS_DIR "/MAINICON-%1.png").arg(size))
                                     .convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(drawn.size(), QSize(size, size));
            int compared = 0;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    if (!solid(x, y)) {
                        continue;
                    }
                    ++compared;
                    const QColor want = icon.pixelColor(x, y);
                    const QColor got = drawn.pixelColor((2 * x + 1) * size / 64, (2 * y + 1) * size / 64);
                    const bool same = want.alpha() == 0 ? got.alpha() < 56
                                                        : got.alpha() > 200 && std::abs(got.red() - want.red()) <= 48 &&
                                                              std::abs(got.green() - want.green()) <= 48 &&
                                                              std::abs(got.blue() - want.blue()) <= 48;
                    QVERIFY2(same, qPrintable(QStringLiteral("%1 px at MAINICON's (%2, %3): %4, not %5")
                                                  .arg(size)
                                                  .arg(x)
                                                  .arg(y)
                                                  .arg(got.name(QColor::HexArgb), want.name(QColor::HexArgb))));
                }
            }
            QVERIFY(compared > 0);
        }
    }

    void titleFromTheExecutable()
    {
        QCOMPARE(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), QStringLiteral("WindowTests"));
        QCOMPARE(application_.Title(), QStringLiteral("Windowtests"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Windowtests"));
        QVERIFY(!QApplication::windowIcon().isNull());
        QCOMPARE(QApplication::windowIcon().availableSizes().value(0), QSize(32, 32));
    }
};

int main(int, char* argv[])
{
    TApplication application(argv[0]);
    if (!application.Initialize())
        return 2;
    WindowTest test(application);
    return QTest::qExec(&test);
}

#include "WindowTest.moc"
