#pragma once

// A host's lookup of a control by the name its description gives.

#include "form/FormDescription.h"

#include <cstddef>
#include <string_view>

namespace textcipher {

// What a lookup asks for: a field (TEdit), a button, or a control of
// either class.
enum class TLookup { Field, Button, Control };

// The place in the tab order (InTabOrder) of the first control of that name
// and of the class asked for: the place of its control in a host that keeps
// them in the order it creates them. None is a fault of the program and
// raises std::logic_error ("no field Edit9 on Form1").
std::size_t ControlIndex(const TFormDescription& description, std::string_view name, TLookup lookup);

}  // namespace textcipher
