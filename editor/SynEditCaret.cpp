// Caret movement, words, display columns and the view geometry in text units.
#include "SynEditImpl.h"

#include "CodePage.h"
#include "UnicodeTables.h"

#include <algorithm>

namespace syn {

// Moves the caret through the text and keeps the selection ends and the scroll position in step
// with it. Lines and columns count from 1, and a caret column is a byte position, converted to
// display columns where tabs or the view matter. A movement command works out its target from the
// old caret in executeMovement; moveCaretTo then clamps it, scrolls to it and extends or collapses
// the selection. Public setters open a scope before they change this shared state. lineText yields
// an empty view for a line outside the text, so the word and column code can ask without checking
// first.
std::string_view TSynEdit::Impl::lineText(int line) const
{
    if (line < 1 || line > lineCount())
        return {};
    return m_lines.Get(line - 1);
}

TSynIdentChars TSynEdit::Impl::identChars() const
{
    if (m_highlighter)
        return m_highlighter->IdentifierCharSet();
    // Without a highlighter a word is letters, digits and the underscore.
    TSynIdentChars set;
    for (int b = 0; b < 256; ++b)
        set[static_cast<std::size_t>(b)] =
            b == '_' || codepage::IsAlphaNumeric(static_cast<unsigned char>(b));
    return set;
}

// The byte table decides for single-byte encodings and for ASCII; any other byte is decoded as a
// whole character, and invalid sequences and markers separate words. pos must lie inside text, as
// it is read unchecked.
bool TWordChars::IsWordAt(std::string_view text, std::size_t pos) const
{
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (m_codec.SingleByte() || byte < 0x80)
        return m_ident[byte];
    const TDecodedChar ch = m_codec.Decode(text, pos);
    return ch.Valid && !ch.Marker && unicode::IsWordCharacter(ch.CodePoint);
}

// ---------------------------------------------------------------------------------------------
// Caret

TBufferCoord TSynEdit::Impl::clampCaret(TBufferCoord pos) const
{
    // The line is settled first because the map and the length below belong to the clamped line.
    pos.Line = std::clamp(pos.Line, 1, lastLine());
    const TLineMap map = lineMap(pos.Line);
    const int len = lineLength(pos.Line);
    // Beyond the end of a line the caret may go up to the MaxLeftChar-th character (there each
    // column is one character and one byte; tabs before it do not count their cells). Within
    // the text and just after it the caret always may stand, on character boundaries, so the
    // end of a longer line stays reachable.
    if (pos.Char > len + 1) {
        // Without eoScrollPastEol the caret stops just after the text: on a 5-byte line, Char 20
        // becomes 6.
        int maxX = len + 1;
        if (m_options & eoScrollPastEol)
            maxX = std::max(maxX, map.ByteOfChar(TCharColumn(kMaxLeftChar)).Value);
        pos.Char = std::min(pos.Char, maxX);
        return pos;
    }
    pos.Char = map.Boundary(TByteColumn(std::max(pos.Char, 1))).Value;
    return pos;
}

// Leaves m_anchor and m_movingEnd alone; callers that move the selection too must update them
// afterwards, from the clamped m_caret.
void TSynEdit::Impl::setCaret(TBufferCoord pos, bool ensureVisible)
{
    m_caret = clampCaret(pos);
    if (ensureVisible)
        ensureCaretVisible();
}

void TSynEdit::Impl::collapseAtCaret()
{
    m_anchor = m_movingEnd = m_caret;
}

void TSynEdit::Impl::moveCaretTo(TBufferCoord pos, bool extend)
{
    // Saved before the move, since a selection that starts now is anchored where the caret was.
    // One already begun keeps its anchor and only its moving end follows.
    const TBufferCoord before = m_caret;
    setCaret(pos);
    if (extend) {
        if (!selectionBegun())
            m_anchor = before;
        m_movingEnd = m_caret;
    } else {
        collapseAtCaret();
    }
}

// ---------------------------------------------------------------------------------------------
// View geometry

int TSynEdit::Impl::maxTopLine() const
{
    if (m_options & eoScrollPastEof)
        return lastLine();
    // The last line then sits on the bottom row: 100 lines in a 30-row window give 71. A text
    // shorter than the window gives 1.
    return std::max(1, lineCount() - m_linesInWindow + 1);
}

void TSynEdit::Impl::setTopLine(int line)
{
    const int top = std::clamp(line, 1, maxTopLine());
    if (top != m_topLine) {
        m_topLine = top;
        invalidateAll();
    }
}

void TSynEdit::Impl::setLeftChar(int column)
{
    // Long lines may reach beyond MaxLeftChar; the caret's column keeps the view reachable.
    const int widest = std::max(kMaxLeftChar, charToDisplay(m_caret.Line, m_caret.Char));
    // The last column stays at the right edge: a widest column of 200 in an 80-column window
    // allows at most 121.
    const int left = std::clamp(column, 1, std::max(1, widest - m_charsInWindow + 1));
    if (left != m_leftChar) {
        m_leftChar = left;
        invalidateAll();
    }
}

void TSynEdit::Impl::ensureCaretVisible()
{
    const int rows = std::max(1, m_linesInWindow);
    if (m_caret.Line < m_topLine)
        setTopLine(m_caret.Line);
    else if (m_caret.Line > m_topLine + rows - 1)
        setTopLine(m_caret.Line - rows + 1);

    const int cols = std::max(1, m_charsInWindow);
    const int x = charToDisplay(m_caret.Line, m_caret.Char);
    if (x < m_leftChar)
        setLeftChar(x);
    else if (x > m_leftChar + cols - 1)
        setLeftChar(x - cols + 1);
}

void TSynEdit::Impl::scrollLineToMiddle(int line)
{
    const int rows = std::max(1, m_linesInWindow);
    if (line < m_topLine || line > m_topLine + rows - 1)
        setTopLine(line - rows / 2);
}

void TSynEdit::Impl::scrollToMatch()
{
    const int rows = std::max(1, m_linesInWindow);
    const int line = m_caret.Line;
    // A match one line above the window scrolls by that single line; one farther outside is
    // brought to the middle.
    if (line == m_topLine - 1)
        setTopLine(line);
    else if (line < m_topLine || line > m_topLine + rows - 1)
        setTopLine(line - rows / 2);

    const int cols = std::max(1, m_charsInWindow);
    const int x = charToDisplay(m_caret.Line, m_caret.Char);
    // Computed afresh, whatever the old left column: with 80 columns, x = 100 gives 21, while x =
    // 80 or less returns the view to column 1.
    setLeftChar(x > cols ? x - cols + 1 : 1);
}

// ---------------------------------------------------------------------------------------------
// Words: runs of the highlighter's identifier characters; everything else separates them

TBufferCoord TSynEdit::Impl::nextWordPos(TBufferCoord pos) const
{
    const TWordChars words = wordChars();
    std::string_view text = lineText(pos.Line);
    const std::size_t len = text.size();
    // At or past the end of the line the search moves to the next one; on the last line the
    // position is returned unchanged.
    if (pos.Char > static_cast<int>(len)) {
        if (pos.Line >= lineCount())
            return pos;
        // The first word of the next line, or its column 1.
        text = lineText(pos.Line + 1);
        std::size_t i = 0;
        while (i < text.size() && !words.IsWordAt(text, i))
            i = words.Next(text, i);
        const int x = i < text.size() ? static_cast<int>(i) + 1 : 1;
        return {x, pos.Line + 1};
    }
    auto i = static_cast<std::size_t>(pos.Char - 1);
    // First the rest of the current word, then the separators: in "foo  bar", column 1 leads to
    // column 6. With no further word the result is the end of this line, not the next line.
    while (i < len && words.IsWordAt(text, i))
        i = words.Next(text, i);
    while (i < len && !words.IsWordAt(text, i))
        i = words.Next(text, i);
    return {static_cast<int>(i) + 1, pos.Line};
}

TBufferCoord TSynEdit::Impl::prevWordPos(TBufferCoord pos) const
{
    const TWordChars words = wordChars();
    int line = pos.Line;
    std::string_view text = lineText(line);
    // A caret beyond the text counts as standing at its end, which keeps the index inside the
    // view.
    auto i =
        static_cast<std::size_t>(std::min<int>(pos.Char, static_cast<int>(text.size()) + 1) - 1);
    if (i == 0) {
        if (line == 1)
            return {1, 1};
        --line;
        text = lineText(line);
        i = text.size();
    }
    // Separators are passed before the word, looking at the character before i each time: in "foo
    // bar", column 6 goes back to column 1. A line without words also ends at column 1.
    while (i > 0 && !words.IsWordAt(text, words.Prev(text, i)))
        i = words.Prev(text, i);
    while (i > 0 && words.IsWordAt(text, words.Prev(text, i)))
        i = words.Prev(text, i);
    return {static_cast<int>(i) + 1, line};
}

// ---------------------------------------------------------------------------------------------
// Movement commands

TBufferCoord TSynEdit::Impl::verticalTarget(TBufferCoord pos, int lines) const
{
    // Up and down keep the display column, so the caret stays in place across tabs.
    const int target = std::clamp(pos.Line + lines, 1, lastLine());
    // Without a change of line the byte column is returned as it was, with no round trip through
    // display columns.
    if (target == pos.Line)
        return pos;
    const int x = charToDisplay(pos.Line, pos.Char);
    return {displayToChar(target, x), target};
}

bool TSynEdit::Impl::executeMovement(TSynEditorCommand command)
{
    // The selecting variants lie ecSelection above the plain commands, so subtracting it lets one
    // switch serve both.
    const bool extend = command > ecSelection && command < ecSelectAll;
    const TSynEditorCommand base = extend ? command - ecSelection : command;
    const int rows = std::max(1, m_linesInWindow);
    const TBufferCoord c = m_caret;
    TBufferCoord to = c;
    switch (base) {
    case ecLeft:
        // Column 1 is the end of the way: Left does not wrap to the line above.
        to.Char = lineMap(c.Line).PrevChar(TByteColumn(c.Char)).Value;
        break;
    case ecRight:
        // With eoScrollPastEol, Right keeps going beyond the text and does not wrap. Without it,
        // the end of a line leads to column 1 of the next, and the end of the last line stays put.
        if ((m_options & eoScrollPastEol) || c.Char <= lineLength(c.Line))
            to.Char = lineMap(c.Line).NextChar(TByteColumn(c.Char)).Value;
        else if (c.Line < lineCount())
            to = {1, c.Line + 1};
        break;
    case ecUp:
        to = verticalTarget(c, -1);
        break;
    case ecDown:
        to = verticalTarget(c, 1);
        break;
    case ecWordLeft:
        to = prevWordPos(c);
        break;
    case ecWordRight:
        to = nextWordPos(c);
        break;
    case ecLineStart:
        to.Char = 1;
        break;
    case ecLineEnd:
        to.Char = lineLength(c.Line) + 1;
        break;
    case ecPageUp:
        // The window moves by a full page before the caret does, so the caret keeps its row where
        // nothing is clamped: with 20 rows, top 41 and caret 45 become 21 and 25. Left to
        // ensureCaretVisible alone, the view would scroll only as far as needed.
        setTopLine(m_topLine - rows);
        to = verticalTarget(c, -rows);
        break;
    case ecPageDown:
        setTopLine(m_topLine + rows);
        to = verticalTarget(c, rows);
        break;
    case ecPageLeft:
    case ecPageRight: {
        // A page is the window's width in cells.
        const TLineMap map = lineMap(c.Line);
        const TCellColumn cell = map.CellOf(TByteColumn(c.Char));
        const int step = base == ecPageLeft ? -m_charsInWindow : m_charsInWindow;
        to.Char = map.ByteAtCell(TCellColumn(std::max(1, cell.Value + step))).Value;
        break;
    }
    case ecPageTop:
        to = verticalTarget(c, m_topLine - c.Line);
        break;
    case ecPageBottom:
        // The window may reach below the text, so the bottom row is limited to the last line.
        to = verticalTarget(c, std::min(m_topLine + rows - 1, lastLine()) - c.Line);
        break;
    case ecEditorTop:
        to = {1, 1};
        break;
    case ecEditorBottom:
        to = {lineLength(lastLine()) + 1, lastLine()};
        break;
    default:
        // Caret and selection are still untouched here, so false tells the caller that the command
        // was no movement.
        return false;
    }
    moveCaretTo(to, extend);
    return true;
}

// ---------------------------------------------------------------------------------------------
// TSynEdit: caret, columns and geometry

TBufferCoord TSynEdit::CaretXY() const
{
    return m_impl->m_caret;
}

int TSynEdit::CaretX() const
{
    return m_impl->m_caret.Char;
}

int TSynEdit::CaretY() const
{
    return m_impl->m_caret.Line;
}

void TSynEdit::SetCaretXY(TBufferCoord pos)
{
    auto sc = m_impl->scope();
    // Moves only the caret; the selection ends stay where they were, unlike in GotoPosition.
    m_impl->setCaret(pos);
}

void TSynEdit::SetCaretX(int x)
{
    SetCaretXY({x, m_impl->m_caret.Line});
}

void TSynEdit::GotoPosition(TBufferCoord pos)
{
    auto sc = m_impl->scope();
    auto& d = *m_impl;
    pos = d.clampCaret(pos);
    // Centres before setCaret, which could otherwise bring the line to the window's edge and leave
    // nothing to centre.
    d.scrollLineToMiddle(pos.Line);
    d.setCaret(pos);
    d.collapseAtCaret();
}

void TSynEdit::MoveCaretAndSelection(TBufferCoord from, TBufferCoord to, bool extend)
{
    auto sc = m_impl->scope();
    auto& d = *m_impl;
    if (extend) {
        // from matters only when no selection has begun; an existing one keeps its anchor.
        if (!d.selectionBegun())
            d.m_anchor = d.clampCaret(from);
        d.setCaret(to);
        d.m_movingEnd = d.m_caret;
    } else {
        d.setCaret(to);
        d.collapseAtCaret();
    }
}

int TSynEdit::CharToDisplayColumn(int line, int charIndex) const
{
    return m_impl->charToDisplay(line, charIndex);
}

int TSynEdit::DisplayColumnToChar(int line, int displayColumn) const
{
    return m_impl->displayToChar(line, displayColumn);
}

bool TSynEdit::LayoutResume(int line, int cell, TSynScanState& state, TLinePlace& place) const
{
    // A rescan still pending may move the checkpoints of the lines it reaches.
    if (m_impl->m_highlighter == nullptr || !m_impl->m_rescanLines.empty())
        return false;
    // The line's start entry offers nothing; nor does a checkpoint inside a character (a
    // token of the highlighter may end there), which is no place for the layout to start.
    const Impl::TCheckpoint* point = m_impl->lastCheckpoint(
        line, [cell](const TLinePlace& p) { return p.Cell <= cell; },
        [](const Impl::TCheckpoint& p) {
            return p.State.ScanPos > 0 && p.Place.Byte == static_cast<std::size_t>(p.State.ScanPos);
        });
    if (point == nullptr)
        return false;
    // The outputs are written only on success; after false they still hold the caller's values.
    state = point->State;
    place = point->Place;
    return true;
}

int TSynEdit::CharacterColumn(int line, int byteColumn) const
{
    return m_impl->charColumn(line, TByteColumn(byteColumn)).Value;
}

int TSynEdit::ByteColumnOfCharacter(int line, int characterColumn) const
{
    return m_impl->byteOfChar(line, TCharColumn(characterColumn)).Value;
}

int TSynEdit::TopLine() const
{
    return m_impl->m_topLine;
}

void TSynEdit::SetTopLine(int line)
{
    auto sc = m_impl->scope();
    m_impl->setTopLine(line);
}

int TSynEdit::LeftChar() const
{
    return m_impl->m_leftChar;
}

void TSynEdit::SetLeftChar(int column)
{
    auto sc = m_impl->scope();
    m_impl->setLeftChar(column);
}

int TSynEdit::LinesInWindow() const
{
    return m_impl->m_linesInWindow;
}

void TSynEdit::SetLinesInWindow(int lines)
{
    auto sc = m_impl->scope();
    m_impl->m_linesInWindow = std::max(1, lines);
    m_impl->setTopLine(m_impl->m_topLine);
}

int TSynEdit::CharsInWindow() const
{
    return m_impl->m_charsInWindow;
}

void TSynEdit::SetCharsInWindow(int chars)
{
    auto sc = m_impl->scope();
    m_impl->m_charsInWindow = std::max(1, chars);
}

void TSynEdit::EnsureCursorPosVisible()
{
    auto sc = m_impl->scope();
    m_impl->ensureCaretVisible();
}

} // namespace syn
