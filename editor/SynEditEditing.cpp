// Editing commands: typing, line breaks with auto-indent, the deletes, trailing-blank trimming,
// smart tab delete, Tab and Shift+Tab, and block indent and unindent.
#include "SynEditImpl.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace syn {
namespace {

// Drops the trailing blanks (codes 1 to 32) of every '\n'-separated line, in place.
void trimLines(std::string& block)
{
    std::size_t write = 0;
    std::size_t lastKept = 0; // write position just after the last non-blank of the line
    for (std::size_t read = 0; read < block.size(); ++read) {
        const char c = block[read];
        if (c == '\n') {
            write = lastKept;
            block[write++] = '\n';
            lastKept = write;
            continue;
        }
        block[write++] = c;
        if (!isBlankByte(c))
            lastKept = write;
    }
    block.resize(lastKept);
}

// The position reached after walking `offset` bytes of block from its start at (1, firstLine).
TBufferCoord positionInBlock(std::string_view block, std::size_t offset, int firstLine)
{
    int line = firstLine;
    std::size_t lineStart = 0;
    const char* p = block.data();
    const char* const end = p + offset;
    while (p < end) {
        const auto* nl =
            static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!nl)
            break;
        ++line;
        lineStart = static_cast<std::size_t>(nl - block.data()) + 1;
        p = nl + 1;
    }
    return {static_cast<int>(offset - lineStart) + 1, line};
}

int leadingBlanks(std::string_view text)
{
    int n = 0;
    while (n < static_cast<int>(text.size()) && isBlankByte(text[static_cast<std::size_t>(n)]))
        ++n;
    return n;
}

bool allBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), isBlankByte);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The edit primitive

TBufferCoord TSynEdit::Impl::editText(TBufferCoord from, TBufferCoord to, std::string_view text,
                                      TSynChangeReason reason)
{
    // Where the inserted text ends, before any trimming.
    TBufferCoord end = from;
    if (const auto lastBreak = text.rfind('\n'); lastBreak != std::string_view::npos) {
        end.Line = from.Line + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        end.Char = static_cast<int>(text.size() - lastBreak);
    } else {
        end.Char = from.Char + static_cast<int>(text.size());
    }
    if (to < from)
        to = from;

    const bool trim = (m_options & eoTrimTrailingSpaces) != 0;
    const std::string_view first = lineText(from.Line);
    const std::string_view last = lineText(to.Line);
    const auto fromIndex = static_cast<std::size_t>(from.Char - 1);
    const auto toIndex = std::min(static_cast<std::size_t>(to.Char - 1), last.size());

    // Only the stretch that can change is copied, so that a keystroke in a very long line stays
    // cheap: the first line up to its last non-blank before `from` (trimming stops there), and
    // the rest of the last line when it ends in a non-blank (trimming leaves it whole).
    std::size_t head0 = std::min(fromIndex, first.size());
    while (trim && head0 > 0 && isBlankByte(first[head0 - 1]))
        --head0;
    const bool keepRest = toIndex < last.size() && (!trim || !isBlankByte(last.back()));
    const std::size_t restKept = keepRest ? last.size() - toIndex : 0;

    std::string block;
    block.reserve(fromIndex - std::min(head0, fromIndex) + text.size() + 1);
    block.append(first.substr(head0, std::min(fromIndex, first.size()) - head0));
    if (fromIndex > first.size())
        block.append(fromIndex - first.size(), ' '); // a caret beyond the end pads with blanks
    block.append(text);
    block.append(last.substr(toIndex, last.size() - toIndex - restKept));
    if (trim) {
        // The kept rest goes on the last line: a stand-in for it keeps that line from trimming.
        if (keepRest)
            block += 'x';
        trimLines(block);
        if (keepRest)
            block.pop_back();
    }

    if (lineCount() == 0) {
        if (!block.empty() || text.find('\n') != std::string_view::npos) {
            std::vector<std::string> lines;
            std::size_t start = 0;
            for (;;) {
                const std::size_t stop = std::min(block.find('\n', start), block.size());
                lines.emplace_back(block.substr(start, stop - start));
                if (stop == block.size())
                    break;
                start = stop + 1;
            }
            m_lines.InsertLines(0, lines, reason, state());
        }
        return end;
    }

    // Only the bytes that differ go through the line list, so undo records stay small. Within
    // one line they are read in place (its bytes stay put until the edit below); a stretch over
    // several lines is gathered with its breaks.
    std::string gathered;
    std::string_view old;
    if (from.Line == to.Line) {
        old = first.substr(head0, last.size() - restKept - head0);
    } else {
        gathered = m_lines.GetRange({static_cast<int>(head0) + 1, from.Line},
                                    {static_cast<int>(last.size() - restKept) + 1, to.Line});
        old = gathered;
    }
    if (old == block)
        return end;
    const std::size_t limit = std::min(old.size(), block.size());
    std::size_t head = 0;
    while (head < limit && old[head] == block[head])
        ++head;
    std::size_t tail = 0;
    while (tail < limit - head && old[old.size() - 1 - tail] == block[block.size() - 1 - tail])
        ++tail;
    // The gathered stretch starts at column head0 + 1 of its first line.
    const auto at = [&](std::size_t offset) {
        TBufferCoord p = positionInBlock(old, offset, from.Line);
        if (p.Line == from.Line)
            p.Char += static_cast<int>(head0);
        return p;
    };
    const TBufferCoord a = at(head);
    const TBufferCoord b = at(old.size() - tail);
    m_lines.Replace(a, b, std::string_view(block).substr(head, block.size() - tail - head), reason,
                    state());
    return end;
}

