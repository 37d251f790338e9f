#include "framework/FormLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QVariant>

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
    form.move(Scaled(form.property("Left").toInt(), factor), Scaled(form.property("Top").toInt(), factor));
}

}  // namespace textcipher
