// The line list: whole-text operations, the one edit path with undo, and the observers.
#include "SynEditTextBuffer.h"

#include "FileIO.h"
#include "SynEditTextBufferLines.h"
#include "SynEditUndo.h"

#include <algorithm>
#include <cstring>

namespace syn {

namespace {

// Holds a text as a list of byte lines, changes it, and tells observers what moved. Replace,
// InsertLines and DeleteLines first put their change into the undo history, then alter the lines
// through the helpers of Impl, which send the notifications. Undo and Redo replay recorded changes
// through those same helpers without recording them again, so observers hear of them like fresh
// edits. Loading, SetText and Clear bypass recording and drop the history. The lines and the
// history belong together: a recorded position or kept line record only has meaning for the text
// it was made from, so whatever replaces the lines wholesale must also reset the history.
std::size_t countBreaks(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The position just after `text` inserted at `from`.
TBufferCoord endOf(TBufferCoord from, std::string_view text)
{
    const auto last = text.rfind('\n');
    if (last == std::string_view::npos)
        return {from.Char + static_cast<int>(text.size()), from.Line};
    return {static_cast<int>(text.size() - last), from.Line + static_cast<int>(countBreaks(text))};
}

std::unique_ptr<char[]> copyBytes(std::string_view bytes)
{
    // The bytes are left uninitialised because the copy below fills all of them.
    auto block = std::make_unique_for_overwrite<char[]>(bytes.size());
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty())
        std::memcpy(block.get(), bytes.data(), bytes.size());
    return block;
}

} // namespace

// Works in two position systems: TBufferCoord counts lines and chars from 1, while LineStore
// indexes and the line numbers given to observers count from 0. The conversions happen inside
// these helpers. They do not check their arguments, so the public methods clamp first.
struct TSynEditStringList::Impl
{
    detail::LineStore lines;
    // May keep records of loaded lines, which are offsets into the block that `lines` holds. They
    // can be read only as long as that block stays.
    detail::UndoHistory history;
    // Used only when text is written out; the lines themselves hold no break bytes.
    TLineBreakStyle style = TLineBreakStyle::CRLF;
    // Not owned; an observer has to be removed before it is destroyed.
    std::vector<TSynEditStringListObserver*> observers;
    int updateDepth = 0;

    // Goes by index and reads the size anew on each turn, so an observer may add another one
    // during a call: the vector may reallocate without breaking the loop, and the newcomer is
    // called too.
    template <class Call> void notify(Call call)
    {
        for (std::size_t i = 0; i < observers.size(); ++i)
            call(*observers[i]);
    }
    void spanReplaced(TBufferCoord from, TBufferCoord oldEnd, TBufferCoord newEnd)
    {
        notify([&](TSynEditStringListObserver& o) { o.SpanReplaced(from, oldEnd, newEnd); });
    }
    // Brackets a change so that observers repaint once, also when it throws.
    struct UpdateScope
    {
        explicit UpdateScope(Impl& impl) : m_impl(impl) { m_impl.beginUpdate(); }
        // Destructors are noexcept by default, so an exception from an observer's UpdateEnded
        // would end the program here.
        ~UpdateScope() { m_impl.endUpdate(); }
        UpdateScope(const UpdateScope&) = delete;
        UpdateScope& operator=(const UpdateScope&) = delete;
        Impl& m_impl;
    };

    void beginUpdate()
    {
        // Only the outermost of nested updates is announced; inner ones just raise the depth.
        if (updateDepth++ == 0)
            notify([](TSynEditStringListObserver& o) { o.UpdateBegun(); });
    }
    void endUpdate()
    {
        // An end without a begin is ignored, so the depth cannot fall below zero and swallow a
        // later UpdateBegun.
        if (updateDepth > 0 && --updateDepth == 0)
            notify([](TSynEditStringListObserver& o) { o.UpdateEnded(); });
    }

    // Keeps a position inside the text; an empty list has the one position (1, 1).
    TBufferCoord clamp(TBufferCoord p) const
    {
        const int count = lines.size();
        if (count == 0)
            return {1, 1};
        // The line comes first because the limit for Char depends on it. In a line "abc" Char may
        // run from 1 to 4, where 4 is the place after the last byte.
        p.Line = std::clamp(p.Line, 1, count);
        p.Char = std::clamp(p.Char, 1, static_cast<int>(lines.text(p.Line - 1).size()) + 1);
        return p;
    }