// ---------------------------------------------------------------------------------------------
// Typing and line breaks

void TSynEdit::Impl::typeChar(char ch)
{
    const auto code = static_cast<unsigned char>(ch);
    if (m_readOnly || code < 32 || code == 127)
        return;
    const std::string_view one(&ch, 1);
    if (selAvail()) {
        replaceSelection(one, smNormal, TSynChangeReason::crInsert);
        return;
    }
    const TBufferCoord c = m_caret;
    TBufferCoord to = c;
    if (!m_insertMode && c.Char <= lineLength(c.Line))
        to.Char = lineMap(c.Line).NextChar(TByteColumn(c.Char)).Value; // overwrite the character
    setCaret(editText(c, to, one, TSynChangeReason::crInsert));
    collapseAtCaret();
}

void TSynEdit::Impl::typeText(std::string_view text)
{
    if (m_readOnly)
        return;
    // Control characters type nothing, as single keys do.
    std::string typed;
    int characters = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t next = std::min(m_codec.NextBoundary(text, pos), text.size());
        const auto lead = static_cast<unsigned char>(text[pos]);
        if (lead >= 32 && lead != 127) {
            typed.append(text.substr(pos, next - pos));
            ++characters;
        }
        pos = next;
    }
    if (typed.empty())
        return;
    if (selAvail()) {
        replaceSelection(typed, smNormal, TSynChangeReason::crInsert);
        return;
    }
    const TBufferCoord c = m_caret;
    TBufferCoord to = c;
    if (!m_insertMode) {
        // Each typed character takes the place of one character of the line.
        const TLineMap map = lineMap(c.Line);
        const int length = lineLength(c.Line);
        for (int i = 0; i < characters && to.Char <= length; ++i)
            to.Char = map.NextChar(TByteColumn(to.Char)).Value;
    }
    setCaret(editText(c, to, typed, TSynChangeReason::crInsert));
    collapseAtCaret();
}

void TSynEdit::Impl::lineBreak()
{
    if (m_readOnly)
        return;
    std::optional<UndoBlock> block;
    if (selAvail()) {
        block.emplace(m_lines);
        deleteSelection(TSynChangeReason::crDelete);
    }
    const TBufferCoord c = m_caret;
    const std::string_view text = lineText(c.Line);
    int indent = 0;
    std::string inserted = "\n";
    if (m_options & eoAutoIndent) {
        if (text.empty()) {
            // An empty line inserts no blanks: the caret goes to the indentation above.
            for (int line = c.Line - 1; line >= 1; --line) {
                if (const std::string_view above = lineText(line); !above.empty()) {
                    indent = leadingBlanks(above);
                    break;
                }
            }
        } else {
            // A caret inside the indentation keeps the line's own blanks after it.
            indent = std::min(leadingBlanks(text), c.Char - 1);
            inserted.append(static_cast<std::size_t>(indent), ' ');
        }
    }
    const int x = std::min(c.Char, static_cast<int>(text.size()) + 1);
    editText({x, c.Line}, {x, c.Line}, inserted, TSynChangeReason::crLineBreak);
    block.reset();
    setCaret({indent + 1, c.Line + 1});
    collapseAtCaret();
}

