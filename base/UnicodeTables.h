// Character classes beyond ASCII that the UTF-8 codec needs: how many cells a character takes,
// whether it belongs to a word, and what it folds to when case does not matter. The tables
// (UnicodeTablesData.cpp) are generated from the Unicode Character Database by
// scripts/unicode-tables.py.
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

// Unicode's simple case folding: the one code point that `codePoint` folds to (itself when it has
// no folding). Two characters are equal without regard to case when they fold alike: К and к,
// Σ, σ and ς, the Kelvin sign and k. A folding may change a character's UTF-8 length (the Kelvin
// sign, three bytes, folds to k).
char32_t SimpleFold(char32_t codePoint);
// Whether a character beyond ASCII other than `codePoint` folds to it: true for к (К folds to it),
// σ (Σ and ς), k and s (the Kelvin sign and the long s); false for the other ASCII letters, for
// upper-case letters and for characters without case.
bool FoldsFromBeyondAscii(char32_t codePoint);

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

// The code points First, First + Stride, … up to Last each fold to themselves plus Delta; every
// other code point between First and Last has no folding.
struct TFoldRange
{
    char32_t First;
    char32_t Last;
    std::int32_t Delta;
    std::uint32_t Stride;
};

extern const TWidthRange kWidthRanges[];
extern const std::size_t kWidthRangeCount;
extern const TRange kWordRanges[];
extern const std::size_t kWordRangeCount;
extern const TFoldRange kFoldRanges[];
extern const std::size_t kFoldRangeCount;

} // namespace tables
} // namespace syn::unicode
