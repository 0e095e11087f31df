// The line list: the editor's text as byte lines, its file format, and its undo history.
#pragma once

#include "SynEditTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace syn {

enum class TLineBreakStyle
{
    CRLF,
    LF
};

enum TSynSelectionMode : std::uint8_t
{
    smNormal,
    smLine,
    smColumn
};

// Why a change was made; consecutive changes of one reason form one undo step (eoGroupUndo).
enum class TSynChangeReason
{
    crInsert,
    crDelete,
    crLineBreak,
    crPaste,
    crDragDropInsert,
    crIndent,
    crUnindent,
    crWhiteSpaceAdd,
    crReplace,
    crAutoComplete,
    crDeleteAll,
};

// The editor's caret and selection as they were before a change; undo puts them back.
struct TEditorState
{
    TBufferCoord Caret;
    TBufferCoord BlockBegin; // the anchor
    TBufferCoord BlockEnd;   // the moving end
    TSynSelectionMode SelectionMode = smNormal;
};

// Told of every change to the line list. Line indexes count from 0. A load or set-text is told,
// once its new lines are in place, as LinesCleared and then LinesInserted of them all.
class TSynEditStringListObserver
{
public:
    virtual void LinesCleared() = 0;
    virtual void LinesInserted(int index, int count) = 0;
    virtual void LinesDeleted(int index, int count) = 0;
    virtual void LinesChanged(int index, int count) = 0;
    // Comes just before LinesChanged(index, 1) when an edit inside one line left its bytes
    // before `byteOffset` as they were.
    virtual void LineEdited(int /*index*/, std::size_t /*byteOffset*/) {}
    // Where an edit moved the text: the bytes [from, oldEnd) are now the bytes [from, newEnd)
    // (positions from 1), so that a place kept beside the text (another view's caret) can follow
    // what stood there. Comes once the lines have changed, before the calls above that report
    // the same edit; a load or set-text has none. Whole lines inserted or deleted at line n are
    // the span from (1, n). Undo and redo of an edit inside a line that still lay in the loaded
    // block know only where it began and how the line's length changed: they report a pure
    // insertion or deletion there, exact for whatever follows the edit.
    virtual void SpanReplaced(TBufferCoord /*from*/, TBufferCoord /*oldEnd*/,
                              TBufferCoord /*newEnd*/)
    {
    }
    // A whole load or compound change is bracketed so a view repaints once.
    virtual void UpdateBegun() {}
    virtual void UpdateEnded() {}

protected:
    ~TSynEditStringListObserver() = default;
};

class TSynEditStringList
{
public:
    TSynEditStringList();
    ~TSynEditStringList();
    TSynEditStringList(const TSynEditStringList&) = delete;
    TSynEditStringList& operator=(const TSynEditStringList&) = delete;

    int Count() const;
    // The bytes of line `index` (0-based), no break bytes; valid until the next change.
    std::string_view Get(int index) const;
    std::string_view operator[](int index) const { return Get(index); }
    // The highlighter range stored at the start of each line.
    std::intptr_t Range(int index) const;
    void SetRange(int index, std::intptr_t range);

    TLineBreakStyle LineBreakStyle() const;
    // The bytes that saving would write: every line followed by a break in the current style.
    std::string Text() const;

    void AddObserver(TSynEditStringListObserver* observer);
    void RemoveObserver(TSynEditStringListObserver* observer);
    void BeginUpdate();
    void EndUpdate();

    // --- Whole-text operations; none of them is undoable. ---
    // Removes every line; when there were lines, the undo and redo histories are emptied.
    void Clear();
    // Replaces every line by the text cut at CR LF, lone CR and lone LF (a final break adds no
    // line), and empties the histories. All or nothing: when memory runs out, std::bad_alloc
    // leaves the lines, the histories and the modified state as they were.
    void SetText(std::string_view text);
    // Loads a file byte for byte, all or nothing as SetText. Throws ESynError "Cannot open file
    // %s" (missing, no right, not a regular file) or "Stream read error", and then nothing has
    // changed. Sets the line-break style on success.
    void LoadFromFile(const std::string& fileName);
    // Loads bytes as a file load would (the line-break style follows the bytes).
    void LoadFromBytes(std::string_view bytes);
    // Writes every line with its break so that a failure leaves the old file as it was: to a
    // temporary file beside the target, renamed over it once all bytes are on disk, or into the
    // target itself (space reserved first, old bytes put back on failure) where a renamed file
    // would not keep its owner, group, mode or other hard links, or cannot be made. A symlink's
    // target is written, not the link. Throws ESynError "Cannot create file %s" (also for
    // anything but a regular file) or "Stream write error"; the old file is then untouched.
    void SaveToFile(const std::string& fileName) const;

    // --- The one path for edits: records undo and notifies observers. ---
    // Replaces the bytes from `from` up to, not including, `to` by `text`, in which '\n' separates
    // lines. Positions are 1-based and must lie within the text (Char at most length + 1);
    // `from` <= `to`. Returns the position just after the inserted text.
    TBufferCoord Replace(TBufferCoord from, TBufferCoord to, std::string_view text,
                         TSynChangeReason reason, const TEditorState& before);
    // The bytes between two positions, lines joined by '\n'.
    std::string GetRange(TBufferCoord from, TBufferCoord to) const;
    // Whole-line edits, through the same path.
    void InsertLines(int index, const std::vector<std::string>& lines, TSynChangeReason reason,
                     const TEditorState& before);
    void DeleteLines(int index, int count, TSynChangeReason reason, const TEditorState& before);

    // Changes between BeginUndoBlock and EndUndoBlock are one undo step (nesting allowed).
    void BeginUndoBlock();
    void EndUndoBlock();
    // The next change starts a new undo step even if it has the reason of the last one.
    void AddGroupBreak();

    bool CanUndo() const;
    bool CanRedo() const;
    // Takes back the last step (with groupUndo, also the directly preceding steps of the same
    // reason) and returns the editor state to restore. Nothing happens on an empty history.
    std::optional<TEditorState> Undo(bool groupUndo);
    // The mirror image; the returned state has the caret after the re-applied text.
    std::optional<TEditorState> Redo(bool groupUndo);
    void ClearUndo();
    int MaxUndo() const;
    void SetMaxUndo(int value);
    int UndoCount() const; // records held, each compound counting once

    // The save point: Modified() tells whether the text differs from the last load or save
    // (as far as the history can tell: a step dropped by the cap counts as modified).
    void MarkSaved();
    bool Modified() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace syn