void TSynEdit::Impl::insertLine()
{
    if (m_readOnly)
        return;
    const TBufferCoord c = m_caret;
    const int x = std::min(c.Char, lineLength(c.Line) + 1);
    editText({x, c.Line}, {x, c.Line}, "\n", TSynChangeReason::crLineBreak);
    setCaret(c);
    collapseAtCaret();
}

// ---------------------------------------------------------------------------------------------
// Deleting

TCharColumn TSynEdit::Impl::smartTabDeleteTarget(int line, TCharColumn caret) const
{
    // Indentation counts characters: the leading blanks (each a character of one byte in every
    // encoding), and beyond a line's end the columns up to the caret.
    const int indent = caret.Value - 1;
    // An empty line above is indented 0, so it ends the search at column 1.
    for (int above = line - 1; above >= 1; --above) {
        if (const int lead = leadingBlanks(lineText(above)); lead < indent)
            return TCharColumn(lead + 1);
    }
    return TCharColumn(1);
}

void TSynEdit::Impl::deleteLastChar()
{
    if (m_readOnly)
        return;
    if (selAvail()) {
        deleteSelection(TSynChangeReason::crDelete);
        return;
    }
    const TBufferCoord c = m_caret;
    const TLineMap map = lineMap(c.Line);
    const std::string_view text = map.Line();
    const int len = static_cast<int>(text.size());
    if (c.Char == 1) {
        if (c.Line > 1) {
            const int prevLen = lineLength(c.Line - 1);
            editText({prevLen + 1, c.Line - 1}, {1, c.Line}, {}, TSynChangeReason::crDelete);
            setCaret({prevLen + 1, c.Line - 1});
        }
    } else if ((m_options & eoSmartTabDelete) &&
               allBlank(text.substr(0, static_cast<std::size_t>(std::min(c.Char - 1, len))))) {
        // Only blanks before the caret: its own leading blanks, and beyond the end of a line of
        // blanks (an empty one too) the columns up to it, which typing would fill with spaces.
        const int target =
            map.ByteOfChar(smartTabDeleteTarget(c.Line, map.CharOf(TByteColumn(c.Char)))).Value;
        if (target <= len)
            editText({target, c.Line}, {std::min(c.Char, len + 1), c.Line}, {},
                     TSynChangeReason::crDelete);
        setCaret({target, c.Line});
    } else {
        // Beyond the end of a line with text the character before the caret is one of the gap's
        // columns: nothing is stored there, so only the caret moves.
        const int previous = map.PrevChar(TByteColumn(c.Char)).Value;
        if (c.Char <= len + 1)
            editText({previous, c.Line}, c, {}, TSynChangeReason::crDelete);
        setCaret({previous, c.Line});
    }
    collapseAtCaret();
}

void TSynEdit::Impl::deleteChar()
{
    if (m_readOnly)
        return;
    if (selAvail()) {
        deleteSelection(TSynChangeReason::crDelete);
        return;
    }
    const TBufferCoord c = m_caret;
    if (c.Char <= lineLength(c.Line))
        editText(c, {lineMap(c.Line).NextChar(TByteColumn(c.Char)).Value, c.Line}, {},
                 TSynChangeReason::crDelete);
    else if (c.Line < lineCount())
        editText(c, {1, c.Line + 1}, {}, TSynChangeReason::crDelete); // joins the next line
    setCaret(c);
    collapseAtCaret();
}

void TSynEdit::Impl::deleteWord()
{
    if (m_readOnly)
        return;
    const TBufferCoord c = m_caret;
    const TBufferCoord target = nextWordPos(c);
    if (c < target && !(target.Line == c.Line && c.Char > lineLength(c.Line)))
        editText(c, target, {}, TSynChangeReason::crDelete);
    setCaret(c);
    collapseAtCaret();
}

void TSynEdit::Impl::deleteLastWord()
{
    if (m_readOnly)
        return;
    const TBufferCoord c = m_caret;
    const TBufferCoord target = prevWordPos(c);
    const TBufferCoord to{std::min(c.Char, lineLength(c.Line) + 1), c.Line};
    if (target < to)
        editText(target, to, {}, TSynChangeReason::crDelete);
    setCaret(target);
    collapseAtCaret();
}

