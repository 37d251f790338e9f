#include "form/ControlLookup.h"

#include "form/Layout.h"

#include <stdexcept>
#include <string>

namespace textcipher {

namespace {

bool IsOfClass(const TControlDescription& control, TLookup lookup)
{
    switch (lookup) {
        case TLookup::Field:
            return control.controlClass == TControlClass::TEdit;
        case TLookup::Button:
            return control.controlClass == TControlClass::TButton;
        case TLookup::Control:
            break;
    }
    return true;
}

const char* Noun(TLookup lookup)
{
    switch (lookup) {
        case TLookup::Field:
            return "field";
        case TLookup::Button:
            return "button";
        case TLookup::Control:
            break;
    }
    return "control";
}

}  // namespace

std::size_t ControlIndex(const TFormDescription& description, std::string_view name, TLookup lookup)
{
    const std::vector<const TControlDescription*> controls = InTabOrder(description);
    for (std::size_t index = 0; index < controls.size(); ++index) {
        if (controls[index]->name == name && IsOfClass(*controls[index], lookup))
            return index;
    }
    throw std::logic_error("no " + std::string(Noun(lookup)) + " " + std::string(name) + " on " +
                           std::string(description.name));
}

}  // namespace textcipher
