// The window's start, for its cold figure: the program's own start-up, the
// main form shown, and an end as soon as it has been painted once.
// bench/page-start times it from outside, a fresh process each time.

#include "window/TForm1.h"

#include "form/Application.h"
#include "qt/TApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace {

// Ends the loop once the form's first paint is done.
class TFirstPaint final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int, char* argv[])
{
    textcipher::qt::TApplication application(argv[0]);
    if (!application.Initialize())
        return textcipher::UnusableCharsetStatus;
    TFirstPaint firstPaint;
    application.CreateForm<textcipher::TForm1>().installEventFilter(&firstPaint);
    return application.Run();
}
