// TSynEdit's private state, shared by the files that implement its areas (caret, editing,
// selection, clipboard, bookmarks, brackets, search).
#pragma once

#include "LineMap.h"
#include "SynEdit.h"
#include "SynEditSearchEngine.h"
#include "TextCodec.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace syn {

// A byte that counts as a blank for indentation and trimming: codes 1 to 32.
constexpr bool isBlankByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}

// Which characters make words: the highlighter's identifier bytes and, beyond ASCII in a
// multi-byte encoding, letters, digits and marks. Positions step by whole characters.
class TWordChars
{
public:
    TWordChars(const TSynIdentChars& ident, const TTextCodec& codec)
        : m_ident(ident), m_codec(codec)
    {
    }
    // Whether the character that starts at text[pos] (pos inside the text) is part of a word.
    bool IsWordAt(std::string_view text, std::size_t pos) const;
    std::size_t Next(std::string_view text, std::size_t pos) const
    {
        return m_codec.SingleByte() ? pos + 1 : m_codec.NextBoundary(text, pos);
    }
    std::size_t Prev(std::string_view text, std::size_t pos) const
    {
        return m_codec.SingleByte() ? pos - 1 : m_codec.PrevBoundary(text, pos);
    }

private:
    TSynIdentChars m_ident;
    TTextCodec m_codec;
};

// Changes made while it lives are one undo step, also when an error cuts the command short.
class UndoBlock
{
public:
    explicit UndoBlock(TSynEditStringList& lines) : m_lines(lines) { m_lines.BeginUndoBlock(); }
    ~UndoBlock() { m_lines.EndUndoBlock(); }
    UndoBlock(const UndoBlock&) = delete;
    UndoBlock& operator=(const UndoBlock&) = delete;

private:
    TSynEditStringList& m_lines;
};

struct TSynEdit::Impl final : TSynEditStringListObserver, THighlighterListener
{
    explicit Impl(TSynEdit& owner);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    TSynEdit& m_owner;
    TSynEditStringList m_lines;
    TSynCustomHighlighter* m_highlighter = nullptr;
    TSynEditKeyStrokes m_keystrokes;
    IClipboard* m_clipboard = nullptr;
    TSynEditSearch m_search;
    std::vector<TSearchMatch> m_matches; // reused by search so a line costs no allocation

    TTextCodec m_codec;
    TSynEditorOptions m_options = kDefaultEditorOptions;
    bool m_readOnly = false;
    bool m_insertMode = true;
    TSynSelectionMode m_selectionMode = smNormal;
    static constexpr int kTabWidth = 4;
    static constexpr int kRightEdge = 80;
    static constexpr int kMaxLeftChar = 1024;
    static constexpr int kMaxUndo = 1024;

    TBufferCoord m_caret;
    TBufferCoord m_anchor;    // where the selection was begun
    TBufferCoord m_movingEnd; // follows the caret while the selection is extended

    int m_topLine = 1;
    int m_leftChar = 1;
    int m_linesInWindow = 25;
    int m_charsInWindow = 80;

    std::array<std::optional<TBufferCoord>, 10> m_bookmarks;
    TSynDecorations m_decorations;

    TSignal<std::uint16_t&, TShiftState> m_keyDownHandlers;
    TSignal<char&> m_keyPressHandlers;

    // --- Notifications: gathered while a scope is open, sent once when the outermost closes. ---
    struct Snapshot
    {
        TBufferCoord caret, anchor, movingEnd;
        int topLine = 1, leftChar = 1;
        bool insertMode = true;
        TSynSelectionMode mode = smNormal;
    };
    int m_scopeDepth = 0;
    int m_updateCount = 0;
    Snapshot m_snapshot;
    std::uint16_t m_pendingStatus = 0;
    bool m_invalidAll = false;
    int m_invalidFirst = 0; // 1-based, 0 = none pending
    int m_invalidLast = 0;

    class Scope
    {
    public:
        explicit Scope(Impl& d);
        // Ends the command: pending rescans run, and their error is the command's.
        ~Scope() noexcept(false);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Impl& m_d;
    };
    Scope scope() { return Scope(*this); }