    std::string range(TBufferCoord from, TBufferCoord to) const
    {
        std::string out;
        if (lines.size() == 0 || !(from < to))
            return out;
        for (int line = from.Line; line <= to.Line; ++line) {
            const std::string_view text = lines.text(line - 1);
            const std::size_t begin =
                line == from.Line ? static_cast<std::size_t>(from.Char - 1) : 0;
            const std::size_t end =
                line == to.Line ? static_cast<std::size_t>(to.Char - 1) : text.size();
            out.append(text.substr(begin, end - begin));
            if (line != to.Line)
                out += '\n';
        }
        return out;
    }

    // Replaces the span [from, to) by `text` ('\n' between lines); the list has lines.
    TBufferCoord replaceSpan(TBufferCoord from, TBufferCoord to, std::string_view text)
    {
        // Both ends lie on existing lines, so oldCount is at least 1, even for a pure insertion.
        const int first = from.Line - 1;
        const int oldCount = to.Line - from.Line + 1;
        // Head and tail are views into the stored lines and go stale as soon as those lines are
        // changed or erased. The order of the steps below depends on this.
        const std::string_view head =
            lines.text(first).substr(0, static_cast<std::size_t>(from.Char - 1));
        const std::string_view tail =
            lines.text(to.Line - 1).substr(static_cast<std::size_t>(to.Char - 1));
        const TBufferCoord end = endOf(from, text);
        // The text has no break, so whatever the span covered shrinks to one line.
        if (end.Line == from.Line) {
            // Within one line, splice can often alter the bytes in place. Over several lines, the
            // joined line is built from the views first, and only then are the others erased,
            // since `tail` points into the last of them.
            if (oldCount == 1)
                lines.splice(first, head.size(), static_cast<std::size_t>(to.Char - from.Char),
                             text);
            else
                lines.setText(first, {head, text, tail});
            // Does nothing when oldCount is 1.
            lines.erase(first + 1, oldCount - 1);
            spanReplaced(from, to, end);
            if (oldCount > 1)
                notify([&](TSynEditStringListObserver& o) {
                    o.LinesDeleted(first + 1, oldCount - 1);
                });
            notify([&](TSynEditStringListObserver& o) {
                // Only the length of `head` is used here; its bytes may be gone by now.
                o.LineEdited(first, head.size());
                o.LinesChanged(first, 1);
            });
            return end;
        }
        // Several new lines: the old first line ends in the first piece, the old last line's
        // tail follows the last piece. Lines that exist already are overwritten in place.
        const int newCount = end.Line - from.Line + 1;
        // A real copy is needed: the old last line may be overwritten or erased before its tail is
        // written. When the span lies in one line, the very next setText frees it.
        const std::string savedTail(tail);
        const std::size_t firstBreak = text.find('\n');
        const std::size_t lastBreak = text.rfind('\n');
        // With head "ab", text "x\ny\nz" and tail "cd", the first line becomes "abx", the loop
        // writes "y", and the last line becomes "zcd".
        lines.setText(first, {head, text.substr(0, firstBreak)});
        // Makes the number of lines right before filling them. One old line and three new ones
        // insert two empty lines after the first; equal counts reach erase with 0, which does
        // nothing.
        if (newCount > oldCount)
            lines.insertEmpty(first + oldCount, newCount - oldCount);
        else
            lines.erase(first + newCount, oldCount - newCount);
        std::size_t at = firstBreak + 1;
        for (int i = first + 1; i < first + newCount - 1; ++i) {
            const std::size_t next = text.find('\n', at);
            lines.setText(i, {text.substr(at, next - at)});
            at = next + 1;
        }
        lines.setText(first + newCount - 1, {text.substr(lastBreak + 1), savedTail});
        spanReplaced(from, to, end);
        // The change in line count is told first and the overwritten lines after it. Three old
        // lines turned into five give LinesInserted(first + 3, 2), then LinesChanged(first, 3).
        if (newCount > oldCount)
            notify([&](TSynEditStringListObserver& o) {
                o.LinesInserted(first + oldCount, newCount - oldCount);
            });
        else if (newCount < oldCount)
            notify([&](TSynEditStringListObserver& o) {
                o.LinesDeleted(first + newCount, oldCount - newCount);
            });
        notify([&](TSynEditStringListObserver& o) {
            o.LinesChanged(first, std::min(oldCount, newCount));
        });
        return end;
    }

