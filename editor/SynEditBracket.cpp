// Match bracket: the partner of the bracket right of the caret, across lines, nesting counted,
// brackets in comments and strings skipped by the highlighter's role attributes.
#include "SynEditImpl.h"

#include <algorithm>
#include <utility>

namespace syn {
namespace {

constexpr std::string_view kBrackets = "()[]{}<>";

} // namespace

void TSynEdit::Impl::matchBracket()
{
    const TBufferCoord c = m_caret;
    const std::string_view text = lineText(c.Line);
    if (c.Char > static_cast<int>(text.size()))
        return;
    const char bracket = text[static_cast<std::size_t>(c.Char - 1)];
    const std::size_t kind = kBrackets.find(bracket);
    if (kind == std::string_view::npos)
        return;
    const bool forward = kind % 2 == 0;
    const char partner = kBrackets[kind ^ 1u];

    // The [start, end) byte ranges of a line's comment and string tokens.
    std::vector<std::pair<int, int>> skipped;
    auto loadSkipped = [&](int line) {
        skipped.clear();
        TSynCustomHighlighter* const scanner = highlighter();
        if (!scanner)
            return;
        TSynHighlighterAttributes* const comment = scanner->AttributeForRole(0);
        TSynHighlighterAttributes* const string = scanner->AttributeForRole(3);
        m_document->FlushRescan();
        const TSynScanScope ownScan(*scanner);
        scanner->RestoreRange(m_lines.Range(line - 1));
        scanner->StartLine(lineText(line), line - 1);
        while (!scanner->AtLineEnd()) {
            TSynHighlighterAttributes* const attr = scanner->AttributeOfToken();
            if (attr && (attr == comment || attr == string)) {
                const int start = scanner->TokenStartIndex();
                skipped.emplace_back(start, start + static_cast<int>(scanner->TokenView().size()));
            }
            scanner->NextToken();
        }
    };
    auto isSkipped = [&](int index) {
        return std::any_of(skipped.begin(), skipped.end(), [&](const std::pair<int, int>& r) {
            return index >= r.first && index < r.second;
        });
    };

    loadSkipped(c.Line);
    if (isSkipped(c.Char - 1))
        return; // a bracket inside a comment or string has no partner to look for

    int depth = 1;
    int line = c.Line;
    int index = c.Char - 1;
    for (;;) {
        std::string_view current = lineText(line);
        index += forward ? 1 : -1;
        while (index < 0 || index >= static_cast<int>(current.size())) {
            line += forward ? 1 : -1;
            if (line < 1 || line > lineCount())
                return;
            current = lineText(line);
            loadSkipped(line);
            index = forward ? 0 : static_cast<int>(current.size()) - 1;
        }
        const char ch = current[static_cast<std::size_t>(index)];
        if ((ch != bracket && ch != partner) || isSkipped(index))
            continue;
        depth += ch == bracket ? 1 : -1;
        if (depth == 0) {
            moveCaretTo({index + 1, line}, false);
            return;
        }
    }
}

} // namespace syn
