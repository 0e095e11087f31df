// Character classes beyond ASCII that the UTF-8 codec needs: how many cells a character takes and
// whether it belongs to a word. The tables (UnicodeTablesData.cpp) are generated from the Unicode
// Character Database by scripts/unicode-tables.py.
#pragma once

#include <cstddef>
#include <cstdint>

namespace syn::unicode {

enum class TCharWidth : std::uint8_t
{
    Narrow,    // one cell
    Wide,      // two cells: East Asian wide and full-width characters, as terminals draw them
    Combining, // a mark that sits on the character before it (Mn, Me)
    Format,    // draws nothing of its own (Cf, Zl, Zp): the byte-order mark, zero-width space
};

TCharWidth WidthClass(char32_t codePoint);
// Letters, digits and marks (L*, N*, M*); false for every ASCII code point, which the caller's
// own table decides.
bool IsWordCharacter(char32_t codePoint);

namespace tables {

struct TRange
{
    char32_t First;
    char32_t Last;
};

struct TWidthRange
{
    char32_t First;
    char32_t Last;
    TCharWidth Width;
};

extern const TWidthRange kWidthRanges[];
extern const std::size_t kWidthRangeCount;
extern const TRange kWordRanges[];
extern const std::size_t kWordRangeCount;

} // namespace tables
} // namespace syn::unicode