    // An edit inside one line whose bytes lie in the loaded block: the line gets a copy with the
    // change, and the undo history keeps the old record, which costs no copy of its bytes.
    TBufferCoord replaceInLoadedLine(TBufferCoord from, TBufferCoord to, std::string_view text,
                                     TSynChangeReason reason, const TEditorState& before)
    {
        const int index = from.Line - 1;
        const std::string_view line = lines.text(index);
        const auto head = static_cast<std::size_t>(from.Char - 1);
        const auto tail = static_cast<std::size_t>(to.Char - 1);
        // The caller has checked that the text holds no break, so the end stays on this line.
        const TBufferCoord end{from.Char + static_cast<int>(text.size()), from.Line};
        // Until the exchange below, this function alone owns the new record. It is 0 when the edit
        // leaves the line empty.
        detail::LineRecord fresh =
            detail::LineStore::makeRecord({line.substr(0, head), text, line.substr(tail)});
        try {
            // recordSwap may throw, so it runs before the line is touched. The exchange cannot
            // throw, and it passes the old record from the line to the history, so each record has
            // one owner.
            detail::LineRecord& kept = history.recordSwap(reason, before, index, head, end);
            kept = lines.exchange(index, fresh);
        } catch (...) {
            // The new record never reached the list, so it is freed here and the line stays as it
            // was.
            detail::FreeLineRecord(fresh);
            throw;
        }
        history.swapRecorded();
        spanReplaced(from, to, end);
        notify([&](TSynEditStringListObserver& o) {
            o.LineEdited(index, head);
            o.LinesChanged(index, 1);
        });
        return end;
    }

    // Inserts lines given each followed by '\n' before line `index` (0-based).
    void insertLineBlock(int index, std::string_view terminated)
    {
        const int count = static_cast<int>(countBreaks(terminated));
        if (count == 0)
            return;
        lines.insertEmpty(index, count);
        std::size_t at = 0;
        for (int i = index; i < index + count; ++i) {
            const std::size_t next = terminated.find('\n', at);
            lines.setText(i, {terminated.substr(at, next - at)});
            at = next + 1;
        }
        // The old span is empty: whatever stood at the start of this line moves down by `count`
        // lines.
        spanReplaced({1, index + 1}, {1, index + 1}, {1, index + count + 1});
        notify([&](TSynEditStringListObserver& o) { o.LinesInserted(index, count); });
    }

    void deleteLineBlock(int index, int count)
    {
        // Undo and redo of whole-line changes get here with 0 when the change only added or only
        // removed lines; observers then hear nothing of this half.
        if (count <= 0)
            return;
        lines.erase(index, count);
        spanReplaced({1, index + 1}, {1, index + count + 1}, {1, index + 1});
        notify([&](TSynEditStringListObserver& o) { o.LinesDeleted(index, count); });
    }

    // Gives the form that insertLineBlock reads, a break after each line, so deleted lines can be
    // put back from it.
    std::string lineBlock(int index, int count) const
    {
        std::string out;
        for (int i = index; i < index + count; ++i) {
            out.append(lines.text(i));
            out += '\n';
        }
        return out;
    }

    // Where the caret goes after whole lines were put in at `index`: the start of the line
    // after them, or the end of the text.
    TBufferCoord afterLines(int index, int count) const
    {
        if (lines.size() == 0)
            return {1, 1};
        if (index + count < lines.size())
            return {1, index + count + 1};
        return {static_cast<int>(lines.text(lines.size() - 1).size()) + 1, lines.size()};
    }

    // Exchanges the records of a run of swaps with the lines', the last first or the first
    // first; either order undoes what the other did.
    void swapRun(const detail::UndoStep& step, const detail::UndoChange& c, bool backward)
    {
        for (std::size_t k = 0; k < c.swapCount; ++k) {
            // With swapFirst 4 and swapCount 3, going backward visits 6, 5, 4. The order matters
            // if a line occurs twice in the run: the later record has to come out before the
            // earlier one can go back.
            const std::size_t i = c.swapFirst + (backward ? c.swapCount - 1 - k : k);
            detail::LineSwap& swap = step.swaps[i];
            const auto before = static_cast<int>(lines.text(swap.line).size());
            // The line and the history trade records, so the same step serves undo and redo
            // without copying bytes, and ownership stays with whoever holds the record.
            swap.record = lines.exchange(swap.line, swap.record);
            // Only the start of the change is known: what follows it moves by the change of
            // length.
            const int grown = static_cast<int>(lines.text(swap.line).size()) - before;
            // swap.head is a byte offset from 0, Char counts from 1. A line that got 3 bytes
            // shorter reports the span [at, at + 3) as now empty; one that got 3 longer reports an
            // empty span grown to 3.
            const TBufferCoord at{swap.head + 1, swap.line + 1};
            spanReplaced(at, {at.Char + std::max(0, -grown), at.Line},
                         {at.Char + std::max(0, grown), at.Line});
            notify([&](TSynEditStringListObserver& o) { o.LinesChanged(swap.line, 1); });
        }
    }

