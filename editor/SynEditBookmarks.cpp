// Bookmarks 0 to 9: at most one per line; going to one scrolls its line to the middle.
#include "SynEditImpl.h"

namespace syn {

// Keeps optional caret positions in the slots of m_bookmarks and takes the caret back to them.
// Placing ends in setBookMark, which asks bookMarkOnLine (-1 for none) whether another slot holds
// the line and empties it. The public setters open a scope before changing a slot, while
// setMarkerCommand and gotoMarker index the slots unchecked and need a valid index.
int TSynEdit::Impl::bookMarkOnLine(int line) const
{
    for (std::size_t i = 0; i < m_bookmarks.size(); ++i)
        if (m_bookmarks[i] && m_bookmarks[i]->Line == line)
            return static_cast<int>(i);
    return -1;
}

void TSynEdit::Impl::setBookMark(int index, TBufferCoord pos)
{
    if (index < 0 || index >= static_cast<int>(m_bookmarks.size()))
        return;
    pos = clampCaret(pos);
    if (const int other = bookMarkOnLine(pos.Line); other >= 0 && other != index)
        m_bookmarks[static_cast<std::size_t>(other)].reset();
    m_bookmarks[static_cast<std::size_t>(index)] = pos;
    invalidateLines(pos.Line, pos.Line);
}

void TSynEdit::Impl::setMarkerCommand(int index)
{
    auto& mark = m_bookmarks[static_cast<std::size_t>(index)];
    if (mark && mark->Line == m_caret.Line) {
        mark.reset();
        invalidateLines(m_caret.Line, m_caret.Line);
        return;
    }
    if (mark)
        invalidateLines(mark->Line, mark->Line);
    setBookMark(index, m_caret);
}

void TSynEdit::Impl::gotoMarker(int index)
{
    const auto& mark = m_bookmarks[static_cast<std::size_t>(index)];
    if (!mark || mark->Line > lineCount())
        return;
    // Must precede setCaret: once that had scrolled the line just into view, scrollLineToMiddle
    // would find it visible and leave it at the edge.
    scrollLineToMiddle(mark->Line);
    setCaret(*mark);
    collapseAtCaret();
}

bool TSynEdit::GetBookMark(int index, TBufferCoord& pos) const
{
    if (index < 0 || index > 9 || !m_impl->m_bookmarks[static_cast<std::size_t>(index)])
        return false;
    pos = *m_impl->m_bookmarks[static_cast<std::size_t>(index)];
    return true;
}

void TSynEdit::SetBookMark(int index, TBufferCoord pos)
{
    auto sc = m_impl->scope();
    m_impl->setBookMark(index, pos);
}

void TSynEdit::ClearBookMark(int index)
{
    if (index < 0 || index > 9)
        return;
    auto sc = m_impl->scope();
    auto& mark = m_impl->m_bookmarks[static_cast<std::size_t>(index)];
    if (mark)
        m_impl->invalidateLines(mark->Line, mark->Line);
    mark.reset();
}

int TSynEdit::BookMarkOnLine(int line) const
{
    return m_impl->bookMarkOnLine(line);
}

} // namespace syn
