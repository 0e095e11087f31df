// Lays out one formatted word-list entry: TAB-separated columns and 0x03 style codes become runs
// of bytes with an x position and a font style, for a window to draw and a test to read.
#pragma once

#include "CompletionStrings.h"
#include "SynEditTypes.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace syn {

struct FormattedRun
{
    std::size_t begin = 0; // byte range of the entry drawn by this run
    std::size_t end = 0;
    int x = 0;     // left edge, in pixels from the row's left edge
    int right = 0; // x plus the summed widths of the run's bytes
    TFontStyles style;
    friend bool operator==(const FormattedRun&, const FormattedRun&) = default;
};

// The drawn width of `bytes` in the list font with `style`.
using TextWidthFn = std::function<int(std::string_view bytes, TFontStyles style)>;

// Walks the entry byte by byte from x = 1: a code (0x03 and one letter: B/b bold, I/i italic,
// U/u underline, anything else nothing) changes the style from there on; each TAB flips bold and
// the first one moves x to one pixel right of the width of `biggestWord`; before that first TAB
// bytes that would start at or right of that width are clipped. Neither codes nor TABs are drawn.
std::vector<FormattedRun>
LayoutFormattedText(std::string_view entry, const TextWidthFn& width,
                    std::string_view biggestWord = completion::kBiggestWord);

// Whether the row drawn from `runs` (LayoutFormattedText of `entry`) does not show all of the
// entry: a byte of its first column was clipped at the biggest word's width, or a run passes the
// right edge of a list `areaWidth` pixels wide.
bool FormattedTextIsCut(std::string_view entry, const std::vector<FormattedRun>& runs,
                        int areaWidth);

// The entry's columns without their TABs and codes: the first column, the name (the second),
// and the rest joined by blanks. An entry without a TAB is all name.
struct EntryColumns
{
    std::string first;
    std::string name;
    std::string rest;
};
EntryColumns SplitEntry(std::string_view entry);

} // namespace syn