    // Takes back one recorded change.
    void revert(const detail::UndoStep& step, const detail::UndoChange& c, std::string_view removed,
                std::string_view inserted)
    {
        if (c.swapCount > 0) {
            swapRun(step, c, true);
        } else if (c.wholeLines) {
            // Deletes as many lines as had been inserted, then puts the removed ones back at the
            // same index. Either half may be empty and then does nothing.
            deleteLineBlock(c.from.Line - 1, static_cast<int>(countBreaks(inserted)));
            insertLineBlock(c.from.Line - 1, removed);
        } else {
            // Where the inserted text ends is not stored but worked out from its start and bytes.
            // This is right only while the text is exactly as the change left it, so later changes
            // must be reverted first.
            replaceSpan(c.from, endOf(c.from, inserted), removed);
        }
    }

    // Applies one recorded change again; returns the caret position after it.
    TBufferCoord reapply(const detail::UndoStep& step, const detail::UndoChange& c,
                         std::string_view removed, std::string_view inserted)
    {
        if (c.swapCount > 0) {
            swapRun(step, c, false);
            // For swaps c.from serves only as the caret; the lines to change come from the swaps
            // themselves.
            return c.from;
        }
        if (c.wholeLines) {
            deleteLineBlock(c.from.Line - 1, static_cast<int>(countBreaks(removed)));
            const int count = static_cast<int>(countBreaks(inserted));
            insertLineBlock(c.from.Line - 1, inserted);
            return afterLines(c.from.Line - 1, count);
        }
        return replaceSpan(c.from, endOf(c.from, removed), inserted);
    }

    void clearLines()
    {
        // An empty list returns early, so its history is left alone and observers hear nothing.
        if (lines.size() == 0)
            return;
        lines.clear();
        // Clearing the lines lets go of the loaded block, and records kept in the history may
        // still refer to it by offset.
        history.reset(false);
        notify([](TSynEditStringListObserver& o) { o.LinesCleared(); });
    }

