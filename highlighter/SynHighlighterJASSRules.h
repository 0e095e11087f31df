// The scanning rules that both dialects' scanners share, defined inline so that each scanner's
// dispatch compiles them into its own loop.
#pragma once

#include "CodePage.h"
#include "SynHighlighterJASS.h"

#include <bit>
#include <cstdint>

namespace syn {
namespace rules {

// Which second byte makes a symbol two bytes long.
inline constexpr std::uint8_t kPairsWithEquals = 1;
inline constexpr std::uint8_t kPairsWithItself = 2;

constexpr std::array<std::uint8_t, 256> BuildSymbolPairs()
{
    std::array<std::uint8_t, 256> pairs{};
    for (const char c : {'!', '*', '<', '=', '>'})
        pairs[static_cast<unsigned char>(c)] = kPairsWithEquals;
    for (const char c : {'+', '-'})
        pairs[static_cast<unsigned char>(c)] = kPairsWithEquals | kPairsWithItself;
    return pairs;
}

inline constexpr std::array<std::uint8_t, 256> kSymbolPairs = BuildSymbolPairs();

constexpr bool EndsLiteral(unsigned char c)
{
    return c == 0 || c == '\r' || c == '\n';
}

constexpr bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

} // namespace rules

[[gnu::always_inline]] inline TJassTokenKind TSynJASSSyn::SpaceRule(std::int32_t& pos) const
{
    const char* const text = FLineText.data();
    ++pos;
    // Eight bytes at a time while they fit in the line: an indent ends inside the first word,
    // where a byte loop would leave at a different count on every line.
    while (pos + 8 <= m_lineLength) {
        const std::uint64_t blanks = wordscan::BlankBytes(wordscan::LoadWord(text + pos));
        if (blanks != wordscan::kHigh) {
            pos += std::countr_zero(~blanks & wordscan::kHigh) / 8;
            return jtSpace;
        }
        pos += 8;
    }
    // Bytes 0x01..0x20; NUL is not one of them.
    while (pos < m_lineLength && static_cast<unsigned char>(text[pos]) - 1u < 0x20u)
        ++pos;
    return jtSpace;
}

[[gnu::always_inline]] inline TJassTokenKind
TSynJASSSyn::CarriageReturnRule(std::int32_t& pos) const
{
    ++pos;
    if (ByteAt(pos) == '\n')
        ++pos;
    return jtSpace;
}

[[gnu::always_inline]] inline TJassTokenKind TSynJASSSyn::SymbolRule(std::int32_t& pos) const
{
    const unsigned char c = ByteAt(pos);
    const unsigned char next = ByteAt(pos + 1);
    const std::uint8_t pairs = rules::kSymbolPairs[c];
    const bool twoBytes = (next == '=' && (pairs & rules::kPairsWithEquals)) ||
                          (next == c && (pairs & rules::kPairsWithItself));
    pos += twoBytes ? 2 : 1;
    return jtSymbol;
}

[[gnu::always_inline]] inline TJassTokenKind TSynJASSSyn::NumberRule(std::int32_t& pos) const
{
    ++pos;
    for (;;) {
        const unsigned char c = ByteAt(pos);
        if (rules::IsDigit(c) || (c == '.' && ByteAt(pos + 1) != '.'))
            ++pos;
        else
            return jtNumber;
    }
}

[[gnu::always_inline]] inline TJassTokenKind TSynJASSSyn::OtherRule(std::int32_t& pos) const
{
    const unsigned char c = ByteAt(pos);
    ++pos;
    // A double-byte character stays whole, unless its second byte would be the line's end.
    if (codepage::IsLeadByte(c) && pos < m_lineLength && ByteAt(pos) != 0)
        ++pos;
    return jtOther;
}

} // namespace syn
