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
    const int m = m_search.PatternLength();
    const std::string replacement = NormalizeLineBreaks(replace);
    const int replacementBreaks =
        static_cast<int>(std::count(replacement.begin(), replacement.end(), '\n'));
    const TBufferCoord start = m_caret;

    // Which occurrences the range takes, by selection mode.
    int columnStart = 1;
    int columnEnd = 1;
    if (m_selectionMode == smColumn) {
        columnStart = backwards ? 1 : start.Char;
        columnEnd = backwards ? start.Char : lineLength(lastLine()) + 1;
    }
    const bool columnTest = columnEnd >= columnStart + 2;
    auto inRange = [&](int line, int index) {
        const int col = index + 1;
        switch (m_selectionMode) {
        case smLine:
            return true;
        case smColumn:
            return !columnTest || (col >= columnStart && col + m <= columnEnd);
        case smNormal:
            break;
        }
        if (line != start.Line)
            return true;
        return backwards ? col + m <= start.Char : col >= start.Char;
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
        m_search.FindAll(lineText(line), m_matchStarts);
        std::erase_if(m_matchStarts, [&](int index) { return !inRange(line, index); });
        if (m_matchStarts.empty())
            continue;

        if (!replaceAll) {
            const int index = backwards ? m_matchStarts.back() : m_matchStarts.front();
            const TBufferCoord a{index + 1, line};
            const TBufferCoord b{index + 1 + m, line};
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
        const int first = m_matchStarts.front();
        int pos = first;
        for (const int index : m_matchStarts) {
            middle.append(original, static_cast<std::size_t>(pos),
                          static_cast<std::size_t>(index - pos));
            middle += replacement;
            pos = index + m;
        }
        const TBufferCoord end =
            editText({first + 1, line}, {pos + 1, line}, middle, TSynChangeReason::crReplace);
        const int taken = static_cast<int>(m_matchStarts.size());
        count += taken;

        // The caret and view follow each replacement in the order of the visit. Within one line
        // only the last one visited counts: the first scrolls the line into view, and the
        // others find it shown; the column scrolled to is the last caret's.
        if (replacementBreaks == 0) {
            const int delta = static_cast<int>(replacement.size()) - m;
            const int i = backwards ? 0 : taken - 1;
            const int startCol = m_matchStarts[static_cast<std::size_t>(i)] + 1 + i * delta;
            m_caret = clampCaret(
                {backwards ? startCol : startCol + static_cast<int>(replacement.size()), line});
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