    // The whole text replaced by `block`, in one update; a load also takes the line-break style
    // of the bytes. The new lines are cut apart from the old ones and swapped in whole, so that
    // running out of memory while cutting leaves the text, its history and its style as they
    // were. Observers hear of it only once the list is whole again.
    void replaceAll(std::unique_ptr<char[]> block, std::size_t size, bool takeStyle)
    {
        // Declared before the update scope and thus destroyed after it: once swapped, the old
        // lines are freed only when observers have had UpdateEnded.
        detail::LineStore loaded;
        // May throw, and therefore runs before the update is announced and before any member
        // changes.
        const bool sawCr = loaded.adopt(std::move(block), size);
        const UpdateScope update(*this);
        const bool hadLines = lines.size() > 0;
        lines.swap(loaded);
        // Not undoable: a history of the old text would no longer fit.
        history.reset(false);
        // Any CR, even a lone one, selects CRLF. Bytes without a CR, including an empty file,
        // select LF.
        if (takeStyle)
            style = sawCr ? TLineBreakStyle::CRLF : TLineBreakStyle::LF;
        if (hadLines)
            notify([](TSynEditStringListObserver& o) { o.LinesCleared(); });
        if (lines.size() > 0)
            notify([&](TSynEditStringListObserver& o) { o.LinesInserted(0, lines.size()); });
    }
};

TSynEditStringList::TSynEditStringList() : m_impl(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
TSynEditStringList::~TSynEditStringList() = default;

int TSynEditStringList::Count() const
{
    return m_impl->lines.size();
}

std::string_view TSynEditStringList::Get(int index) const
{
    return m_impl->lines.text(index);
}

std::intptr_t TSynEditStringList::Range(int index) const
{
    return m_impl->lines.range(index);
}

void TSynEditStringList::SetRange(int index, std::intptr_t range)
{
    m_impl->lines.setRange(index, range);
}

TLineBreakStyle TSynEditStringList::LineBreakStyle() const
{
    return m_impl->style;
}

std::string TSynEditStringList::Text() const
{
    const std::string_view lineBreak = m_impl->style == TLineBreakStyle::CRLF ? "\r\n" : "\n";
    const int count = Count();
    // The size is added up first so that the string is allocated once. The lines "a" and "bc" with
    // CRLF take 3 + 4 = 7 bytes. The last line gets a break too, so text loaded without a final
    // break gains one.
    std::size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += Get(i).size() + lineBreak.size();
    std::string out;
    out.reserve(total);
    for (int i = 0; i < count; ++i) {
        out.append(Get(i));
        out.append(lineBreak);
    }
    return out;
}

void TSynEditStringList::AddObserver(TSynEditStringListObserver* observer)
{
    // Null and repeated observers are ignored, so nobody is told twice of one change.
    if (observer != nullptr && std::find(m_impl->observers.begin(), m_impl->observers.end(),
                                         observer) == m_impl->observers.end())
        m_impl->observers.push_back(observer);
}

void TSynEditStringList::RemoveObserver(TSynEditStringListObserver* observer)
{
    // Removing an observer that was never added has no effect.
    std::erase(m_impl->observers, observer);
}

void TSynEditStringList::BeginUpdate()
{
    m_impl->beginUpdate();
}

void TSynEditStringList::EndUpdate()
{
    m_impl->endUpdate();
}

void TSynEditStringList::Clear()
{
    m_impl->clearLines();
}

void TSynEditStringList::SetText(std::string_view text)
{
    // The list takes ownership of its block, so the text is copied. The copy is finished before
    // the old lines go, so `text` may even be a view of one of them. The line-break style stays as
    // it is.
    m_impl->replaceAll(copyBytes(text), text.size(), false);
}

void TSynEditStringList::LoadFromFile(const std::string& fileName)
{
    // The whole file is read before the list changes, so a failed read leaves it untouched.
    FileBytes bytes = ReadWholeFile(fileName);
    m_impl->replaceAll(std::move(bytes.data), bytes.size, true);
}

void TSynEditStringList::LoadFromBytes(std::string_view bytes)
{
    m_impl->replaceAll(copyBytes(bytes), bytes.size(), true);
}

// Leaves the history alone: the save point moves only through MarkSaved.
void TSynEditStringList::SaveToFile(const std::string& fileName) const
{
    const std::string_view lineBreak = m_impl->style == TLineBreakStyle::CRLF ? "\r\n" : "\n";
    const int count = Count();
    // The writer is told the full size beforehand, so this sum has to match the bytes that the
    // loop below writes.
    std::size_t size = 0;
    for (int i = 0; i < count; ++i)
        size += Get(i).size() + lineBreak.size();
    WriteFileSafely(fileName, size, [&](FileWriter& writer) {
        for (int i = 0; i < count; ++i) {
            writer.write(Get(i));
            writer.write(lineBreak);
        }
    });
}

TBufferCoord TSynEditStringList::Replace(TBufferCoord from, TBufferCoord to, std::string_view text,
                                         TSynChangeReason reason, const TEditorState& before)
{
    Impl& d = *m_impl;
    // Positions outside the text are pulled in and reversed ones are swapped, so the helpers below
    // get a valid span.
    from = d.clamp(from);
    to = d.clamp(to);
    if (to < from)
        std::swap(from, to);
    // Nothing removed and nothing inserted: no undo record and no notification.
    if (from == to && text.empty())
        return from;
    // Recorded as whole lines, so that undo deletes them and the list is empty again, rather than
    // holding one empty line.
    if (d.lines.size() == 0) {
        // An empty list has no line to edit: the text becomes whole new lines.
        std::string block(text);
        block += '\n';
        d.history.record(reason, before, {{1, 1}, true}, {}, block);
        d.insertLineBlock(0, block);
        return endOf(from, text);
    }
    // The cheap way fits only when one line is touched, no break comes in, and the line does not
    // own its bytes. A line that has its own copy goes through splice instead.
    if (from.Line == to.Line && text.find('\n') == std::string_view::npos &&
        d.lines.sharesBytes(from.Line - 1))
        return d.replaceInLoadedLine(from, to, text, reason, before);
    // The removed bytes are copied while they still exist. Recording comes before the edit, so a
    // throw while copying or recording leaves the text as it was.
    const std::string removed = d.range(from, to);
    d.history.record(reason, before, {from, false}, removed, text);
    return d.replaceSpan(from, to, text);
}

std::string TSynEditStringList::GetRange(TBufferCoord from, TBufferCoord to) const
{
    // Unlike Replace, reversed positions are not swapped; they give an empty string.
    from = m_impl->clamp(from);
    to = m_impl->clamp(to);
    return m_impl->range(from, to);
}

void TSynEditStringList::InsertLines(int index, const std::vector<std::string>& lines,
                                     TSynChangeReason reason, const TEditorState& before)
{
    Impl& d = *m_impl;
    if (lines.empty())
        return;
    // Any index at or past the end appends.
    index = std::clamp(index, 0, Count());
    std::string block;
    for (const std::string& line : lines) {
        // The block is cut again at every break, so an entry that itself holds '\n' becomes
        // several lines.
        block += line;
        block += '\n';
    }
    d.history.record(reason, before, {{1, index + 1}, true}, {}, block);
    d.insertLineBlock(index, block);
}

void TSynEditStringList::DeleteLines(int index, int count, TSynChangeReason reason,
                                     const TEditorState& before)
{
    Impl& d = *m_impl;
    // An index outside the list does nothing here, whereas InsertLines clamps it.
    if (index < 0 || index >= Count())
        return;
    // With 5 lines, index 3 and count 10 delete 2 lines. Subtracting instead of adding index and
    // count cannot overflow for a huge count.
    count = std::min(count, Count() - index);
    if (count <= 0)
        return;
    d.history.record(reason, before, {{1, index + 1}, true}, d.lineBlock(index, count), {});
    d.deleteLineBlock(index, count);
}

void TSynEditStringList::BeginUndoBlock()
{
    m_impl->beginUpdate();
    m_impl->history.beginBlock();
}

void TSynEditStringList::EndUndoBlock()
{
    // The reverse of the order in BeginUndoBlock: the history closes its block before observers
    // can get UpdateEnded.
    m_impl->history.endBlock();
    m_impl->endUpdate();
}

void TSynEditStringList::AddGroupBreak()
{
    m_impl->history.addGroupBreak();
}

bool TSynEditStringList::CanUndo() const
{
    return m_impl->history.canUndo();
}

bool TSynEditStringList::CanRedo() const
{
    return m_impl->history.canRedo();
}

std::optional<TEditorState> TSynEditStringList::Undo(bool groupUndo)
{
    Impl& d = *m_impl;
    // Tested before the update scope opens, so a vain undo causes no repaint.
    if (!d.history.canUndo())
        return std::nullopt;
    const Impl::UpdateScope update(d);
    TEditorState state;
    do {
        const detail::UndoStep& step = d.history.lastUndo();
        // The last change goes first, because its positions are those of the text after the
        // earlier ones.
        step.forEachBackward(
            [&](const detail::UndoChange& c, std::string_view removed, std::string_view inserted) {
                d.revert(step, c, removed, inserted);
            });
        // Copied before the step moves to the redo side. In a group each pass overwrites it, so
        // the state returned is the one from before the earliest step taken back.
        state = step.before;
        d.history.moveLastUndoToRedo();
    } while (groupUndo && d.history.undoGroupContinues());
    return state;
}

std::optional<TEditorState> TSynEditStringList::Redo(bool groupUndo)
{
    Impl& d = *m_impl;
    if (!d.history.canRedo())
        return std::nullopt;
    const Impl::UpdateScope update(d);
    TEditorState state;
    do {
        const detail::UndoStep& step = d.history.lastRedo();
        // Stands only if the step holds no change; otherwise the last change applied sets the
        // caret.
        TBufferCoord caret = step.before.Caret;
        step.forEachForward(
            [&](const detail::UndoChange& c, std::string_view removed, std::string_view inserted) {
                caret = d.reapply(step, c, removed, inserted);
            });
        // Anchor and moving end both sit at the caret, so nothing is selected after a redo.
        state = TEditorState{caret, caret, caret, step.before.SelectionMode};
        d.history.moveLastRedoToUndo();
    } while (groupUndo && d.history.redoGroupContinues());
    return state;
}

void TSynEditStringList::ClearUndo()
{
    m_impl->history.reset(true);
}

int TSynEditStringList::MaxUndo() const
{
    return m_impl->history.maxUndo();
}

void TSynEditStringList::SetMaxUndo(int value)
{
    m_impl->history.setMaxUndo(value);
}

int TSynEditStringList::UndoCount() const
{
    return m_impl->history.count();
}

void TSynEditStringList::MarkSaved()
{
    m_impl->history.markSaved();
}

bool TSynEditStringList::Modified() const
{
    return m_impl->history.modified();
}

} // namespace syn
