// AES-128 as FIPS-197 writes it down, byte by byte: slow, short, and sharing
// nothing with the unit under test (its S-box is computed here from the
// field inverse and the affine map). The oracle where OpenSSL is not at hand.

#include "Oracle.h"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace oracle {

namespace {

using Byte = std::uint8_t;
using State = std::array<Byte, 16>;  // column by column, as the input bytes

Byte Times(Byte a, Byte b)
{
    Byte product = 0;
    for (; b != 0; b >>= 1) {
        if ((b & 1) != 0)
            product ^= a;
        a = static_cast<Byte>((a << 1) ^ ((a & 0x80) != 0 ? 0x1B : 0));
    }
    return product;
}

Byte RotateLeft(Byte b, int n)
{
    return static_cast<Byte>((b << n) | (b >> (8 - n)));
}

struct Boxes {
    std::array<Byte, 256> forward{};
    std::array<Byte, 256> inverse{};

    Boxes()
    {
        for (int x = 0; x < 256; ++x) {
            Byte inverseOfX = 0;
            for (int y = 1; y < 256 && x != 0; ++y)
                if (Times(static_cast<Byte>(x), static_cast<Byte>(y)) == 1)
                    inverseOfX = static_cast<Byte>(y);
            const Byte b = inverseOfX;
            const auto s =
                static_cast<Byte>(b ^ RotateLeft(b, 1) ^ RotateLeft(b, 2) ^ RotateLeft(b, 3) ^ RotateLeft(b, 4) ^ 0x63);
            forward[static_cast<std::size_t>(x)] = s;
            inverse[s] = static_cast<Byte>(x);
        }
    }
};

const Boxes& TheBoxes()
{
    static const Boxes boxes;
    return boxes;
}

std::array<State, 11> RoundKeys(std::string_view key)
{
    const auto& sbox = TheBoxes().forward;
    std::array<Byte, 176> w{};
    for (std::size_t i = 0; i < 16; ++i)
        w[i] = static_cast<Byte>(key[i]);
    Byte rcon = 1;
    for (std::size_t i = 16; i < 176; i += 4) {
        std::array<Byte, 4> t = {w[i - 4], w[i - 3], w[i - 2], w[i - 1]};
        if (i % 16 == 0) {
            t = {static_cast<Byte>(sbox[t[1]] ^ rcon), sbox[t[2]], sbox[t[3]], sbox[t[0]]};
            rcon = Times(rcon, 2);
        }
        for (std::size_t j = 0; j < 4; ++j)
            w[i + j] = static_cast<Byte>(w[i + j - 16] ^ t[j]);
    }
    std::array<State, 11> keys{};
    for (std::size_t r = 0; r < 11; ++r)
        for (std::size_t j = 0; j < 16; ++j)
            keys[r][j] = w[16 * r + j];
    return keys;
}

void AddRoundKey(State& s, const State& k)
{
    for (std::size_t i = 0; i < 16; ++i)
        s[i] ^= k[i];
}

void Substitute(State& s, const std::array<Byte, 256>& box)
{
    for (Byte& b : s)
        b = box[b];
}

// Row r moves r columns to the left (or, undone, to the right).
void ShiftRows(State& s, bool undo)
{
    const State t = s;
    for (std::size_t r = 1; r < 4; ++r)
        for (std::size_t c = 0; c < 4; ++c) {
            const std::size_t from = undo ? (c + 4 - r) % 4 : (c + r) % 4;
            s[4 * c + r] = t[4 * from + r];
        }
}

void MixColumns(State& s, const std::array<Byte, 4>& m)
{
    for (std::size_t c = 0; c < 4; ++c) {
        const std::array<Byte, 4> a = {s[4 * c], s[4 * c + 1], s[4 * c + 2], s[4 * c + 3]};
        for (std::size_t r = 0; r < 4; ++r)
            s[4 * c + r] = static_cast<Byte>(Times(m[0], a[r]) ^ Times(m[1], a[(r + 1) % 4]) ^
                                             Times(m[2], a[(r + 2) % 4]) ^ Times(m[3], a[(r + 3) % 4]));
    }
}

State Encrypt(State s, const std::array<State, 11>& keys)
{
    AddRoundKey(s, keys[0]);
    for (std::size_t round = 1; round <= 10; ++round) {
        Substitute(s, TheBoxes().forward);
        ShiftRows(s, false);
        if (round != 10)
            MixColumns(s, {2, 3, 1, 1});
        AddRoundKey(s, keys[round]);
    }
    return s;
}

State Decrypt(State s, const std::array<State, 11>& keys)
{
    for (std::size_t round = 10; round >= 1; --round) {
        AddRoundKey(s, keys[round]);
        if (round != 10)
            MixColumns(s, {14, 11, 13, 9});
        ShiftRows(s, true);
        Substitute(s, TheBoxes().inverse);
    }
    AddRoundKey(s, keys[0]);
    return s;
}

std::string Run(std::string_view key, std::string_view data, bool encrypt)
{
    if (key.size() != 16 || data.size() % 16 != 0)
        throw std::invalid_argument("oracle: 16-byte key and whole blocks only");
    const std::array<State, 11> keys = RoundKeys(key);
    std::string out(data.size(), '\0');
    for (std::size_t at = 0; at < data.size(); at += 16) {
        State block{};
        for (std::size_t i = 0; i < 16; ++i)
            block[i] = static_cast<Byte>(data[at + i]);
        block = encrypt ? Encrypt(block, keys) : Decrypt(block, keys);
        for (std::size_t i = 0; i < 16; ++i)
            out[at + i] = static_cast<char>(block[i]);
    }
    return out;
}

}  // namespace

std::string EncryptECB(std::string_view key, std::string_view data)
{
    return Run(key, data, true);
}

std::string DecryptECB(std::string_view key, std::string_view data)
{
    return Run(key, data, false);
}

}  // namespace oracle
