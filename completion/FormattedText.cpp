// The formatted-text routine of the completion list, without a canvas.
#include "FormattedText.h"

#include <algorithm>

namespace syn {

namespace {

constexpr char kCodeByte = '\x03';

void applyCode(char code, TFontStyles& style)
{
    switch (code) {
    case 'B':
        style.include(fsBold);
        break;
    case 'b':
        style.exclude(fsBold);
        break;
    case 'I':
        style.include(fsItalic);
        break;
    case 'i':
        style.exclude(fsItalic);
        break;
    case 'U':
        style.include(fsUnderline);
        break;
    case 'u':
        style.exclude(fsUnderline);
        break;
    default:
        break; // an unknown code is skipped with no effect
    }
}

} // namespace

// With every byte 10 pixels wide and a biggest word of 100, "call", a TAB and "Foo" give two runs:
// bytes 0 to 4 from x 1 to 41, then bytes 5 to 8 in bold from x 101 to 131.
std::vector<FormattedRun> LayoutFormattedText(std::string_view entry, const TextWidthFn& width,
                                              std::string_view biggestWord)
{
    std::vector<FormattedRun> runs;
    const bool hasTab = entry.find('\t') != std::string_view::npos;
    TFontStyles style;
    int x = 1;
    bool boldColumn = false;
    bool aligned = false;

    std::size_t i = 0;
    while (i < entry.size()) {
        const char c = entry[i];
        if (c == kCodeByte) {
            // A code byte at the very end has no letter to read; the step of 2 then simply ends
            // the loop.
            if (i + 1 < entry.size())
                applyCode(entry[i + 1], style);
            i += 2;
            continue;
        }
        if (c == '\t') {
            boldColumn = !boldColumn;
            if (boldColumn) {
                style.include(fsBold);
            } else {
                style.exclude(fsBold);
                x += 1;
            }
            // The bold flag was changed just above, so the biggest word is measured in bold here.
            // Later TABs leave x where the text ended, plus one pixel when they switch bold off.
            if (!aligned) {
                x = width(biggestWord, style) + 1;
                aligned = true;
            }
            ++i;
            continue;
        }
        // The first column is clipped at the width of the biggest word.
        if (hasTab && !aligned && x >= width(biggestWord, style)) {
            ++i;
            continue;
        }
        const int w = width(entry.substr(i, 1), style);
        // A skipped code, TAB or clipped byte leaves end short of i and forces a new run, so a
        // run's byte range holds nothing but drawn bytes.
        if (!runs.empty() && runs.back().end == i && runs.back().right == x &&
            runs.back().style == style) {
            runs.back().end = i + 1;
            runs.back().right = x + w;
        } else {
            runs.push_back(FormattedRun{i, i + 1, x, x + w, style});
        }
        x += w;
        ++i;
    }
    return runs;
}

bool FormattedTextIsCut(std::string_view entry, const std::vector<FormattedRun>& runs,
                        int areaWidth)
{
    for (const FormattedRun& run : runs) {
        // A run that ends exactly at areaWidth still fits.
        if (run.right > areaWidth)
            return true;
    }
    // Every byte of the first column that is no code must lie in a run.
    const std::size_t tab = entry.find('\t');
    if (tab == std::string_view::npos)
        return false;
    // Clipped bytes leave no run, so comparing counts reveals them: five bytes before the TAB with
    // three in runs means the row is cut.
    std::size_t drawn = 0;
    for (const FormattedRun& run : runs) {
        if (run.begin < tab)
            drawn += std::min(run.end, tab) - run.begin;
    }
    std::size_t shown = 0;
    for (std::size_t i = 0; i < tab; ++i) {
        // Steps over the code letter as well, as the layout does, so neither byte is expected in a
        // run.
        if (entry[i] == kCodeByte)
            ++i;
        else
            ++shown;
    }
    return drawn < shown;
}

EntryColumns SplitEntry(std::string_view entry)
{
    EntryColumns columns;
    const bool hasTab = entry.find('\t') != std::string_view::npos;
    // Starting at 1 without a TAB sends all the text to name.
    int column = hasTab ? 0 : 1;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const char c = entry[i];
        if (c == kCodeByte) {
            ++i;
            continue;
        }
        if (c == '\t') {
            ++column;
            // The blank is added only between two pieces, and adjacent TABs add just one: columns
            // a, b, c, an empty one and d give the rest "c d".
            if (column > 2 && !columns.rest.empty() && columns.rest.back() != ' ')
                columns.rest += ' ';
            continue;
        }
        (column == 0 ? columns.first : column == 1 ? columns.name : columns.rest) += c;
    }
    return columns;
}

} // namespace syn
