#include "qt/PlatformStart.h"

#include <cstdio>
#include <cstdlib>

namespace textcipher::qt {

namespace {

// Qt's message handler takes no context of its own, so the one start under
// way is found here, for as long as it lasts.
TPlatformStart* current = nullptr;

}  // namespace

TPlatformStart::TPlatformStart(QString program) : program_(std::move(program)), previous_(nullptr)
{
    current = this;
    previous_ = qInstallMessageHandler(&TPlatformStart::Handle);
}

TPlatformStart::~TPlatformStart()
{
    Done();
}

void TPlatformStart::Done()
{
    if (done_)
        return;
    done_ = true;
    qInstallMessageHandler(previous_);
    current = nullptr;
    for (const Held& held : held_) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.c_str());
        if (previous_ != nullptr)
            previous_(held.type, context, held.message);
        else
            qt_message_output(held.type, context, held.message);
    }
    held_.clear();
}

void TPlatformStart::Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    TPlatformStart* start = current;
    if (start == nullptr)
        return;
    if (type != QtFatalMsg) {
        start->held_.push_back({type, context.category != nullptr ? context.category : "", message});
        return;
    }
    const QByteArray line =
        (start->program_ + QStringLiteral(": cannot open a window: no display found; run it on a desktop, or "
                                          "without one under xvfb-run\n"))
            .toLocal8Bit();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    // Qt would abort on return; nothing of the program has started yet.
    std::_Exit(1);
}

}  // namespace textcipher::qt
