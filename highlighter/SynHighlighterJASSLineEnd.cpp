// ScanToLineEnd: the rest of a line's tokens, measured sixteen bytes at a time, for the state the
// scan leaves at the line's end.
//
// That state is the line end itself, range 0, and the place of the last identifier token (which
// SaveScanState keeps). Which identifiers are reserved words does not change it, so no keyword
// is looked up, and only three bytes can make the token boundaries differ from the runs of
// identifier bytes: a quote opens a literal and "//" a comment, which may hold identifier bytes
// of their own. Blanks, digits, symbols and any other byte end an identifier and never start
// one, whatever token they belong to.
#include "SynHighlighterJASS.h"

#include "CodePage.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace syn {
namespace {

// A lead byte would pull the next byte, maybe an identifier byte, into an "other" token.
constexpr bool NoLeadBytes()
{
    for (int b = 0; b < 256; ++b)
        if (codepage::IsLeadByte(static_cast<unsigned char>(b)))
            return false;
    return true;
}
static_assert(NoLeadBytes(), "a lead byte needs a rule of its own in ScanToLineEnd");

constexpr int kBlock = 16;

// Sixteen bytes of a line; past the line's end they are NUL.
struct TBlock
{
#if defined(__SSE2__)
    __m128i bytes;
#else
    std::array<unsigned char, kBlock> bytes;
#endif
    // Bytes [pos, pos + count) of the line are the block's bits [shift, shift + count).
    int shift = 0;
    int count = 0;
};

TBlock LoadRaw(const char* p)
{
    TBlock block;
#if defined(__SSE2__)
    block.bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
#else
    std::memcpy(block.bytes.data(), p, kBlock);
#endif
    return block;
}

// The block at pos, read without touching a byte past the line's end: near the end it is the
// line's last sixteen bytes, or a copy where the whole line is shorter.
TBlock LoadBlock(const char* text, std::int32_t pos, std::int32_t length)
{
    const int count = static_cast<int>(std::min<std::int32_t>(length - pos, kBlock));
    TBlock block;
    if (count == kBlock) {
        block = LoadRaw(text + pos);
    } else if (length >= kBlock) {
        block = LoadRaw(text + length - kBlock);
        block.shift = kBlock - count;
    } else {
        char copy[kBlock] = {};
        std::memcpy(copy, text + pos, static_cast<std::size_t>(count));
        block = LoadRaw(copy);
    }
    block.count = count;
    return block;
}

// The raw mask's bits for the block's bytes of the line, the byte at pos in bit 0.
std::uint32_t OfLine(const TBlock& block, std::uint32_t raw)
{
    return (raw >> block.shift) & ((std::uint32_t{1} << block.count) - 1);
}

#if defined(__SSE2__)
std::uint32_t MaskOf(__m128i matches)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(matches));
}

__m128i Equals(const TBlock& block, char c)
{
    return _mm_cmpeq_epi8(block.bytes, _mm_set1_epi8(c));
}

std::uint32_t IdentifierMask(const TBlock& block)
{
    // Bit 0x20 folds 'A'..'Z' onto 'a'..'z'; the signed compare after the shift by 128 - 'a'
    // keeps exactly 'a'..'z' (bytes from 0x80 fold to bytes from 0xA0 and fall outside).
    const __m128i folded = _mm_or_si128(block.bytes, _mm_set1_epi8(0x20));
    const __m128i shifted = _mm_add_epi8(folded, _mm_set1_epi8(static_cast<char>(128 - 'a')));
    const __m128i letter = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + 26)));
    return OfLine(block, MaskOf(_mm_or_si128(letter, Equals(block, '_'))));
}

std::uint32_t OpenerMask(const TBlock& block)
{
    const __m128i quotes = _mm_or_si128(Equals(block, '\''), Equals(block, '"'));
    return OfLine(block, MaskOf(_mm_or_si128(quotes, Equals(block, '/'))));
}

