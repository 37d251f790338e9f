#include "framework/FormLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace textcipher {

namespace {

int Scaled(int value, double factor)
{
    return static_cast<int>(std::lround(value * factor));
}

}  // namespace

void ApplyDesignedLayout(QWidget& form)
{
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    form.setFont(font);

    const double factor = static_cast<double>(QFontMetrics(form.font()).height()) / DesignedTextHeight;
    for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = control->geometry();
        control->setGeometry(Scaled(g.x(), factor), Scaled(g.y(), factor), Scaled(g.width(), factor),
                             Scaled(g.height(), factor));
    }
    form.resize(Scaled(form.width(), factor), Scaled(form.height(), factor));

    const QRect outer(Scaled(form.property("Left").toInt(), factor), Scaled(form.property("Top").toInt(), factor),
                      Scaled(form.property("Width").toInt(), factor), Scaled(form.property("Height").toInt(), factor));
    const QScreen* screen = QGuiApplication::screenAt(outer.topLeft());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    form.move(screen != nullptr ? PlaceInside(outer, screen->availableGeometry()) : outer.topLeft());
}

QPoint PlaceInside(const QRect& window, const QRect& available)
{
    const auto axis = [](int start, int length, int first, int room) {
        return std::max(first, std::min(start, first + room - length));
    };
    return {axis(window.x(), window.width(), available.x(), available.width()),
            axis(window.y(), window.height(), available.y(), available.height())};
}

}  // namespace textcipher
