// Search and replace: from the caret to one end of the text without wrap-around, line by line,
// non-overlapping occurrences, with the range rules of the selection modes and the scrolling
// that shows each match. Replace All is one undo step and repaints once.
#include "SynEditImpl.h"

#include <algorithm>
#include <optional>

namespace syn {

int TSynEdit::Impl::searchReplace(std::string_view search, std::string_view replace,
                                  TSynSearchOptions options)
{
    if (search.empty())
        return 0;
    const bool backwards = (options & ssoBackwards) != 0;
    const bool replaceAll = (options & ssoReplaceAll) != 0;
    const bool replaceOne = !replaceAll && (options & ssoReplace) != 0;
    if ((replaceAll || replaceOne) && m_readOnly)
        return 0;
    m_search.SetPattern(search, (options & ssoMatchCase) != 0, (options & ssoWholeWord) != 0,
                        m_codec);
    const std::string replacement = NormalizeLineBreaks(replace);
    const int replacementBreaks =
        static_cast<int>(std::count(replacement.begin(), replacement.end(), '\n'));
    const int replacementLength = static_cast<int>(replacement.size());
    const TBufferCoord start = m_caret;

    // Which occurrences the range takes, by selection mode.
    int columnStart = 1;
    int columnEnd = 1;
    if (m_selectionMode == smColumn) {
        columnStart = backwards ? 1 : start.Char;
        columnEnd = backwards ? start.Char : lineLength(lastLine()) + 1;
    }
    const bool columnTest = columnEnd >= columnStart + 2;
    auto inRange = [&](int line, const TSearchMatch& match) {
        const int col = match.Start + 1;
        switch (m_selectionMode) {
        case smLine:
            return true;
        case smColumn:
            return !columnTest || (col >= columnStart && col + match.Length <= columnEnd);
        case smNormal:
            break;
        }
        if (line != start.Line)
            return true;
        return backwards ? col + match.Length <= start.Char : col >= start.Char;
    };

    // Replace All is one undo step of its own; single Replace presses group like typing does.
    std::optional<UpdateBlock> update;
    std::optional<UndoBlock> block;
    if (replaceAll) {
        update.emplace(*this);
        block.emplace(m_lines);
        m_lines.AddGroupBreak();
    }

    int count = 0;
    std::string middle;
    const int step = backwards ? -1 : 1;
    for (int line = start.Line; line >= 1 && line <= lineCount(); line += step) {
        m_search.FindAll(lineText(line), m_matches);
        std::erase_if(m_matches, [&](const TSearchMatch& match) { return !inRange(line, match); });
        if (m_matches.empty())
            continue;

        if (!replaceAll) {
            const TSearchMatch& match = backwards ? m_matches.back() : m_matches.front();
            const TBufferCoord a{match.Start + 1, line};
            const TBufferCoord b{match.Start + 1 + match.Length, line};
            m_anchor = a;
            m_movingEnd = b;
            m_caret = backwards ? a : b;
            scrollToMatch();
            if (replaceOne) {
                const TBufferCoord end = editText(a, b, replacement, TSynChangeReason::crReplace);
                // Trimming may have shortened the line to before the caret's place.
                m_caret = clampCaret(backwards ? a : end);
                collapseAtCaret();
                scrollToMatch();
            }
            return 1;
        }

        // Replace All: one edit per line, from its first occurrence to the end of its last. The
        // line's bytes stay valid until the edit, which comes after the last read of them.
        const std::string_view original = lineText(line);
        middle.clear();
        const int first = m_matches.front().Start;
        int pos = first;
        for (const TSearchMatch& match : m_matches) {
            middle.append(original, static_cast<std::size_t>(pos),
                          static_cast<std::size_t>(match.Start - pos));
            middle += replacement;
            pos = match.Start + match.Length;
        }
        // The undo step keeps the caret and selection from before its first change: the caret
        // then stands at the first occurrence the run replaced, so that undoing it shows where
        // the text changed back.
        if (count == 0) {
            m_caret = {(backwards ? m_matches.back().Start : first) + 1, line};
            collapseAtCaret();
        }
        const TBufferCoord end =
            editText({first + 1, line}, {pos + 1, line}, middle, TSynChangeReason::crReplace);
        const int taken = static_cast<int>(m_matches.size());
        count += taken;

        // The caret and view follow each replacement in the order of the visit. Within one line
        // only the last one visited counts: the first scrolls the line into view, and the
        // others find it shown; the column scrolled to is the last caret's.
        if (replacementBreaks == 0) {
            // Where the replacement of the last occurrence visited starts once those before it
            // are replaced: the first one backwards, the last one forward.
            const int startCol =
                first + 1 + (backwards ? 0 : static_cast<int>(middle.size()) - replacementLength);
            m_caret = clampCaret({backwards ? startCol : startCol + replacementLength, line});
            scrollToMatch();
        } else {
            m_caret = clampCaret(backwards ? TBufferCoord{first + 1, line} : end);
            scrollToMatch();
            if (!backwards)
                line += replacementBreaks * taken;
        }
        collapseAtCaret();
    }

    if (replaceAll) {
        block.reset();
        m_lines.AddGroupBreak();
    }
    return count;
}

} // namespace syn
