// ScanToLineEnd: the rest of a line's tokens, measured sixteen bytes at a time, for the state the
// scan leaves at the line's end.
//
// That state is the line end itself, range 0, and the place of the last identifier token (which
// SaveScanState keeps). Which identifiers are reserved words does not change it, so no keyword
// is looked up, and only three bytes can make the token boundaries differ from the runs of
// identifier bytes: a quote opens a literal and "//" a comment, which may hold identifier bytes
// of their own. Blanks, digits, symbols and any other byte end an identifier and never start
// one, whatever token they belong to.
#include "SynHighlighterJASSBlocks.h"

#include <bit>
#include <cstdint>

namespace syn {
namespace {

using namespace blocks;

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
    TIdentifierRun lastRun;
    const std::int32_t pos =
        WalkIdentifierRuns(text, FScanPos, length, lastRun, [text, length](std::int32_t at) {
            return SkipOpened(text, at, length);
        });
    if (lastRun.end >= 0) {
        FIdentStart = lastRun.start;
        FIdentLen = lastRun.end - lastRun.start;
    }
    // No token runs past the line's end; a scan restored beyond it stays where it is.
    FTokenStart = pos;
    FScanPos = pos;
    FRangeState = 0;
    FTokenKind = jtLineEnd;
}

} // namespace syn
