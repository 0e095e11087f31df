// Eight bytes at a time over identifier characters: which bytes are identifier bytes, and the
// sum of their IdentCharHash values.
#pragma once

#include "SynHighlighterJASSCharTables.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace syn::wordscan {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kHigh = kOnes * 0x80;
inline constexpr std::uint64_t kLow7 = kOnes * 0x7F;

// 0x80 in every byte of x that is 'A'..'Z', '_' or 'a'..'z'; 0 in the others. No carry crosses
// a byte: every sum below stays under 0x100.
constexpr std::uint64_t IdentifierBytes(std::uint64_t x)
{
    const std::uint64_t ascii = ~x & kHigh;
    const std::uint64_t low7 = x & kLow7;
    const std::uint64_t folded = low7 | (kOnes * 0x20); // 'A'..'Z' fold onto 'a'..'z'
    const std::uint64_t atLeastA = (folded + kOnes * (0x80 - 'a')) & kHigh;
    const std::uint64_t pastZ = (folded + kOnes * (0x80 - 'z' - 1)) & kHigh;
    const std::uint64_t notUnderscore = low7 ^ (kOnes * '_');
    const std::uint64_t underscore = ~((notUnderscore + kLow7) | notUnderscore) & kHigh;
    return ((atLeastA & ~pastZ) | underscore) & ascii;
}

// 0x80 in every byte of x that is 0x01..0x20, the bytes of a space run; 0 in the others.
constexpr std::uint64_t BlankBytes(std::uint64_t x)
{
    const std::uint64_t ascii = ~x & kHigh;
    const std::uint64_t low7 = x & kLow7;
    const std::uint64_t notNul = (low7 + kLow7) & kHigh;
    const std::uint64_t upTo20 = ~(low7 + kOnes * (0x80 - 0x21)) & kHigh;
    return notNul & upTo20 & ascii;
}

// The hash value of an identifier byte is its low five bits ('A' and 'a' 1, '_' 31), so the
// hash of up to eight such bytes is one masked sum; eight times 31 fits in a byte.
constexpr std::int32_t HashOfBytes(std::uint64_t x)
{
    return static_cast<std::int32_t>(((x & (kOnes * 0x1F)) * kOnes) >> 56);
}

constexpr bool AgreesWithCharTables()
{
    for (std::uint64_t b = 0; b < 256; ++b) {
        const std::uint64_t word = b * kOnes;
        const std::uint64_t expected = IdentCharFlags[b] ? kHigh : 0;
        if (IdentifierBytes(word) != expected)
            return false;
        if (IdentCharFlags[b] && HashOfBytes(b) != IdentCharHash[b])
            return false;
        if (BlankBytes(word) != (b >= 0x01 && b <= 0x20 ? kHigh : 0))
            return false;
    }
    return true;
}
static_assert(AgreesWithCharTables());

// Eight bytes of text, the first in the lowest byte.
inline std::uint64_t LoadWord(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

} // namespace syn::wordscan
