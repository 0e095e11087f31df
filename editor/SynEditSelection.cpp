// The selection in its three modes: stream, whole lines and columns; its text, replacing it,
// and moving it by drag and drop.
#include "SynEditImpl.h"

#include <algorithm>

namespace syn {
namespace {

// Expects breaks as a bare '\n': "a\nb" becomes "a\r\nb", while a '\r' already before the '\n'
// would be doubled. The extra sixteenth in the reserve is only a guess at the number of breaks.
std::string withCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

int countBreaks(std::string_view text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

// The anchor may stand after the moving end when the selection was made backwards, so both ends
// are ordered here. Coordinates are written {Char, Line}, both counted from 1. In column mode the
// earlier end can be the right-hand edge, so the block's sides come from columnBounds instead.
TBufferCoord TSynEdit::Impl::blockBegin() const
{
    return std::min(m_anchor, m_movingEnd);
}

TBufferCoord TSynEdit::Impl::blockEnd() const
{
    return std::max(m_anchor, m_movingEnd);
}

// A column selection needs width: with both ends at the same display column it is empty, even when
// they are on different lines. In the other modes it is enough that the two positions differ, so
// line mode with equal ends selects nothing.
bool TSynEdit::Impl::selAvail() const
{
    if (m_selectionMode == smColumn)
        return charToDisplay(m_anchor.Line, m_anchor.Char) !=
               charToDisplay(m_movingEnd.Line, m_movingEnd.Char);
    return m_anchor != m_movingEnd;
}

// Works in display columns, not character positions, because the same character index can fall at
// different screen columns on different lines. Callers turn left and right back into characters
// line by line with displayToChar.
void TSynEdit::Impl::columnBounds(int& left, int& right) const
{
    const int a = charToDisplay(m_anchor.Line, m_anchor.Char);
    const int m = charToDisplay(m_movingEnd.Line, m_movingEnd.Char);
    left = std::min(a, m);
    right = std::max(a, m);
}

std::string TSynEdit::Impl::selText() const
{
    if (!selAvail() || lineCount() == 0)
        return {};
    const TBufferCoord b = blockBegin();
    const TBufferCoord e = blockEnd();
    switch (m_selectionMode) {
    case smNormal: {
        // An end may lie past the last character of its line; it is cut back to the place just
        // after that character before the range is read.
        const TBufferCoord from{std::min(b.Char, lineLength(b.Line) + 1), b.Line};
        const TBufferCoord to{std::min(e.Char, lineLength(e.Line) + 1), e.Line};
        return withCrLf(m_lines.GetRange(from, to));
    }
    // The last line gets a break too, so the text always consists of complete lines, whatever the
    // columns of the two ends.
    case smLine: {
        std::string out;
        for (int line = b.Line; line <= e.Line; ++line) {
            out += lineText(line);
            out += "\r\n";
        }
        return out;
    }
    case smColumn: {
        int left = 0;
        int right = 0;
        columnBounds(left, right);
        std::string out;
        for (int line = b.Line; line <= e.Line; ++line) {
            const std::string_view text = lineText(line);
            const auto c1 = static_cast<std::size_t>(displayToChar(line, left) - 1);
            const auto c2 = static_cast<std::size_t>(displayToChar(line, right) - 1);
            // A line that ends before the left edge adds no characters, but its break below is
            // still written, so each selected line keeps its own row in the result. The last row
            // gets no break.
            if (c1 < text.size())
                out += text.substr(c1, std::min(c2, text.size()) - c1);
            if (line < e.Line)
                out += "\r\n";
        }
        return out;
    }
    }
    return {};
}

// Does nothing without a selection. Otherwise the caret is left where the removed text began,
// which replaceSelection relies on, since insertInMode inserts at the caret. The gap argument
// matters only in line mode, when the last line of the text is among those removed.
void TSynEdit::Impl::deleteSelection(TSynChangeReason reason, TLineGap gap)
{
    if (!selAvail())
        return;
    const TBufferCoord b = blockBegin();
    const TBufferCoord e = blockEnd();
    switch (m_selectionMode) {
    case smNormal:
        editText(b, {std::min(e.Char, lineLength(e.Line) + 1), e.Line}, {}, reason);
        setCaret(b);
        break;
    case smLine:
        // The lines go with their breaks, and the caret stands at the start of the line that
        // followed them. After the last line there is none: one empty line stays in their place
        // (so typing, Enter or Paste go where the lines were, not into the line above), unless
        // the lines are moving elsewhere; the only lines of the text always leave one.
        if (e.Line < lineCount())
            editText({1, b.Line}, {1, e.Line + 1}, {}, reason);
        else if (gap == TLineGap::Close && b.Line > 1)
            editText({lineLength(b.Line - 1) + 1, b.Line - 1}, {lineLength(e.Line) + 1, e.Line}, {},
                     reason);
        else
            editText({1, b.Line}, {lineLength(e.Line) + 1, e.Line}, {}, reason);
        setCaret({1, b.Line});
        break;
    case smColumn: {
        int left = 0;
        int right = 0;
        columnBounds(left, right);
        {
            // Groups the edits of all rows into one undo step. No row's edit removes a line break,
            // so the line numbers of the loop stay valid while it runs.
            const UndoBlock block(m_lines);
            for (int line = b.Line; line <= e.Line; ++line) {
                const int len = lineLength(line);
                const int c1 = displayToChar(line, left);
                const int c2 = std::min(displayToChar(line, right), len + 1);
                // Lines too short to reach the left edge are left alone.
                if (c1 <= len)
                    editText({c1, line}, {c2, line}, {}, reason);
            }
        }
        setCaret({displayToChar(b.Line, left), b.Line});
        break;
    }
    }
    collapseAtCaret();
}

// Inserts at the caret, ignoring any selection, and collapses the selection there at the end. The
// text must already use '\n' alone for its breaks, because the line and column cases look for
// nothing else.
void TSynEdit::Impl::insertInMode(std::string_view text, TSynSelectionMode mode,
                                  TSynChangeReason reason)
{
    const TBufferCoord c = m_caret;
    switch (mode) {
    case smNormal:
        setCaret(editText(c, c, text, reason));
        break;
    case smLine: {
        // Whole lines go in before the caret's line.
        std::string lines(text);
        if (!lines.empty() && lines.back() != '\n')
            lines += '\n';
        editText({1, c.Line}, {1, c.Line}, lines, reason);
        setCaret({1, c.Line + countBreaks(lines)});
        break;
    }
    case smColumn: {
        // One trailing break is dropped, since it would otherwise count as a further, empty row.
        if (!text.empty() && text.back() == '\n')
            text.remove_suffix(1);
        // The display column is taken once, before any edit, so that every row goes in at the same
        // screen column as the first.
        const int x = charToDisplay(c.Line, c.Char);
        TBufferCoord end = c;
        const UndoBlock block(m_lines);
        int line = c.Line;
        std::size_t start = 0;
        for (;;) {
            const std::size_t stop = std::min(text.find('\n', start), text.size());
            const std::string_view piece = text.substr(start, stop - start);
            // When there are more rows than lines below the caret, the text grows by one empty
            // line at its end for the row about to be inserted.
            if (line > lineCount())
                editText({lineLength(lastLine()) + 1, lastLine()},
                         {lineLength(lastLine()) + 1, lastLine()}, "\n", reason);
            end = editText({displayToChar(line, x), line}, {displayToChar(line, x), line}, piece,
                           reason);
            // The find result was capped at the text's size, so reaching it means that this was
            // the last row. Empty text still passes through the loop once.
            if (stop == text.size())
                break;
            start = stop + 1;
            ++line;
        }
        setCaret(end);
        break;
    }
    }
    collapseAtCaret();
}

// The current selection decides how text is removed, insertMode how the new text goes in. When the
// two are not both stream mode, the removal and the insertion are separate edits, held together as
// one undo step by the block.
void TSynEdit::Impl::replaceSelection(std::string_view text, TSynSelectionMode insertMode,
                                      TSynChangeReason reason)
{
    if (m_selectionMode == smNormal && insertMode == smNormal) {
        // One edit: a single change record.
        if (selAvail()) {
            const TBufferCoord b = blockBegin();
            const TBufferCoord e = blockEnd();
            setCaret(editText(b, {std::min(e.Char, lineLength(e.Line) + 1), e.Line}, text, reason));
        } else {
            setCaret(editText(m_caret, m_caret, text, reason));
        }
        collapseAtCaret();
        return;
    }
    const UndoBlock block(m_lines);
    deleteSelection(reason);
    insertInMode(text, insertMode, reason);
}

// Sets both ends, so it drops any existing selection; setBlockEnd must therefore come after it,
// never before. Neither of them moves the caret.
void TSynEdit::Impl::setBlockBegin(TBufferCoord pos)
{
    m_anchor = m_movingEnd = clampCaret(pos);
}

void TSynEdit::Impl::setBlockEnd(TBufferCoord pos)
{
    pos = clampCaret(pos);
    if (m_movingEnd != pos)
        m_movingEnd = pos;
}

void TSynEdit::Impl::selectAll()
{
    m_anchor = {1, 1};
    setCaret({lineLength(lastLine()) + 1, lastLine()});
    // Taken from the caret after setCaret, so that the moving end and the caret agree.
    m_movingEnd = m_caret;
}

// The end is exclusive in stream mode, and so is the right edge in column mode: a point exactly
// there is outside. Line mode looks at the line alone.
bool TSynEdit::Impl::isPointInSelection(TBufferCoord pos) const
{
    if (!selAvail())
        return false;
    const TBufferCoord b = blockBegin();
    const TBufferCoord e = blockEnd();
    switch (m_selectionMode) {
    case smNormal:
        return b <= pos && pos < e;
    case smLine:
        return pos.Line >= b.Line && pos.Line <= e.Line;
    case smColumn: {
        int left = 0;
        int right = 0;
        columnBounds(left, right);
        const int x = charToDisplay(pos.Line, pos.Char);
        return pos.Line >= b.Line && pos.Line <= e.Line && x >= left && x < right;
    }
    }
    return false;
}

namespace {

// The word around a column (a character boundary) as [start, end), 0-based; start == end when
// there is none.
std::pair<int, int> wordBounds(std::string_view text, int column, const TWordChars& words)
{
    // The column counts from 1 and the result from 0. A column just after a word still belongs to
    // it: in "foo bar", column 4 gives [0, 3) and column 5 gives [4, 7). A column further past the
    // end of the line finds no word.
    const std::size_t len = text.size();
    const auto i = static_cast<std::size_t>(column - 1);
    const bool onWord = i < len && words.IsWordAt(text, i);
    const bool afterWord = i > 0 && i <= len && words.IsWordAt(text, words.Prev(text, i));
    if (!onWord && !afterWord)
        return {column - 1, column - 1};
    std::size_t start = std::min(i, len);
    while (start > 0 && words.IsWordAt(text, words.Prev(text, start)))
        start = words.Prev(text, start);
    std::size_t end = std::min(i, len);
    while (end < len && words.IsWordAt(text, end))
        end = words.Next(text, end);
    return {static_cast<int>(start), static_cast<int>(end)};
}

} // namespace

// With no word at the position, start equals end, so the anchor and the caret coincide and any
// earlier selection is gone.
void TSynEdit::Impl::selectWordAt(TBufferCoord pos)
{
    pos = clampCaret(pos);
    const auto [start, end] = wordBounds(lineText(pos.Line), pos.Char, wordChars());
    m_anchor = {start + 1, pos.Line};
    setCaret({end + 1, pos.Line});
    m_movingEnd = m_caret;
}

std::string TSynEdit::Impl::wordAt(TBufferCoord pos) const
{
    const std::string_view text = lineText(pos.Line);
    // wordBounds needs a character boundary, so a column inside a multi-byte character is first
    // brought to one.
    const auto [start, end] =
        wordBounds(text, lineMap(pos.Line).Boundary(TByteColumn(pos.Char)).Value, wordChars());
    if (start >= end)
        return {};
    return std::string(
        text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

void TSynEdit::Impl::moveSelectionTo(TBufferCoord pos)
{
    if (m_readOnly || !selAvail())
        return;
    pos = clampCaret(pos);
    if (isPointInSelection(pos))
        return;
    const TBufferCoord b = blockBegin();
    const TBufferCoord e = blockEnd();
    // The text and mode are read before the deletion, which collapses the selection. selText gives
    // "\r\n" breaks, so they are normalized for insertInMode.
    const std::string text = NormalizeLineBreaks(selText());
    const TSynSelectionMode mode = m_selectionMode;

    // Where pos lands once the selection is gone.
    switch (mode) {
    case smNormal:
        if (e <= pos) {
            if (pos.Line == e.Line)
                pos = {b.Char + (pos.Char - e.Char), b.Line};
            else
                pos.Line -= e.Line - b.Line;
        }
        break;
    case smLine:
        if (pos.Line > e.Line)
            pos.Line -= e.Line - b.Line + 1;
        pos.Char = 1;
        break;
    case smColumn: {
        int left = 0;
        int right = 0;
        columnBounds(left, right);
        const int x = charToDisplay(pos.Line, pos.Char);
        // Only rows crossed by the block become shorter. With the block between display columns 3
        // and 7, a drop at column 10 on such a row goes to column 6.
        if (pos.Line >= b.Line && pos.Line <= e.Line && x >= right)
            pos.Char = displayToChar(pos.Line, x - (right - left));
        break;
    }
    }

    const UndoBlock block(m_lines);
    deleteSelection(TSynChangeReason::crDragDropInsert, TLineGap::Close);
    setCaret(pos);
    const TBufferCoord start = m_caret;
    insertInMode(text, mode, TSynChangeReason::crDragDropInsert);
    // insertInMode has collapsed the selection at its end, so both ends are set again only now.
    m_anchor = mode == smLine ? TBufferCoord{1, start.Line} : start;
    m_movingEnd = m_caret;
}

// ---------------------------------------------------------------------------------------------
// TSynEdit: selection

TBufferCoord TSynEdit::BlockBegin() const
{
    return m_impl->blockBegin();
}

TBufferCoord TSynEdit::BlockEnd() const
{
    return m_impl->blockEnd();
}

// Unlike BlockBegin, this is not ordered: it comes after SelMovingEnd when the selection runs
// backwards.
TBufferCoord TSynEdit::SelAnchor() const
{
    return m_impl->m_anchor;
}

TBufferCoord TSynEdit::SelMovingEnd() const
{
    return m_impl->m_movingEnd;
}

void TSynEdit::SetBlockBegin(TBufferCoord pos)
{
    auto sc = m_impl->scope();
    m_impl->setBlockBegin(pos);
}

void TSynEdit::SetBlockEnd(TBufferCoord pos)
{
    auto sc = m_impl->scope();
    m_impl->setBlockEnd(pos);
}

bool TSynEdit::SelAvail() const
{
    return m_impl->selAvail();
}

std::string TSynEdit::SelText() const
{
    return m_impl->selText();
}

void TSynEdit::SetSelText(std::string_view text)
{
    if (m_impl->m_readOnly)
        return;
    auto sc = m_impl->scope();
    auto& d = *m_impl;
    const auto reason = d.selAvail() ? TSynChangeReason::crReplace : TSynChangeReason::crInsert;
    // The text goes in using the current selection mode, so in column mode it is inserted as a
    // block of rows even when nothing is selected.
    d.replaceSelection(NormalizeLineBreaks(text), d.m_selectionMode, reason);
}

void TSynEdit::ReplaceSpans(const std::vector<std::pair<TBufferCoord, TBufferCoord>>& spans,
                            std::string_view text)
{
    if (m_impl->m_readOnly || spans.empty())
        return;
    auto sc = m_impl->scope();
    auto& d = *m_impl;
    std::vector<std::pair<TBufferCoord, TBufferCoord>> sorted = spans;
    std::sort(sorted.begin(), sorted.end());
    // Last to first, so that the earlier spans keep their columns; the caret moves with the
    // text that stood before it on its line.
    TBufferCoord caret = d.m_caret;
    // Destroyed in reverse order, so the undo step closes before the update block does.
    const Impl::UpdateBlock update(d);
    const UndoBlock block(d.m_lines);
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        const auto [from, to] = *it;
        d.editText(from, to, text, TSynChangeReason::crReplace);
        // Assumes spans that do not overlap, each within one line, and text without breaks.
        // Replacing columns 1 to 4 with six bytes takes a caret at column 10 to 13; a caret inside
        // the span goes to its start. A shifted caret never falls before the span's start, so
        // comparing it with the earlier spans stays valid.
        if (caret.Line == from.Line && caret.Char >= to.Char)
            caret.Char += static_cast<int>(text.size()) - (to.Char - from.Char);
        else if (caret.Line == from.Line && caret.Char > from.Char)
            caret.Char = from.Char;
    }
    d.setCaret(caret);
    d.collapseAtCaret();
}

void TSynEdit::SelectAll()
{
    auto sc = m_impl->scope();
    m_impl->selectAll();
}

void TSynEdit::SelectWordAt(TBufferCoord pos)
{
    auto sc = m_impl->scope();
    m_impl->selectWordAt(pos);
}

void TSynEdit::MoveSelectionTo(TBufferCoord pos)
{
    auto sc = m_impl->scope();
    m_impl->moveSelectionTo(pos);
}

bool TSynEdit::IsPointInSelection(TBufferCoord pos) const
{
    return m_impl->isPointInSelection(pos);
}

} // namespace syn
