#pragma once

namespace testsupport {

// Whether this processor has the AES instructions, by the compiler's own
// processor detection rather than the unit's CPUID reading.
bool ProcessorHasAES();

}  // namespace testsupport