void TSynEdit::Impl::deleteToLineEnd()
{
    if (m_readOnly)
        return;
    const TBufferCoord c = m_caret;
    const int len = lineLength(c.Line);
    if (c.Char <= len)
        editText(c, {len + 1, c.Line}, {}, TSynChangeReason::crDelete);
    setCaret(c);
    collapseAtCaret();
}

void TSynEdit::Impl::deleteToLineStart()
{
    if (m_readOnly)
        return;
    const TBufferCoord c = m_caret;
    const int to = std::min(c.Char, lineLength(c.Line) + 1);
    if (to > 1)
        editText({1, c.Line}, {to, c.Line}, {}, TSynChangeReason::crDelete);
    setCaret({1, c.Line});
    collapseAtCaret();
}

void TSynEdit::Impl::deleteLine()
{
    if (m_readOnly || lineCount() == 0)
        return;
    const int line = m_caret.Line;
    if (lineCount() == 1)
        editText({1, 1}, {lineLength(1) + 1, 1}, {}, TSynChangeReason::crDelete);
    else // the line leaves whole, so a bookmark on it leaves too
        m_lines.DeleteLines(line - 1, 1, TSynChangeReason::crDelete, state());
    setCaret({1, std::min(line, lastLine())});
    collapseAtCaret();
}

void TSynEdit::Impl::clearAllUndoable()
{
    if (m_readOnly || lineCount() == 0)
        return;
    editText({1, 1}, {lineLength(lastLine()) + 1, lastLine()}, {}, TSynChangeReason::crDeleteAll);
    setCaret({1, 1});
    collapseAtCaret();
}

// ---------------------------------------------------------------------------------------------
// Tab and Shift+Tab: smart tabs that align with the words of the lines above, spaces only

void TSynEdit::Impl::tab()
{
    if (m_readOnly)
        return;
    // The caret's column, the lengths of the lines above and the distance to the next word all
    // count characters, whatever cells a tab or a wide character covers; so do the tab stops,
    // every fourth character column.
    const TCharColumn x = charColumn(m_caret.Line, TByteColumn(m_caret.Char));
    int n = kTabWidth - (x.Value - 1) % kTabWidth;
    if (m_options & eoSmartTabs) {
        for (int line = m_caret.Line - 1; line >= 1; --line) {
            const TLineMap map = lineMap(line);
            const std::string_view above = map.Line();
            const int length = static_cast<int>(above.size());
            TByteColumn i = byteOfChar(line, x);
            if (i.Value > length)
                continue; // fewer than x characters
            // The non-blank characters from column x, then the blanks after them.
            int count = 0;
            while (i.Value <= length &&
                   !isBlankByte(above[static_cast<std::size_t>(i.Value - 1)])) {
                i = map.NextChar(i);
                ++count;
            }
            while (i.Value <= length && isBlankByte(above[static_cast<std::size_t>(i.Value - 1)])) {
                i = map.NextChar(i);
                ++count;
            }
            n = count;
            break;
        }
    }
    const std::string inserted = (m_options & eoTabsToSpaces)
                                     ? std::string(static_cast<std::size_t>(n), ' ')
                                     : std::string(1, '\t');
    replaceSelection(inserted, smNormal, TSynChangeReason::crWhiteSpaceAdd);
}

