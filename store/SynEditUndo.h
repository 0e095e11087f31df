// The undo and redo histories of the line list: steps of changes, grouping, the cap, the save
// point.
#pragma once

#include "SynEditTextBuffer.h"
#include "SynEditTextBufferLines.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace syn::detail {

// One change to the text. A span change replaced the bytes from `from` (removed, '\n' between
// lines) by the inserted bytes. A whole-line change replaced lines starting at line `from.Line`
// (1-based): removed and inserted lines are stored each followed by '\n', so "" is no line
// and "\n" is one empty line. A run of line swaps names entries of the step's swap list: each
// changed one line whose old text still lay in the loaded block, and keeps that line's old
// record instead of a copy of its bytes; `from` is then where the run's last change ends.
struct UndoChange
{
    TBufferCoord from;
    bool wholeLines = false;
    std::size_t removedLength = 0;
    std::size_t insertedLength = 0;
    std::size_t swapFirst = 0;
    std::size_t swapCount = 0; // a run of swaps has no bytes
};

// A line (0-based) and the record that undoing or redoing puts back: exchanging it with the
// line's record is its own inverse. The history owns the records it holds. `head` counts the
// bytes before the change, which both records share.
struct LineSwap
{
    std::int32_t line;
    std::int32_t head;
    LineRecord record;
};
static_assert(sizeof(LineSwap) == 16, "a swap costs 16 bytes of the history");

class LineSwapList
{
public:
    LineSwapList() = default;
    ~LineSwapList() { release(); }
    LineSwapList(LineSwapList&& other) noexcept : m_swaps(std::move(other.m_swaps)) {}
    LineSwapList& operator=(LineSwapList&& other) noexcept
    {
        release();
        m_swaps = std::move(other.m_swaps);
        return *this;
    }
    LineSwapList(const LineSwapList&) = delete;
    LineSwapList& operator=(const LineSwapList&) = delete;

    std::size_t size() const { return m_swaps.size(); }
    LineSwap& operator[](std::size_t i) { return m_swaps[i]; }
    const LineSwap& operator[](std::size_t i) const { return m_swaps[i]; }
    void push(LineSwap swap) { m_swaps.push_back(swap); }
    void shrink();

private:
    void release() noexcept;
    std::vector<LineSwap> m_swaps;
};

// One undo step: a single change or a compound block of them.
struct UndoStep
{
    std::uint64_t id = 0;
    TSynChangeReason reason = TSynChangeReason::crInsert;
    bool groupBreakBefore = false; // grouped undo stops here
    TEditorState before;
    std::vector<UndoChange> changes;
    std::string bytes; // each change's removed bytes, then its inserted bytes, in order
    // Mutable: undoing and redoing exchange the records it holds with the lines'.
    mutable LineSwapList swaps;

    // Calls visit(change, removed, inserted) from the last change to the first, or the reverse.
    template <class Visit> void forEachBackward(Visit&& visit) const
    {
        std::size_t end = bytes.size();
        for (auto c = changes.rbegin(); c != changes.rend(); ++c) {
            const std::size_t inserted = end - c->insertedLength;
            const std::size_t removed = inserted - c->removedLength;
            visit(*c, std::string_view(bytes).substr(removed, c->removedLength),
                  std::string_view(bytes).substr(inserted, c->insertedLength));
            end = removed;
        }
    }
    template <class Visit> void forEachForward(Visit&& visit) const
    {
        std::size_t at = 0;
        for (const UndoChange& c : changes) {
            visit(c, std::string_view(bytes).substr(at, c.removedLength),
                  std::string_view(bytes).substr(at + c.removedLength, c.insertedLength));
            at += c.removedLength + c.insertedLength;
        }
    }
};

class UndoHistory
{
public:
    static constexpr int kDefaultMaxUndo = 1024;

    // Records a change: it joins the open compound block, or starts a new step. Either way
    // the redo history is emptied.
    void record(TSynChangeReason reason, const TEditorState& before, UndoChange change,
                std::string_view removed, std::string_view inserted);
    // Records a change of one line (0-based) as a swap whose record is set once the line has
    // changed: returns where to put the old record. Only a throw-free setting may follow. `head`
    // counts the bytes before the change; `end` is where the change's inserted text ends, the
    // caret's place after redoing it.
    LineRecord& recordSwap(TSynChangeReason reason, const TEditorState& before, int line,
                           std::size_t head, TBufferCoord end);
    // Applies the cap once a swap's record is set.
    void swapRecorded() { trim(); }
    void beginBlock() { ++m_blockDepth; }
    void endBlock();
    void addGroupBreak() { m_breakPending = true; }

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    const UndoStep& lastUndo() const { return m_undo.back(); }
    const UndoStep& lastRedo() const { return m_redo.back(); }
    void moveLastUndoToRedo();
    void moveLastRedoToUndo();
    // Whether grouped undo goes on past the step just moved to the redo history.
    bool undoGroupContinues() const;
    bool redoGroupContinues() const;

    // Empties both histories; the text as it stands becomes the saved state (a whole-text
    // replacement or a load) or keeps its modified flag (ClearUndo).
    void reset(bool keepModified);
    int maxUndo() const { return m_maxUndo; }
    void setMaxUndo(int value);
    int count() const { return static_cast<int>(m_undo.size()); }

    void markSaved() { m_savedId = currentId(); }
    bool modified() const { return m_savedId != currentId(); }

private:
    static constexpr std::uint64_t kUnreachable = ~std::uint64_t{0};
    std::uint64_t currentId() const { return m_undo.empty() ? m_baseId : m_undo.back().id; }
    // The step a new change joins: the open compound block, or a new step. Empties the redo
    // history.
    UndoStep& openStep(TSynChangeReason reason, const TEditorState& before);
    void trim();

    std::deque<UndoStep> m_undo;
    std::deque<UndoStep> m_redo;
    int m_maxUndo = kDefaultMaxUndo;
    int m_blockDepth = 0;
    bool m_blockOpen = false; // the last undo step is the compound block being recorded
    bool m_breakPending = false;
    // Every state of the text that the history can reach has an id: the id of the last step
    // applied, or the base id when there is none (a fresh text, or the step last dropped).
    std::uint64_t m_nextId = 1;
    std::uint64_t m_baseId = 0;
    std::uint64_t m_savedId = 0;
};

} // namespace syn::detail