    // Holds painting back until it ends, then repaints once, also when an error cuts the
    // command short.
    class UpdateBlock
    {
    public:
        explicit UpdateBlock(Impl& d) : m_d(d) { m_d.UpdateBegun(); }
        ~UpdateBlock() { m_d.UpdateEnded(); }
        UpdateBlock(const UpdateBlock&) = delete;
        UpdateBlock& operator=(const UpdateBlock&) = delete;

    private:
        Impl& m_d;
    };
    void enterScope();
    // mayThrow: closed where an error can reach the caller (not in a guard's destructor).
    void leaveScope(bool mayThrow);
    void flush();
    void invalidateLines(int first, int last); // 1-based, inclusive
    void invalidateAll() { m_invalidAll = true; }

    // --- Line list observer and highlighter listener ---
    void LinesCleared() override;
    // A new text: the caret, the view, the bookmarks and the marks start afresh.
    void textReplaced();
    void LinesInserted(int index, int count) override;
    void LinesDeleted(int index, int count) override;
    void LinesChanged(int index, int count) override;
    void LineEdited(int index, std::size_t byteOffset) override;
    void UpdateBegun() override;
    void UpdateEnded() override;
    void HighlighterAttrChanged() override;

    // --- Highlighter driving (SynEdit.cpp) ---
    void setHighlighter(TSynCustomHighlighter* highlighter);
    void scanAll();
    // Rescans from the line before `first` (0-based); lines up to `lastForced` are always scanned,
    // later ones until the stored start range equals the new one. Returns the first line left
    // unscanned.
    int rescan(int first, int lastForced);
    void scanLine(int index);
    // Lines changed while an update is open are rescanned once, when it ends (or before lines
    // are inserted or deleted, or before anything reads a range): a compound change of many
    // lines then scans each changed line once, and the lines between them not at all.
    void flushRescan();
    std::vector<int> m_rescanLines; // 0-based, in the order they changed
    // Scan states at token boundaries about every kCheckpointBytes bytes of each line longer than
    // kLongLine, saved by its last scan: a rescan after an edit resumes from the last one before
    // the edit, so a keystroke near the end of a long line scans only its last stretch. Dropped
    // when lines are inserted or deleted.
    static constexpr std::size_t kLongLine = std::size_t{1} << 16;
    static constexpr std::size_t kCheckpointBytes = std::size_t{1} << 14;
    struct TCheckpoint
    {
        TSynScanState State;
        // Where State.ScanPos stands in characters and cells, found when first asked: the
        // caret, the selection and painting then walk from the nearest one instead of the
        // line's start.
        mutable TLinePlace Place;
        mutable bool Placed = false;
    };
    std::unordered_map<int, std::vector<TCheckpoint>> m_checkpoints;
    int m_editedLine = -1; // the line LineEdited named, until its LinesChanged
    std::size_t m_editedOffset = 0;
    void scanLongLine(int index, std::string_view text);
    // Keeps the checkpoints of a changed line that stand before its edit (all go when the change
    // came without an edit position).
    void dropCheckpoints(int index);
    // Rescans a changed line from its stored start range until the ranges settle after it;
    // returns the first line left unscanned.
    int rescanChanged(int line, int count);

    // --- Text access (SynEditCaret.cpp) ---
    int lineCount() const { return m_lines.Count(); }
    int lastLine() const { return lineCount() > 0 ? lineCount() : 1; }
    std::string_view lineText(int line) const; // 1-based; empty when the line does not exist
    int lineLength(int line) const { return static_cast<int>(lineText(line).size()); }
    TEditorState state() const { return {m_caret, m_anchor, m_movingEnd, m_selectionMode}; }
    TSynIdentChars identChars() const;
    TWordChars wordChars() const { return TWordChars(identChars(), m_codec); }