void TSynEdit::Impl::shiftTab()
{
    if (m_readOnly)
        return;
    // Columns count characters, as Tab's do; the tab stops are character columns 1, 5, 9, ...
    const TBufferCoord c = m_caret;
    const TLineMap own = lineMap(c.Line);
    // Whether the character at a byte column of a line is a blank (beyond the end: yes).
    auto blankAt = [](const TLineMap& map, TByteColumn at) {
        return at.Value > static_cast<int>(map.Line().size()) ||
               isBlankByte(map.Line()[static_cast<std::size_t>(at.Value - 1)]);
    };
    const TCharColumn x = charColumn(c.Line, TByteColumn(c.Char));
    std::optional<TCharColumn> target;
    if (x.Value > 1 && (m_options & eoSmartTabs)) {
        // The start of the word before column x in the nearest line above that is at least
        // x - 1 characters long: left from column x - 1 over blanks, then over non-blanks.
        for (int line = c.Line - 1; line >= 1 && !target; --line) {
            const TLineMap above = lineMap(line);
            TByteColumn at = byteOfChar(line, x - 1);
            if (at.Value > static_cast<int>(above.Line().size()))
                continue;
            TCharColumn j = x - 1;
            while (j.Value > 1 && blankAt(above, at)) {
                at = above.PrevChar(at);
                j = j - 1;
            }
            while (j.Value > 1 && !blankAt(above, above.PrevChar(at))) {
                at = above.PrevChar(at);
                j = j - 1;
            }
            target = j;
        }
    }
    if (!target) {
        // Back over the blanks of the caret's own line to the previous tab stop.
        TByteColumn at(c.Char);
        TCharColumn j = x;
        while (j.Value > 1 && blankAt(own, own.PrevChar(at))) {
            at = own.PrevChar(at);
            j = j - 1;
            if ((j.Value - 1) % kTabWidth == 0)
                break;
        }
        target = j;
    }
    if (*target == x)
        return;
    // Every character between the target and the caret goes, as one step.
    const int i = byteOfChar(c.Line, *target).Value;
    const int length = static_cast<int>(own.Line().size());
    if (i <= length)
        editText({i, c.Line}, {std::min(c.Char, length + 1), c.Line}, {},
                 TSynChangeReason::crDelete);
    setCaret({i, c.Line});
    collapseAtCaret();
}

// ---------------------------------------------------------------------------------------------
// Block indent and unindent: one undo step each; the selection keeps covering the same text

void TSynEdit::Impl::blockIndent()
{
    if (m_readOnly || !selAvail())
        return;
    const TBufferCoord b = blockBegin();
    const TBufferCoord e = blockEnd();
    const int lastConcerned = (e.Char == 1 && e.Line > b.Line) ? e.Line - 1 : e.Line;
    const std::string spaces(static_cast<std::size_t>(kTabWidth), ' ');
    std::vector<int> added(static_cast<std::size_t>(lastConcerned - b.Line + 1), 0);
    {
        const UndoBlock block(m_lines);
        for (int line = b.Line; line <= lastConcerned; ++line) {
            // Trimming also drops trailing blanks, so the length change is no measure: the text
            // of a line with any moves right by the indent, a blank line keeps no blanks at all.
            const bool hasText = !allBlank(lineText(line));
            editText({1, line}, {1, line}, spaces, TSynChangeReason::crIndent);
            added[static_cast<std::size_t>(line - b.Line)] = hasText ? kTabWidth : 0;
        }
    }
    auto shift = [&](TBufferCoord& p) {
        if (p.Line >= b.Line && p.Line <= lastConcerned)
            p.Char += added[static_cast<std::size_t>(p.Line - b.Line)];
    };
    shift(m_anchor);
    shift(m_movingEnd);
    TBufferCoord caret = m_caret;
    shift(caret);
    setCaret(caret);
}

void TSynEdit::Impl::blockUnindent()
{
    if (m_readOnly || !selAvail())
        return;
    const TBufferCoord b = blockBegin();
    const TBufferCoord e = blockEnd();
    const int lastConcerned = (e.Char == 1 && e.Line > b.Line) ? e.Line - 1 : e.Line;
    std::vector<int> removed(static_cast<std::size_t>(lastConcerned - b.Line + 1), 0);
    bool any = false;
    for (int line = b.Line; line <= lastConcerned; ++line) {
        const std::string_view text = lineText(line);
        int n = 0;
        while (n < kTabWidth && n < static_cast<int>(text.size()) &&
               text[static_cast<std::size_t>(n)] == ' ')
            ++n;
        removed[static_cast<std::size_t>(line - b.Line)] = n;
        any = any || n > 0;
    }
    if (!any)
        return;
    {
        const UndoBlock block(m_lines);
        for (int line = b.Line; line <= lastConcerned; ++line)
            if (const int n = removed[static_cast<std::size_t>(line - b.Line)]; n > 0)
                editText({1, line}, {n + 1, line}, {}, TSynChangeReason::crUnindent);
    }
    auto shift = [&](TBufferCoord& p) {
        if (p.Line >= b.Line && p.Line <= lastConcerned)
            p.Char = std::max(1, p.Char - removed[static_cast<std::size_t>(p.Line - b.Line)]);
    };
    shift(m_anchor);
    shift(m_movingEnd);
    TBufferCoord caret = m_caret;
    shift(caret);
    setCaret(caret);
}

} // namespace syn
