// TSynEdit's private state, shared by the files that implement its areas (caret, editing,
// selection, clipboard, bookmarks, brackets, search).
#pragma once

#include "LineMap.h"
#include "SynDocument.h"
#include "SynEdit.h"
#include "SynEditSearchEngine.h"
#include "TextCodec.h"
#include "WordRules.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace syn {

// A byte that counts as a blank for indentation and trimming: codes 1 to 32.
constexpr bool isBlankByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}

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

struct TSynEdit::Impl final : TSynDocumentObserver
{
    Impl(TSynEdit& owner, std::shared_ptr<TSynDocument> document);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    TSynEdit& m_owner;
    const std::shared_ptr<TSynDocument> m_document;
    TSynEditStringList& m_lines; // the document's
    const TTextCodec& m_codec;   // the document's
    TSynEditKeyStrokes m_keystrokes;
    IClipboard* m_clipboard = nullptr;
    TSynEditSearch m_search;
    std::vector<TSearchMatch> m_matches; // reused by search so a line costs no allocation

    TSynEditorOptions m_options = kDefaultEditorOptions;
    bool m_readOnly = false;
    bool m_insertMode = true;
    TSynSelectionMode m_selectionMode = smNormal;
    static constexpr int kTabWidth = TSynDocument::kTabWidth;
    static constexpr int kRightEdge = 80;
    static constexpr int kMaxLeftChar = 1024;

    TBufferCoord m_caret;
    TBufferCoord m_anchor;    // where the selection was begun
    TBufferCoord m_movingEnd; // follows the caret while the selection is extended

    int m_topLine = 1;
    int m_leftChar = 1;
    int m_linesInWindow = 25;
    int m_charsInWindow = 80;

    std::array<std::optional<TBufferCoord>, 10> m_bookmarks;

    TSignal<std::uint16_t&, TShiftState> m_keyDownHandlers;
    TSignal<char&> m_keyPressHandlers;

    // --- Notifications: gathered while a scope is open, sent once when the outermost closes,
    // and what another view's edit changed here when that edit ends. ---
    struct Snapshot
    {
        TBufferCoord caret, anchor, movingEnd;
        int topLine = 1, leftChar = 1;
        bool insertMode = true;
        TSynSelectionMode mode = smNormal;
    };
    int m_scopeDepth = 0;
    int m_commandDepth = 0; // this view's own operations in progress
    int m_updateCount = 0;
    Snapshot m_snapshot; // what the view was last told
    std::uint16_t m_pendingStatus = 0;
    bool m_invalidAll = false;
    int m_invalidFirst = 0; // 1-based, 0 = none pending
    int m_invalidLast = 0;

    // One of this view's operations: the document's edit lasts as long, and the view learns
    // what changed when it ends.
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

    // Holds painting back in every view of the document until it ends, then repaints once,
    // also when an error cuts the command short.
    class UpdateBlock
    {
    public:
        explicit UpdateBlock(Impl& d) : m_lines(d.m_lines) { m_lines.BeginUpdate(); }
        ~UpdateBlock() { m_lines.EndUpdate(); }
        UpdateBlock(const UpdateBlock&) = delete;
        UpdateBlock& operator=(const UpdateBlock&) = delete;

    private:
        TSynEditStringList& m_lines;
    };
    // A scope that is no command (an update): closing the outermost tells the view, or the end
    // of the edit it belongs to does.
    void enterScope() { ++m_scopeDepth; }
    void leaveScope();
    // Tells the view what changed since it was last told, unless a scope is still open; while
    // an error unwinds, a failure to tell is dropped.
    void flushIfIdle();
    void flush();
    void invalidateLines(int first, int last); // 1-based, inclusive
    void invalidateAll() { m_invalidAll = true; }
    // Whether a change comes from elsewhere (another view, or the line list used directly):
    // this view's own commands place its caret themselves.
    bool foreign() const { return m_commandDepth == 0; }

    // --- What the document tells its views ---
    // A new text: the caret, the view and the bookmarks start afresh.
    void TextReplaced() override;
    void SpanReplaced(TBufferCoord from, TBufferCoord oldEnd, TBufferCoord newEnd) override;
    void LinesInserted(int index, int count) override;
    void LinesDeleted(int index, int count) override;
    void LinesChanged(int index, int count) override;
    void UpdateBegun() override;
    void UpdateEnded() override;
    void EncodingChanged() override;
    void LookChanged() override;
    void DecorationsChanged(int first, int last) override;
    void EditEnded() override;

    TSynCustomHighlighter* highlighter() const { return m_document->Highlighter(); }

    // --- Text access (SynEditCaret.cpp) ---
    int lineCount() const { return m_lines.Count(); }
    int lastLine() const { return lineCount() > 0 ? lineCount() : 1; }
    // 1-based; empty when the line does not exist.
    std::string_view lineText(int line) const { return m_document->LineText(line); }
    int lineLength(int line) const { return static_cast<int>(lineText(line).size()); }
    TEditorState state() const { return {m_caret, m_anchor, m_movingEnd, m_selectionMode}; }
    // The editor's words (see WordRules.h): the highlighter's identifier bytes, or the plain
    // word bytes without one.
    TSynIdentChars identChars() const;
    words::TWordChars wordChars() const { return words::TWordChars(identChars(), m_codec); }

    // --- Caret, movement and view (SynEditCaret.cpp) ---
    TBufferCoord clampCaret(TBufferCoord pos) const;
    void setCaret(TBufferCoord pos, bool ensureVisible = true);
    // Moves the caret as a movement command does: collapses the selection or extends it.
    void moveCaretTo(TBufferCoord pos, bool extend);
    void collapseAtCaret();
    // The line seen as bytes, characters and display cells; the conversions walk from the
    // nearest place the document knows on a long line.
    TLineMap lineMap(int line) const { return m_document->LineMap(line); }
    int charToDisplay(int line, int charIndex) const
    {
        return m_document->CellOf(line, TByteColumn(charIndex)).Value;
    }
    int displayToChar(int line, int displayColumn) const
    {
        return m_document->ByteAtCell(line, TCellColumn(displayColumn)).Value;
    }
    TCharColumn charColumn(int line, TByteColumn byte) const
    {
        return m_document->CharOf(line, byte);
    }
    TByteColumn byteOfChar(int line, TCharColumn ch) const
    {
        return m_document->ByteOfChar(line, ch);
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