    // --- Caret, movement and view (SynEditCaret.cpp) ---
    TBufferCoord clampCaret(TBufferCoord pos) const;
    void setCaret(TBufferCoord pos, bool ensureVisible = true);
    // Moves the caret as a movement command does: collapses the selection or extends it.
    void moveCaretTo(TBufferCoord pos, bool extend);
    void collapseAtCaret();
    // The line seen as bytes, characters and display cells.
    TLineMap lineMap(int line) const { return TLineMap(lineText(line), m_codec, kTabWidth); }
    int charToDisplay(int line, int charIndex) const
    {
        const TLinePlace from =
            knownPlace(line, [offset = static_cast<std::size_t>(std::max(charIndex - 1, 0))](
                                 const TLinePlace& p) { return p.Byte <= offset; });
        return lineMap(line).CellOf(TByteColumn(charIndex), from).Value;
    }
    int displayToChar(int line, int displayColumn) const
    {
        const TLinePlace from =
            knownPlace(line, [&](const TLinePlace& p) { return p.Cell <= displayColumn; });
        return lineMap(line).ByteAtCell(TCellColumn(displayColumn), from).Value;
    }
    // Character columns and back, walked from the nearest checkpoint of a long line.
    TCharColumn charColumn(int line, TByteColumn byte) const
    {
        if (m_codec.SingleByte())
            return TCharColumn(byte.Value);
        const auto offset = static_cast<std::size_t>(std::max(byte.Value - 1, 0));
        return lineMap(line).CharOf(
            byte, knownPlace(line, [offset](const TLinePlace& p) { return p.Byte <= offset; }));
    }
    TByteColumn byteOfChar(int line, TCharColumn ch) const
    {
        if (m_codec.SingleByte())
            return TByteColumn(ch.Value);
        return lineMap(line).ByteOfChar(
            ch, knownPlace(line, [ch](const TLinePlace& p) { return p.Char <= ch.Value; }));
    }
    // The last checkpoint of a long line whose place `before` accepts and that `usable` takes,
    // or nullptr. Places are found in order, each walked from the one before it, and kept.
    template <class Before, class Usable = bool (*)(const TCheckpoint&)>
    const TCheckpoint* lastCheckpoint(
        int line, Before before, Usable usable = [](const TCheckpoint&) { return true; }) const
    {
        if (m_checkpoints.empty() || lineLength(line) < static_cast<int>(kLongLine))
            return nullptr;
        const auto found = m_checkpoints.find(line - 1);
        if (found == m_checkpoints.end())
            return nullptr;
        const TLineMap map = lineMap(line);
        const TCheckpoint* last = nullptr;
        TLinePlace at;
        for (const TCheckpoint& point : found->second) {
            if (!point.Placed) {
                point.Place = map.PlaceAtByte(static_cast<std::size_t>(point.State.ScanPos), at);
                point.Placed = true;
            }
            if (!before(point.Place))
                break;
            at = point.Place;
            if (usable(point))
                last = &point;
        }
        return last;
    }
    template <class Before> TLinePlace knownPlace(int line, Before before) const
    {
        const TCheckpoint* point = lastCheckpoint(line, before);
        return point != nullptr ? point->Place : TLinePlace{};
    }
    int maxTopLine() const;
    void setTopLine(int line);
    void setLeftChar(int column);
    void ensureCaretVisible();
    // Brings line to about the middle of the window when it is out of view.
    void scrollLineToMiddle(int line);
    // The view after a search match: vertical as scrollLineToMiddle (a line just above the window
    // scrolls in at the top), horizontally back to column 1 unless that hides the caret.
    void scrollToMatch();
    TBufferCoord nextWordPos(TBufferCoord pos) const;
    TBufferCoord prevWordPos(TBufferCoord pos) const;
    TBufferCoord verticalTarget(TBufferCoord pos, int lines) const;
    bool executeMovement(TSynEditorCommand command);

