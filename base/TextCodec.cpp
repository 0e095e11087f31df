// The encodings' rules: Windows-1252 maps each byte through the code page's table; UTF-8 decodes
// strictly (no overlong forms, no surrogates, nothing beyond U+10FFFF) and lets every byte that
// starts no valid sequence stand alone, so that boundaries can be found from any place by looking
// at most three bytes back.
#include "TextCodec.h"

#include "CodePage.h"
#include "UnicodeTables.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace syn {
namespace {

// Reads, writes and measures the characters of a text that is stored as bytes. DecodeUtf8CodePoint
// checks one UTF-8 sequence, and decodeUtf8 adds the display width and the marker flag. Decoding,
// finding boundaries and classifying all rest on that one reading, so a byte rejected in one place
// stands alone in the others too. The codec's methods branch on the encoding, the single-byte case
// needing no search for boundaries. An encoding guess is the only object here that gathers state,
// line by line, until its result is asked for.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

constexpr bool isContinuation(unsigned char byte)
{
    // The top two bits must be 10, which is the range 0x80 to 0xBF: 0xA9 & 0xC0 is 0x80, while the
    // lead byte 0xC3 gives 0xC0.
    return (byte & 0xC0) == 0x80;
}

struct TMarkerName
{
    char32_t CodePoint;
    // Its length in bytes is also the marker's width in cells, so a label must stay ASCII.
    const char* Label;
};

// Names for the characters that draw nothing which scripts are likely to hold.
constexpr std::array<TMarkerName, 10> kMarkerNames{{
    {0x00AD, "SHY"},
    {0x200B, "ZWSP"},
    {0x200C, "ZWNJ"},
    {0x200D, "ZWJ"},
    {0x200E, "LRM"},
    {0x200F, "RLM"},
    {0x2028, "LS"},
    {0x2029, "PS"},
    {0x2060, "WJ"},
    {0xFEFF, "BOM"},
}};

const char* markerName(char32_t codePoint)
{
    for (const TMarkerName& name : kMarkerNames)
        if (name.CodePoint == codePoint)
            return name.Label;
    return nullptr;
}

// At least four digits, at most six: for U+E0001 the shift by 16 leaves 0xE and the shift by 20
// leaves 0, so the answer is 5.
int hexDigits(char32_t value)
{
    int digits = 4;
    while (digits < 6 && (value >> (4 * digits)) != 0)
        ++digits;
    return digits;
}

// Must choose between name and hex digits just as MarkerLabel does, or the label would not fit the
// cells kept for it.
int markerCells(char32_t codePoint)
{
    if (const char* name = markerName(codePoint))
        return static_cast<int>(std::strlen(name));
    return hexDigits(codePoint);
}

TDecodedChar invalidByte(unsigned char byte)
{
    // "xE9": the byte's value in its box.
    return {byte, 1, 3, false, true};
}

} // namespace

// A sequence that fails any test gives back its lead byte alone with length 1, so the bytes after
// it are read afresh. E2 82 AC starts with 2 from the lead, becomes 0x82 and then 0x20AC.
TDecodedChar DecodeUtf8CodePoint(std::string_view text, std::size_t pos)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + pos;
    const std::size_t available = text.size() - pos;
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return {lead, 1, 1, true, false};
    int length = 0;
    char32_t cp = 0;
    // C0 and C1 could only begin overlong forms of ASCII, and F5 upwards only values beyond
    // U+10FFFF; they fall through to the last branch together with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07u;
    } else {
        return invalidByte(lead);
    }
    // Tested before the loop reads on, so a sequence cut off by the end of the text never reads
    // past it.
    if (available < static_cast<std::size_t>(length))
        return invalidByte(lead);
    for (int i = 1; i < length; ++i) {
        const unsigned char byte = p[i];
        if (!isContinuation(byte))
            return invalidByte(lead);
        cp = (cp << 6) | (byte & 0x3Fu);
    }
    // What the lead byte alone can't rule out: E0 80 80 would give 0, an overlong form, and ED A0
    // 80 gives the surrogate U+D800. Two bytes need no test, as C2 80 already gives 0x80.
    if ((length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return invalidByte(lead);
    return {cp, length, 1, true, false};
}

namespace {

TDecodedChar decodeUtf8(std::string_view text, std::size_t pos)
{
    const TDecodedChar ch = DecodeUtf8CodePoint(text, pos);
    // An invalid byte already carries its marker and width, and ASCII is one cell, so neither
    // needs the table lookup.
    if (!ch.Valid || ch.CodePoint < 0x80)
        return ch;
    const char32_t cp = ch.CodePoint;
    const int length = ch.Length;
    switch (unicode::WidthClass(cp)) {
    case unicode::TCharWidth::Wide:
        return {cp, length, 2, true, false};
    case unicode::TCharWidth::Format:
        return {cp, length, markerCells(cp), true, true};
    case unicode::TCharWidth::Narrow:
    case unicode::TCharWidth::Combining: // drawn in a cell of its own, on a dotted circle
        break;
    }
    return {cp, length, 1, true, false};
}

} // namespace

TDecodedChar TTextCodec::Decode(std::string_view text, std::size_t pos) const
{
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (m_encoding == TTextEncoding::Utf8)
        return decodeUtf8(text, pos);
    return {codepage::ToUnicode(byte), 1, 1, true, false};
}

bool TTextCodec::Encode(char32_t codePoint, std::string& out) const
{
    if (m_encoding == TTextEncoding::Utf8) {
        // Refused before anything is appended, since AppendUtf8 does no checking of its own; a
        // surrogate written out would read back as three invalid bytes.
        if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        AppendUtf8(codePoint, out);
        return true;
    }
    const int byte = codepage::FromUnicode(codePoint);
    if (byte < 0)
        return false;
    out.push_back(static_cast<char>(byte));
    return true;
}

std::size_t TTextCodec::CharStart(std::string_view text, std::size_t pos) const
{
    if (SingleByte() || pos >= text.size() ||
        !isContinuation(static_cast<unsigned char>(text[pos])))
        return pos;
    // A continuation byte belongs to the valid sequence of a lead at most three bytes back, or
    // stands alone.
    for (std::size_t back = 1; back <= 3 && back <= pos; ++back) {
        const std::size_t lead = pos - back;
        // The nearest byte that is no continuation decides. In E2 82 AC 80 the last byte finds E2
        // three back, but that character is only three bytes long, so 80 stands alone.
        if (!isContinuation(static_cast<unsigned char>(text[lead]))) {
            const TDecodedChar ch = decodeUtf8(text, lead);
            return ch.Valid && static_cast<std::size_t>(ch.Length) > back ? lead : pos;
        }
    }
    return pos;
}

std::size_t TTextCodec::NextBoundary(std::string_view text, std::size_t pos) const
{
    // Beyond the end every column is a boundary, as inside a single-byte text.
    if (SingleByte() || pos >= text.size())
        return pos + 1;
    // Going back to the start first makes a position inside a character lead to that character's
    // end: in E2 82 AC, position 1 gives 3.
    const std::size_t start = CharStart(text, pos);
    return start + static_cast<std::size_t>(decodeUtf8(text, start).Length);
}

std::size_t TTextCodec::PrevBoundary(std::string_view text, std::size_t pos) const
{
    if (pos == 0)
        return 0;
    // The end of the text itself is not treated as beyond it: from position 3 after E2 82 AC the
    // step must reach 0, not 2.
    if (SingleByte() || pos > text.size())
        return pos - 1;
    return CharStart(text, pos - 1);
}

// Expects a code point that is already checked. U+00E9 takes the two-byte form: 0xC0 | 3 is C3 and
// 0x80 | 0x29 is A9.
void AppendUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string MarkerLabel(const TDecodedChar& ch)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string label;
    if (!ch.Valid) {
        label = "x";
        label += kHex[(ch.CodePoint >> 4) & 0xF];
        label += kHex[ch.CodePoint & 0xF];
        return label;
    }
    if (const char* name = markerName(ch.CodePoint))
        return name;
    // Highest digit first, with leading zeros kept up to four digits: U+E0001 gives "E0001".
    for (int digit = hexDigits(ch.CodePoint) - 1; digit >= 0; --digit)
        label += kHex[(ch.CodePoint >> (4 * digit)) & 0xF];
    return label;
}

