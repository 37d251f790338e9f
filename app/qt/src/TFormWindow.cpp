#include "qt/TFormWindow.h"

#include "form/ControlLookup.h"
#include "form/Layout.h"
#include "qt/TEdit.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include <vector>

namespace textcipher::qt {

namespace {

QString FromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect ToQRect(const TRect& r)
{
    return {r.left, r.top, r.width, r.height};
}

TRect FromQRect(const QRect& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

QColor SystemColor(TSystemColor color)
{
    const QPalette system = QGuiApplication::palette();
    return color == TSystemColor::BtnFace ? system.color(QPalette::Button) : system.color(QPalette::WindowText);
}

QFont DesignedFont(const TFontDescription& designed)
{
    QFont font(FromView(designed.name));
    // Where the system lacks the named font, its sans serif stands in.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(-designed.height);
    font.setBold((designed.style & FontBold) != 0);
    font.setItalic((designed.style & FontItalic) != 0);
    font.setUnderline((designed.style & FontUnderline) != 0);
    font.setStrikeOut((designed.style & FontStrikeOut) != 0);
    return font;
}

}  // namespace

TFormWindow::TFormWindow(const TFormDescription& description, const TCharset& charset) : description_(description)
{
    setObjectName(FromView(description.name));
    setWindowTitle(FromView(description.caption));
    setFont(DesignedFont(description.font));
    // The font's colour is the fields' text; buttons keep the system's.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, SystemColor(description.color));
    colours.setColor(QPalette::WindowText, SystemColor(description.font.color));
    colours.setColor(QPalette::Text, SystemColor(description.font.color));
    setPalette(colours);
    setAutoFillBackground(true);
    const int textHeight = TextHeight();
    const auto scaled = [&](const TRect& r) { return ToQRect(ScaledRect(r, textHeight, description.textHeight)); };

    const std::vector<const TControlDescription*> inTabOrder = InTabOrder(description);
    QWidget* previous = nullptr;
    for (const TControlDescription* control : inTabOrder) {
        QWidget* widget = nullptr;
        if (control->controlClass == TControlClass::TEdit) {
            auto* edit = new TEdit(charset, this);
            edit->setText(FromView(control->text));
            widget = edit;
        } else {
            auto* button = new TButton(FromView(control->text), this);
            // Enter on a focused button presses it, as on the designed platform.
            button->setAutoDefault(true);
            widget = button;
        }
        widget->setObjectName(FromView(control->name));
        widget->setAccessibleName(FromView(control->accessibleName));
        widget->setGeometry(scaled(control->bounds));
        if (previous != nullptr)
            setTabOrder(previous, widget);
        previous = widget;
        controls_.push_back(widget);
    }

    resize(scaled(DesignedClientRect(description)).size());
    const QRect outer = scaled(description.bounds);
    const QScreen* screen = QGuiApplication::screenAt(outer.topLeft());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const TPoint place = PlaceInside(FromQRect(outer), FromQRect(screen->availableGeometry()));
        move(place.x, place.y);
    } else {
        move(outer.topLeft());
    }

    FocusFirstControl(description, *this);
}

int TFormWindow::TextHeight() const
{
    return QFontMetrics(font()).height();
}

TField& TFormWindow::Field(std::string_view name)
{
    return *static_cast<TEdit*>(controls_[ControlIndex(description_, name, TLookup::Field)]);
}

void TFormWindow::BindClick(std::string_view button, std::function<void(TObject& sender)> handler)
{
    auto* found = static_cast<TButton*>(controls_[ControlIndex(description_, button, TLookup::Button)]);
    connect(found, &QPushButton::clicked, this, [found, handler = std::move(handler)] { handler(*found); });
}

void TFormWindow::Focus(std::string_view control)
{
    controls_[ControlIndex(description_, control, TLookup::Control)]->setFocus(Qt::OtherFocusReason);
}

}  // namespace textcipher::qt
