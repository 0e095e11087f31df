// Recording, grouping and capping of undo steps, and the save point.
#include "SynEditUndo.h"

namespace syn::detail {

void LineSwapList::release() noexcept
{
    for (const LineSwap& swap : m_swaps)
        FreeLineRecord(swap.record);
    m_swaps.clear();
}

void LineSwapList::shrink()
{
    // A long Replace All grows the list by doubling; a finished step keeps only what it holds.
    if (m_swaps.capacity() - m_swaps.size() > m_swaps.size() / 8)
        m_swaps.shrink_to_fit();
}

UndoStep& UndoHistory::openStep(TSynChangeReason reason, const TEditorState& before)
{
    m_redo.clear();
    if (!(m_blockDepth > 0 && m_blockOpen)) {
        UndoStep step;
        step.id = m_nextId++;
        step.reason = reason;
        step.before = before;
        step.groupBreakBefore = m_breakPending;
        m_breakPending = false;
        m_undo.push_back(std::move(step));
        m_blockOpen = m_blockDepth > 0;
    }
    return m_undo.back();
}

LineRecord& UndoHistory::recordSwap(TSynChangeReason reason, const TEditorState& before, int line,
                                    std::size_t head, TBufferCoord end)
{
    UndoStep& step = openStep(reason, before);
    const bool extends = !step.changes.empty() && step.changes.back().swapCount > 0;
    if (!extends) {
        UndoChange run;
        run.swapFirst = step.swaps.size();
        step.changes.push_back(run);
    }
    try {
        step.swaps.push({line, static_cast<std::int32_t>(head), 0});
    } catch (...) {
        if (!extends)
            step.changes.pop_back();
        throw;
    }
    ++step.changes.back().swapCount;
    step.changes.back().from = end;
    // Not trimmed here: the caller fills in the record first, and a compound block is never
    // dropped while open, nor a single change that is the newest step.
    return step.swaps[step.swaps.size() - 1].record;
}

void UndoHistory::record(TSynChangeReason reason, const TEditorState& before, UndoChange change,
                         std::string_view removed, std::string_view inserted)
{
    UndoStep& step = openStep(reason, before);
    change.removedLength = removed.size();
    change.insertedLength = inserted.size();
    step.changes.push_back(change);
    step.bytes.append(removed);
    step.bytes.append(inserted);
    trim();
}

void UndoHistory::endBlock()
{
    if (m_blockDepth == 0)
        return;
    if (--m_blockDepth == 0) {
        if (m_blockOpen && !m_undo.empty())
            m_undo.back().swaps.shrink();
        m_blockOpen = false;
        trim();
    }
}

void UndoHistory::moveLastUndoToRedo()
{
    m_blockOpen = false;
    m_redo.push_back(std::move(m_undo.back()));
    m_undo.pop_back();
    // A change typed after an undo starts a group of its own.
    m_breakPending = true;
}

void UndoHistory::moveLastRedoToUndo()
{
    m_blockOpen = false;
    m_undo.push_back(std::move(m_redo.back()));
    m_redo.pop_back();
    m_breakPending = true;
}

bool UndoHistory::undoGroupContinues() const
{
    if (m_undo.empty() || m_redo.empty())
        return false;
    const UndoStep& undone = m_redo.back();
    return !undone.groupBreakBefore && m_undo.back().reason == undone.reason;
}

bool UndoHistory::redoGroupContinues() const
{
    if (m_undo.empty() || m_redo.empty())
        return false;
    const UndoStep& next = m_redo.back();
    return !next.groupBreakBefore && m_undo.back().reason == next.reason;
}

void UndoHistory::reset(bool keepModified)
{
    const bool wasModified = modified();
    m_undo.clear();
    m_redo.clear();
    m_blockOpen = false;
    m_breakPending = false;
    m_baseId = m_nextId++;
    m_savedId = keepModified && wasModified ? kUnreachable : m_baseId;
}

void UndoHistory::setMaxUndo(int value)
{
    m_maxUndo = value < 0 ? 0 : value;
    trim();
}

void UndoHistory::trim()
{
    // The compound block being recorded is never dropped while it is open.
    const std::size_t keep = static_cast<std::size_t>(m_maxUndo);
    while (m_undo.size() > keep && !(m_blockOpen && m_undo.size() == 1)) {
        m_baseId = m_undo.front().id;
        m_undo.pop_front();
    }
}

} // namespace syn::detail
