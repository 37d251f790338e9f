#pragma once

// The hex transport under BytesToHex, HexToBytes and the in-place expansion of
// EncryptTextToHex, in forms that give the same bytes: the plain form, a byte
// at a time from a table; the word form, eight digits at a time in a 64-bit
// word, portable to either byte order; and the fast form the routines use, SIMD where the
// processor family has it (SSE2 on x86-64), else the word form. The word and
// SIMD forms use no table and no branch on the digits. The tests hold each
// against the plain form.

#include <cstddef>
#include <string_view>

namespace textcipher::hex {

// Two uppercase digits per byte of bytes into out, which has room for
// 2 * bytes.size() characters.
void EncodePlain(std::string_view bytes, char* out);
void EncodeWord(std::string_view bytes, char* out);
void EncodeFast(std::string_view bytes, char* out);

// The first n bytes of data turned into their 2 * n digits in place; data
// has room for them.
void ExpandPlain(char* data, std::size_t n);
void ExpandWord(char* data, std::size_t n);
void ExpandFast(char* data, std::size_t n);

// One byte per pair of digits (either case) of hex, whose length is even,
// into out; returns how many leading pairs were decoded, stopping at the
// first pair that holds a character that is not a digit.
std::size_t DecodePairsPlain(std::string_view hex, char* out);
std::size_t DecodePairsWord(std::string_view hex, char* out);
std::size_t DecodePairsFast(std::string_view hex, char* out);

}  // namespace textcipher::hex