// Stops at the first invalid byte; the fast paths only skip bytes below 0x80, so they can't change
// the answer.
TUtf8Kind ClassifyUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    bool multiByte = false;
    std::size_t pos = 0;
    while (pos < size) {
        // Most of a script is ASCII: sixty-four bytes at a time where the CPU allows, else eight.
#if defined(__SSE2__)
        if (pos + 64 <= size) {
            const auto* block = reinterpret_cast<const __m128i*>(p + pos);
            const __m128i any =
                _mm_or_si128(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                             _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
            // The four registers are ORed together, so one set high bit among the 64 bytes shows
            // in the mask; zero means all are ASCII. The loads are unaligned because pos can be
            // any offset.
            if (_mm_movemask_epi8(any) == 0) {
                pos += 64;
                continue;
            }
        }
#endif
        if (pos + 8 <= size) {
            std::uint64_t word = 0;
            // Copying avoids an unaligned read, and the mask is the same for every byte, so byte
            // order doesn't matter.
            std::memcpy(&word, p + pos, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                pos += 8;
                continue;
            }
        }
        if (p[pos] < 0x80) {
            ++pos;
            continue;
        }
        const TDecodedChar ch = decodeUtf8(bytes, pos);
        if (!ch.Valid)
            return TUtf8Kind::Invalid;
        multiByte = true;
        pos += static_cast<std::size_t>(ch.Length);
    }
    return multiByte ? TUtf8Kind::MultiByte : TUtf8Kind::Ascii;
}

void TEncodingGuess::AddLine(std::string_view line)
{
    // The mark counts only at the start of the first line added, so lines must come in file order.
    // It is looked for before the early return below, which ends the scanning once a line is
    // invalid.
    if (m_first) {
        m_first = false;
        m_byteOrderMark = line.starts_with(kUtf8ByteOrderMark);
    }
    if (m_invalid)
        return;
    switch (ClassifyUtf8(line)) {
    case TUtf8Kind::Ascii:
        break;
    case TUtf8Kind::MultiByte:
        m_multiByte = true;
        break;
    case TUtf8Kind::Invalid:
        m_invalid = true;
        break;
    }
}

TTextEncoding TEncodingGuess::OfText(std::string_view text)
{
    if (text.starts_with(kUtf8ByteOrderMark))
        return TTextEncoding::Utf8;
    return ClassifyUtf8(text) == TUtf8Kind::MultiByte ? TTextEncoding::Utf8
                                                      : TTextEncoding::Windows1252;
}

TTextEncoding TEncodingGuess::Result() const
{
    // The byte-order mark outweighs invalid bytes; without it one invalid line undoes any number
    // of multi-byte ones. With no lines added the answer is Windows-1252.
    if (m_byteOrderMark || (m_multiByte && !m_invalid))
        return TTextEncoding::Utf8;
    return TTextEncoding::Windows1252;
}

} // namespace syn
