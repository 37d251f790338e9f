/*
 * Reports no upper halves, and setting or clearing does nothing.
 */
#include "UpperHalves.h"

namespace testsupport {

bool HasUpperHalves()
{
    return false;
}

void SetUpperHalves()
{
}

void ClearUpperHalves()
{
}

bool AnyUpperHalfSet()
{
    return false;
}

}  // namespace testsupport
