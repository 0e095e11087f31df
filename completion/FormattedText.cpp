// The formatted-text routine of the completion list, without a canvas.
#include "FormattedText.h"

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

} // namespace syn
