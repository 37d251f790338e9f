#include "form/Form.h"
#include "form/Layout.h"

namespace textcipher {

void FocusFirstControl(const TFormDescription& description, TFormHost& host)
{
    const std::vector<const TControlDescription*> controls = InTabOrder(description);
    if (controls.empty())
        return;
    const TControlDescription& first = *controls.front();
    host.Focus(first.name);
    if (first.controlClass == TControlClass::TEdit)
        host.Field(first.name).SelectAll();
}

}  // namespace textcipher
