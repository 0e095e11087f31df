// Windows-1252 tables.
#include "CodePage.h"

namespace syn::codepage {
namespace {

// 0x80..0x9F; the five bytes the code page leaves undefined map to the C1 controls of their value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Above ASCII, the letters below 0xC0 are scattered and listed singly. From 0xC0 on all are
// letters but 0xD7 and 0xF7, the multiplication and division signs.
constexpr bool isLetter(unsigned char b)
{
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
        return true;
    switch (b) {
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
        return true;
    default:
        return b >= 0xC0 && b != 0xD7 && b != 0xF7;
    }
}

// Starts with each byte mapped to itself, then changes the capitals. Most lie 0x20 below their
// small letter, as 0xC9 and 0xE9; 0xD7 is skipped, or the multiplication sign would turn into the
// division sign. The last four pairs do not follow that distance.
constexpr std::array<unsigned char, 256> makeLower()
{
    std::array<unsigned char, 256> t{};
    for (int i = 0; i < 256; ++i)
        t[static_cast<std::size_t>(i)] = static_cast<unsigned char>(i);
    for (int c = 'A'; c <= 'Z'; ++c)
        t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c + 0x20);
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            t[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c + 0x20);
    t[0x8A] = 0x9A;
    t[0x8C] = 0x9C;
    t[0x8E] = 0x9E;
    t[0x9F] = 0xFF;
    return t;
}

constexpr auto kLower = makeLower();

} // namespace

char32_t ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return kHigh[byte - 0x80u];
    return byte;
}

// The inverse of ToUnicode. 0x20AC is found at index 0 and gives 0x80, while 0x85 is neither in
// the direct ranges nor in the table and gives -1.
int FromUnicode(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (unsigned i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == codePoint)
            return static_cast<int>(0x80 + i);
    return -1;
}

unsigned char ToLower(unsigned char byte)
{
    return kLower[byte];
}

// The superscript digits 0xB2, 0xB3 and 0xB9 count as digits; an underscore does not count.
bool IsAlphaNumeric(unsigned char byte)
{
    return isLetter(byte) || (byte >= '0' && byte <= '9') || byte == 0xB2 || byte == 0xB3 ||
           byte == 0xB9;
}

} // namespace syn::codepage
