// The single-byte code page of script text (Windows-1252): decoding for display, the lower-case
// map and the letter-or-digit test that search uses, and the lead-byte test.
#pragma once

#include <array>
#include <cstdint>

namespace syn::codepage {

// The Unicode code point that a byte shows as.
char32_t ToUnicode(unsigned char byte);
// The byte that a code point is typed as, or -1 when the code page has no such character.
int FromUnicode(char32_t codePoint);
unsigned char ToLower(unsigned char byte);
bool IsAlphaNumeric(unsigned char byte);
// No byte leads a double-byte character on a single-byte code page.
constexpr bool IsLeadByte(unsigned char)
{
    return false;
}

} // namespace syn::codepage