    // --- Selection (SynEditSelection.cpp) ---
    TBufferCoord blockBegin() const;
    TBufferCoord blockEnd() const;
    // Whether there is text selected. In column mode the ends must stand in different display
    // columns: a block of no width holds nothing.
    bool selAvail() const;
    // Whether a selection has been begun: its ends differ, also while a column block has no
    // width yet (both ends in one column on different lines). Extending keeps its anchor.
    bool selectionBegun() const { return m_anchor != m_movingEnd; }
    // The columns of a column selection, [left, right), as display columns.
    void columnBounds(int& left, int& right) const;
    std::string selText() const; // lines joined by CR LF
    // What deleting a line selection that reaches the last line leaves in its place: one empty
    // line, where the caret and whatever the command goes on to insert stand (no line follows
    // the selection for them), or nothing, when the lines are going elsewhere (drag and drop).
    enum class TLineGap
    {
        KeepEmptyLine,
        Close,
    };
    // Deletes the selection in the current mode; the caret goes where it began.
    void deleteSelection(TSynChangeReason reason, TLineGap gap = TLineGap::KeepEmptyLine);
    // Inserts text at the caret as the given mode inserts it; the caret goes after it.
    void insertInMode(std::string_view text, TSynSelectionMode mode, TSynChangeReason reason);
    // Deletes the selection and inserts text as one undo step, in the current mode.
    void replaceSelection(std::string_view text, TSynSelectionMode insertMode,
                          TSynChangeReason reason);
    void setBlockBegin(TBufferCoord pos);
    void setBlockEnd(TBufferCoord pos);
    void selectAll();
    bool isPointInSelection(TBufferCoord pos) const;
    void selectWordAt(TBufferCoord pos);
    std::string wordAt(TBufferCoord pos) const;
    void moveSelectionTo(TBufferCoord pos);

    // --- Editing (SynEditEditing.cpp) ---
    // The one edit primitive: replaces [from, to) by text ('\n' separates lines) through the line
    // list, padding a `from` beyond the end of its line with spaces and, with
    // eoTrimTrailingSpaces, storing every line it touches without trailing blanks. Returns the
    // position just after the inserted text.
    TBufferCoord editText(TBufferCoord from, TBufferCoord to, std::string_view text,
                          TSynChangeReason reason);
    void typeChar(char ch);
    // Types the characters of text (bytes of the codec's encoding) as one edit.
    void typeText(std::string_view text);
    void lineBreak();
    void insertLine();
    void deleteLastChar();
    void deleteChar();
    void deleteWord();
    void deleteLastWord();
    void deleteToLineEnd();
    void deleteToLineStart();
    void deleteLine();
    void clearAllUndoable();
    void tab();
    void shiftTab();
    void blockIndent();
    void blockUnindent();
    // Where BkSp in the leading blanks goes back to: the indentation of the nearest line above
    // that is indented less than the caret, or column 1.
    TCharColumn smartTabDeleteTarget(int line, TCharColumn caret) const;

    // --- Clipboard (SynEditClipboard.cpp) ---
    void copyToClipboard();
    void cutToClipboard();
    void pasteFromClipboard();

    // --- Bookmarks and brackets ---
    void setMarkerCommand(int index);
    void gotoMarker(int index);
    void setBookMark(int index, TBufferCoord pos);
    int bookMarkOnLine(int line) const;
    void matchBracket();

    // --- Undo ---
    void undo();
    void redo();
    void restoreState(const TEditorState& st);

    // --- Search (SynEditSearch.cpp) ---
    int searchReplace(std::string_view search, std::string_view replace, TSynSearchOptions options);

    // --- Encodings (SynEdit.cpp) ---
    void setEncoding(TTextEncoding encoding);
    bool acceptUnencodable();

    // --- Commands (SynEditCommands.cpp) ---
    void executeCommand(TSynEditorCommand command, char ch);
    void executeTextCommand(TSynEditorCommand command, std::string_view text);
    bool keyDown(std::uint16_t key, TShiftState shift);
    void keyPress(char ch);
    void keyPressText(std::string_view text);
};

// Splits text at CR LF, lone CR and lone LF and joins the pieces with '\n'.
std::string NormalizeLineBreaks(std::string_view text);

} // namespace syn
