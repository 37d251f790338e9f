#pragma once

// Binding a form's buttons to its handlers by the names its description
// gives, and the dispatch layer that keeps exceptions out of the toolkit.

#include "form/Form.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace textcipher {

// Runs one event's handler. Whatever it throws ends here, in the
// application's presentation, so that no exception crosses a toolkit's frame
// or a window procedure and the loop goes on with the next message.
template <class Handler>
void DispatchEvent(TExceptionPresenter& presenter, Handler&& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        presenter.ShowException(platform::CurrentExceptionMessage());
    }
}

// A handler of a click: it gets the control that sent it.
template <class Form>
using TNotifyEvent = void (Form::*)(TObject& sender);

template <class Form>
struct TEventHandler {
    std::string_view name;
    TNotifyEvent<Form> handler;
};

// Binds every control of the description that names an OnClick handler to
// that handler of form, called through DispatchEvent. A name with no handler
// is a fault of the program and raises std::logic_error.
template <class Form>
void BindEvents(Form& form, const TFormDescription& description, std::span<const TEventHandler<Form>> handlers,
                TFormHost& host, TExceptionPresenter& presenter)
{
    for (const TControlDescription& control : description.controls) {
        if (control.onClick.empty())
            continue;
        const auto found = std::find_if(handlers.begin(), handlers.end(), [&](const TEventHandler<Form>& entry) {
            return entry.name == control.onClick;
        });
        if (found == handlers.end())
            throw std::logic_error("no handler " + std::string(control.onClick) + " for " + std::string(control.name));
        host.BindClick(control.name, [&form, &presenter, handler = found->handler](TObject& sender) {
            DispatchEvent(presenter, [&] { (form.*handler)(sender); });
        });
    }
}

}  // namespace textcipher
