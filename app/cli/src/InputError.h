#pragma once

#include "platform/Exceptions.h"

namespace textcipher {

// One input that the command line itself refuses, though the text routines
// would take it: its message is the command line's own, written as it is.
// The run goes on with the next input.
class EInputError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

}  // namespace textcipher
