#pragma once

// Binding the buttons of a form description to the form's handlers by name,
// and the dispatch layer that keeps exceptions out of Qt.

#include "framework/TApplication.h"
#include "platform/Exceptions.h"

#include <QAbstractButton>
#include <QObject>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string_view>

namespace textcipher {

// Runs one event's handler. Whatever it throws ends here, in the
// application's presentation, so that no exception crosses a Qt frame and
// the loop goes on with the next message.
template <class Handler>
void DispatchEvent(TApplication& application, Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        application.ShowException(platform::CurrentExceptionMessage());
    }
}

// A handler of a click: it gets the control that sent it.
template <class Form>
using TNotifyEvent = void (Form::*)(QObject* sender);

template <class Form>
struct TEventHandler {
    std::string_view name;
    TNotifyEvent<Form> handler;
};

// The name of the dynamic property through which a form description names
// a button's click handler.
inline constexpr const char* OnClickProperty = "OnClick";

// Connects every button of form whose OnClick property names a handler to
// that handler, called through DispatchEvent. A name with no handler is a
// fault of the program and raises std::logic_error.
template <class Form>
void BindEvents(Form& form, std::span<const TEventHandler<Form>> handlers, TApplication& application)
{
    for (QAbstractButton* button : form.template findChildren<QAbstractButton*>()) {
        const QVariant property = button->property(OnClickProperty);
        if (!property.isValid())
            continue;
        const QByteArray name = property.toString().toUtf8();
        const auto found = std::find_if(handlers.begin(), handlers.end(), [&](const TEventHandler<Form>& entry) {
            return entry.name == std::string_view(name.constData(), static_cast<std::size_t>(name.size()));
        });
        if (found == handlers.end())
            throw std::logic_error("no handler " + name.toStdString() + " for " + button->objectName().toStdString());
        QObject::connect(button, &QAbstractButton::clicked, &form,
                         [&form, &application, button, handler = found->handler] {
                             DispatchEvent(application, [&] { (form.*handler)(button); });
                         });
    }
}

}  // namespace textcipher
