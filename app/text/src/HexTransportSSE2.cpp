// The fast forms on SSE2, which every x86-64 processor has: sixteen bytes,
// thirty-two digits, per step.

#include "HexTransport.h"

#include <emmintrin.h>

#include <cstdint>

namespace textcipher::hex {

namespace {

__m128i Bytes(char c)
{
    return _mm_set1_epi8(c);
}

// A nibble n in each lane becomes '0' + n, plus 7 where n > 9, to land on 'A'.
__m128i Digits(__m128i nibbles)
{
    const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(nibbles, Bytes(9)), Bytes(7));
    return _mm_add_epi8(_mm_add_epi8(nibbles, Bytes('0')), letters);
}

// The 32 digits of 16 bytes, high nibble first.
void Encode16(const char* in, char* out)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), Bytes(0x0F));
    const __m128i low = _mm_and_si128(v, Bytes(0x0F));
    const __m128i first = Digits(_mm_unpacklo_epi8(high, low));
    const __m128i second = Digits(_mm_unpackhi_epi8(high, low));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), second);
}

// The nibbles of 16 characters as the low byte of each 16-bit lane, the
// first character's as the high nibble; valid has 0xFF in the lanes of
// digits. c - '0' is at most 9 for a decimal digit, (c | 0x20) - 'a' at most
// 5 for a letter digit, both as unsigned bytes; for a digit the smaller of
// the two (the second plus 10) is its value.
__m128i Decode16(const char* in, __m128i& valid)
{
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i decimal = _mm_sub_epi8(c, Bytes('0'));
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(c, Bytes(0x20)), Bytes('a'));
    const __m128i zero = _mm_setzero_si128();
    valid = _mm_or_si128(_mm_cmpeq_epi8(_mm_subs_epu8(decimal, Bytes(9)), zero),
                         _mm_cmpeq_epi8(_mm_subs_epu8(letter, Bytes(5)), zero));
    const __m128i nibbles = _mm_min_epu8(decimal, _mm_add_epi8(letter, Bytes(10)));
    // In each 16-bit lane: the first nibble moved up by 4 and the second down
    // by 8 meet in the low byte; the high byte is cleared for the pack.
    return _mm_and_si128(_mm_or_si128(_mm_slli_epi16(nibbles, 4), _mm_srli_epi16(nibbles, 8)), _mm_set1_epi16(0x00FF));
}

}  // namespace

void EncodeFast(std::string_view bytes, char* out)
{
    std::size_t i = 0;
    for (; i + 16 <= bytes.size(); i += 16)
        Encode16(bytes.data() + i, out + 2 * i);
    EncodeWord(bytes.substr(i), out + 2 * i);
}

void ExpandFast(char* data, std::size_t n)
{
    // From the back, sixteen bytes at a time: they are loaded before their
    // digits are stored, and the digits land at or after them; the first
    // n % 16 bytes are left for the word form.
    std::size_t i = n;
    for (; i >= 16; i -= 16)
        Encode16(data + i - 16, data + 2 * (i - 16));
    ExpandWord(data, i);
}

std::size_t DecodePairsFast(std::string_view hex, char* out)
{
    const std::size_t pairs = hex.size() / 2;
    std::size_t i = 0;
    for (; i + 16 <= pairs; i += 16) {
        __m128i firstValid;
        __m128i secondValid;
        const __m128i first = Decode16(hex.data() + 2 * i, firstValid);
        const __m128i second = Decode16(hex.data() + 2 * i + 16, secondValid);
        if (_mm_movemask_epi8(_mm_and_si128(firstValid, secondValid)) != 0xFFFF)
            return i + DecodePairsPlain(hex.substr(2 * i, 32), out + i);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(first, second));
    }
    return i + DecodePairsWord(hex.substr(2 * i), out + i);
}

}  // namespace textcipher::hex
