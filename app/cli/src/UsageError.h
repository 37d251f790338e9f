#pragma once

#include "platform/Exceptions.h"

namespace textcipher {

// The command line cannot be run as given: an unknown option, a key file
// that cannot serve, no terminal to ask on. Ends the run with status 2.
class EUsageError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

}  // namespace textcipher
