#pragma once

#include <utility>

namespace textcipher {

// A form with the toolkit window that shows it: the host's window is built
// from Form::Description and the application's character set first, then
// the form on it. hostArguments are what the host needs beyond them (an
// owner window, an icon).
template <class Host, class Form>
class THostedForm final : public Host {
public:
    template <class Application, class... HostArguments>
    explicit THostedForm(Application& application, HostArguments&&... hostArguments)
        : Host(Form::Description, application.Charset(), std::forward<HostArguments>(hostArguments)...),
          form_(*this, application)
    {
    }

    Form& form() { return form_; }

private:
    Form form_;
};

}  // namespace textcipher
