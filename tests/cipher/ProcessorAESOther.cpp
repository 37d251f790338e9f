// A processor family without AES instructions known to the unit.

#include "ProcessorAES.h"

namespace testsupport {

bool ProcessorHasAES()
{
    return false;
}

}  // namespace testsupport
