// One line of text as the painter draws it: runs of display cells that share one look.
#pragma once

#include "SynEditHighlighter.h"
#include "SynEditTypes.h"
#include "LineMap.h"
#include "TextCodec.h"

#include <QString>

#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ui {

// Display cells with one look. Tabs are already expanded to blanks, bytes decoded through the
// document's codec. In a plain run each UTF-16 unit of Text is one cell; otherwise UnitCells
// gives each unit's cell, counted from Column (wide characters take two cells, a surrogate pair's
// units share one place, and a combining mark follows a dotted circle in its cell).
struct TextRun
{
    int Column = 1; // first display column, from 1
    QString Text;   // for a marker: its label
    int Cells = 0;
    std::vector<int> UnitCells;           // empty: one cell per unit
    syn::TColor Foreground = syn::clNone; // clNone: the editor's colour
    syn::TColor Background = syn::clNone;
    syn::TFontStyles Style;
    bool Selected = false;
    // A boxed label that stands for one byte that is no character ("xE9") or for a character
    // that draws nothing of its own ("BOM"); Invalid tells the two apart.
    bool Marker = false;
    bool Invalid = false;

    int EndColumn() const { return Column + Cells; }
};

// Display columns [Begin, End) of one line; End is kNoEnd when it runs to the window's edge.
struct ColumnSpan
{
    static constexpr int kNoEnd = INT_MAX;
    int Begin = 0;
    int End = 0;
    bool empty() const { return End <= Begin; }
    bool contains(int column) const { return column >= Begin && column < End; }
};

struct LineLayoutRequest
{
    std::string_view Text;
    int LineIndex = 0;       // from 0, as the highlighter counts
    std::intptr_t Range = 0; // the highlighter range stored at the line's start
    int FirstColumn = 1;     // the visible display columns, inclusive
    int LastColumn = INT_MAX;
    ColumnSpan Selection; // selected display columns of this line
    int TabWidth = 4;
    syn::TTextCodec Codec; // how the line's bytes read as characters
    // Where a long line's layout may begin instead of its start: a highlighter state saved at
    // a token boundary of this line and that boundary's place (Resume null: the start).
    const syn::TSynScanState* Resume = nullptr;
    syn::TLinePlace ResumePlace;
};

// Walks the line's tokens with the highlighter (none: the editor's look for all of it) and
// returns the runs that reach into the visible columns, cut where the look or the selection
// changes. The walk stops after the last visible column, so a long line costs only its visible
// part plus the bytes before it.
std::vector<TextRun> LayoutLine(const LineLayoutRequest& request,
                                syn::TSynCustomHighlighter* highlighter);

// A foreground colour for display columns [Begin, End).
struct ColourSpan
{
    int Begin = 0;
    int End = 0;
    syn::TColor Colour = syn::clNone;
};

// Draws the spans' colours over the runs' own, cutting runs where a span starts or ends; a
// selected run keeps the selection's colours.
void ApplyColourSpans(std::vector<TextRun>& runs, const std::vector<ColourSpan>& spans);

} // namespace ui
