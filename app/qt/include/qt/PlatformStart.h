#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

namespace textcipher::qt {

// Qt ends a program whose windowing platform cannot start (no display, a
// display that does not answer) with a few lines of its own and an abort.
// While one of these lives, Qt's messages are held; a fatal one ends the
// program with one line of ours saying how to run it, and status 1. Done
// hands the held messages on once the platform has started.
class TPlatformStart {
public:
    explicit TPlatformStart(QString program);
    ~TPlatformStart();
    TPlatformStart(const TPlatformStart&) = delete;
    TPlatformStart& operator=(const TPlatformStart&) = delete;

    void Done();

private:
    struct Held {
        QtMsgType type;
        std::string category;
        QString message;
    };

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QString program_;
    QtMessageHandler previous_;
    std::vector<Held> held_;
    bool done_ = false;
};

}  // namespace textcipher::qt
