// Sixteen bytes of a line at a time, as bit masks of the bytes that matter to where tokens end:
// what the line-end scans of both dialects are built from.
#pragma once

#include "CodePage.h"
#include "SynHighlighterJASS.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace syn::blocks {

// A lead byte would pull the next byte, maybe an identifier byte, into an "other" token.
constexpr bool NoLeadBytes()
{
    for (int b = 0; b < 256; ++b)
        if (codepage::IsLeadByte(static_cast<unsigned char>(b)))
            return false;
    return true;
}
static_assert(NoLeadBytes(), "a lead byte needs a rule of its own in ScanToLineEnd");

inline constexpr int kBlock = 16;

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

inline TBlock LoadRaw(const char* p)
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
inline TBlock LoadBlock(const char* text, std::int32_t pos, std::int32_t length)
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
inline std::uint32_t OfLine(const TBlock& block, std::uint32_t raw)
{
    return (raw >> block.shift) & ((std::uint32_t{1} << block.count) - 1);
}

#if defined(__SSE2__)
inline std::uint32_t MaskOf(__m128i matches)
{
    return static_cast<std::uint32_t>(_mm_movemask_epi8(matches));
}

inline __m128i Equals(const TBlock& block, char c)
{
    return _mm_cmpeq_epi8(block.bytes, _mm_set1_epi8(c));
}

inline std::uint32_t IdentifierMask(const TBlock& block)
{
    // Bit 0x20 folds 'A'..'Z' onto 'a'..'z'; the signed compare after the shift by 128 - 'a'
    // keeps exactly 'a'..'z' (bytes from 0x80 fold to bytes from 0xA0 and fall outside).
    const __m128i folded = _mm_or_si128(block.bytes, _mm_set1_epi8(0x20));
    const __m128i shifted = _mm_add_epi8(folded, _mm_set1_epi8(static_cast<char>(128 - 'a')));
    const __m128i letter = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + 26)));
    return OfLine(block, MaskOf(_mm_or_si128(letter, Equals(block, '_'))));
}

inline std::uint32_t OpenerMask(const TBlock& block)
{
    const __m128i quotes = _mm_or_si128(Equals(block, '\''), Equals(block, '"'));
    return OfLine(block, MaskOf(_mm_or_si128(quotes, Equals(block, '/'))));
}

// The bytes that end a literal opened by quote (NUL for a comment, which only they end).
inline std::uint32_t LiteralStopMask(const TBlock& block, char quote)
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

inline std::uint32_t IdentifierMask(const TBlock& block)
{
    return MaskWhere(block, [](unsigned char c) { return IdentCharFlags[c]; });
}

inline std::uint32_t OpenerMask(const TBlock& block)
{
    return MaskWhere(block, [](unsigned char c) { return c == '\'' || c == '"' || c == '/'; });
}

inline std::uint32_t LiteralStopMask(const TBlock& block, char quote)
{
    const auto q = static_cast<unsigned char>(quote);
    return MaskWhere(block,
                     [q](unsigned char c) { return c == 0 || c == '\r' || c == '\n' || c == q; });
}
#endif

// The bytes of the block that are one of Cs.
template <char... Cs> std::uint32_t BytesMask(const TBlock& block)
{
#if defined(__SSE2__)
    __m128i any = _mm_setzero_si128();
    ((any = _mm_or_si128(any, Equals(block, Cs))), ...);
    return OfLine(block, MaskOf(any));
#else
    return MaskWhere(
        block, [](unsigned char c) { return ((c == static_cast<unsigned char>(Cs)) || ...); });
#endif
}

// The first byte at or after pos that is one of Cs, or the line's length.
template <char... Cs>
std::int32_t FindFirstOf(const char* text, std::int32_t pos, std::int32_t length)
{
    for (; pos < length; pos += kBlock) {
        const std::uint32_t found = BytesMask<Cs...>(LoadBlock(text, pos, length));
        if (found != 0)
            return pos + std::countr_zero(found);
    }
    return length;
}

// The last identifier token a walk found, [start, end); none yet while end < 0.
struct TIdentifierRun
{
    std::int32_t start = 0;
    std::int32_t end = -1;
};

// The tokens from pos to the line's end, for the identifier among them that comes last. Up to a
// quote or a slash the identifier tokens are exactly the runs of identifier bytes: every other
// byte ends an identifier and starts none. skip(at) gives the end of the token that the quote or
// slash at `at` starts. Returns where the walk stopped: the line's length, or pos if beyond it.
template <class Skip>
[[gnu::always_inline]] inline std::int32_t WalkIdentifierRuns(const char* text, std::int32_t pos,
                                                              std::int32_t length,
                                                              TIdentifierRun& lastRun, Skip skip)
{
    while (pos < length) {
        const TBlock block = LoadBlock(text, pos, length);
        const std::uint32_t openers = OpenerMask(block);
        const int plain = openers != 0 ? std::countr_zero(openers) : block.count;
        const std::uint32_t ident = IdentifierMask(block) & ((std::uint32_t{1} << plain) - 1);
        if (ident != 0) {
            const int last = std::bit_width(ident) - 1;
            const std::uint32_t gaps = ~ident & ((std::uint32_t{2} << last) - 1);
            // A run from the block's first byte continues one that ended right at it.
            if (gaps != 0)
                lastRun.start = pos + std::bit_width(gaps);
            else if (lastRun.end != pos)
                lastRun.start = pos;
            lastRun.end = pos + last + 1;
        }
        pos += plain;
        if (plain < block.count)
            pos = skip(pos);
    }
    return pos;
}

} // namespace syn::blocks
