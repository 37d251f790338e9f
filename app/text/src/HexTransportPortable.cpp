// Where the processor family has no SIMD form here, the fast forms are the
// word forms.

#include "HexTransport.h"

namespace textcipher::hex {

void EncodeFast(std::string_view bytes, char* out)
{
    EncodeWord(bytes, out);
}

void ExpandFast(char* data, std::size_t n)
{
    ExpandWord(data, n);
}

std::size_t DecodePairsFast(std::string_view hex, char* out)
{
    return DecodePairsWord(hex, out);
}

}  // namespace textcipher::hex
