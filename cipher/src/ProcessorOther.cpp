// A processor family without an implementation of its own in this unit:
// the tables are its only path.

#include "AESBlockPaths.h"

namespace AESCipher::paths {

std::span<const Candidate> Candidates()
{
    static constexpr std::array<Candidate, 1> only{{{&TableRoutines, true}}};
    return only;
}

}  // namespace AESCipher::paths
