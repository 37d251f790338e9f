#pragma once

// The upper halves of the 256-bit vector registers, which code in AVX's
// encoding that ends without VZEROUPPER leaves set: the benchmarks' cases
// run with them set show what such code does to the routines that follow
// it, and the tests check which routines clear them.

namespace testsupport {

// Whether this processor has them (x86-64 with AVX, the system saving
// them); where not, what needs them is skipped.
bool HasUpperHalves();

// Sets every one of them to ones, each register's lower half kept, and
// clears them all (VZEROUPPER), so that a case leaves them to the next as it
// found them; only where HasUpperHalves().
void SetUpperHalves();
void ClearUpperHalves();

// Whether any of them holds a bit; only where HasUpperHalves().
bool AnyUpperHalfSet();

}  // namespace testsupport