// The bytes that end a literal opened by quote (NUL for a comment, which only they end).
std::uint32_t LiteralStopMask(const TBlock& block, char quote)
{
    const __m128i breaks = _mm_or_si128(Equals(block, '\r'), Equals(block, '\n'));
    const __m128i ends = _mm_or_si128(Equals(block, '\0'), Equals(block, quote));
    return OfLine(block, MaskOf(_mm_or_si128(breaks, ends)));
}
#else
template <class Test> std::uint32_t MaskWhere(const TBlock& block, Test test)
{
    std::uint32_t mask = 0;
    for (int i = 0; i < kBlock; ++i)
        if (test(block.bytes[static_cast<std::size_t>(i)]))
            mask |= std::uint32_t{1} << i;
    return OfLine(block, mask);
}

std::uint32_t IdentifierMask(const TBlock& block)
{
    return MaskWhere(block, [](unsigned char c) { return IdentCharFlags[c]; });
}

std::uint32_t OpenerMask(const TBlock& block)
{
    return MaskWhere(block, [](unsigned char c) { return c == '\'' || c == '"' || c == '/'; });
}

std::uint32_t LiteralStopMask(const TBlock& block, char quote)
{
    const auto q = static_cast<unsigned char>(quote);
    return MaskWhere(block,
                     [q](unsigned char c) { return c == 0 || c == '\r' || c == '\n' || c == q; });
}
#endif

// The first byte at or after pos that ends a literal opened by quote, or the line's length.
std::int32_t FindLiteralStop(const char* text, std::int32_t pos, std::int32_t length, char quote)
{
    for (; pos < length; pos += kBlock) {
        const std::uint32_t stops = LiteralStopMask(LoadBlock(text, pos, length), quote);
        if (stops != 0)
            return pos + std::countr_zero(stops);
    }
    return length;
}

// The end of the token opened at pos by a quote or a slash.
std::int32_t SkipOpened(const char* text, std::int32_t pos, std::int32_t length)
{
    const char first = text[pos];
    if (first == '/') {
        if (pos + 1 < length && text[pos + 1] == '/')
            return FindLiteralStop(text, pos + 2, length, '\0');
        return pos + 1;
    }
    const std::int32_t stop = FindLiteralStop(text, pos + 1, length, first);
    return stop < length && text[stop] == first ? stop + 1 : stop;
}

} // namespace

void TSynJASSSyn::ScanToLineEnd()
{
    if (FTokenKind == jtLineEnd)
        return;
    const char* const text = FLineText.data();
    const std::int32_t length = m_lineLength;
    std::int32_t pos = FScanPos;
    // The last identifier token found so far, [lastStart, lastEnd); none yet when lastEnd < 0.
    std::int32_t lastStart = 0;
    std::int32_t lastEnd = -1;
    while (pos < length) {
        const TBlock block = LoadBlock(text, pos, length);
        const std::uint32_t openers = OpenerMask(block);
        // Up to the first quote or slash, identifier tokens are the runs of identifier bytes.
        const int plain = openers != 0 ? std::countr_zero(openers) : block.count;
        const std::uint32_t ident = IdentifierMask(block) & ((std::uint32_t{1} << plain) - 1);
        if (ident != 0) {
            const int last = std::bit_width(ident) - 1;
            const std::uint32_t gaps = ~ident & ((std::uint32_t{2} << last) - 1);
            // A run from the block's first byte continues one that ended right at it.
            if (gaps != 0)
                lastStart = pos + std::bit_width(gaps);
            else if (lastEnd != pos)
                lastStart = pos;
            lastEnd = pos + last + 1;
        }
        pos += plain;
        if (plain < block.count)
            pos = SkipOpened(text, pos, length);
    }
    if (lastEnd >= 0) {
        FIdentStart = lastStart;
        FIdentLen = lastEnd - lastStart;
    }
    // No token runs past the line's end; a scan restored beyond it stays where it is.
    FTokenStart = pos;
    FScanPos = pos;
    FRangeState = 0;
    FTokenKind = jtLineEnd;
}

} // namespace syn
