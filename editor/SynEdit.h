// TSynEdit: one view of a document, without a window: its caret, selection, scroll position and
// bookmarks, its options and key map, and every editor command, which edits the document it
// shows. A window sets the geometry, feeds it keys, mouse positions and commands, and paints what
// it holds. Several views may show one document: an edit through one moves the others' caret,
// selection and bookmarks with the text and repaints them; undo and marks are the document's.
#pragma once

#include "LineMap.h"
#include "Signal.h"
#include "SynDocument.h"
#include "SynEditDecorations.h"
#include "SynEditHighlighter.h"
#include "SynEditKeyCmds.h"
#include "SynEditPlatform.h"
#include "SynEditTextBuffer.h"
#include "SynEditTypes.h"
#include "TextCodec.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace syn {

enum TSynEditorOption : std::uint32_t
{
    eoAltSetsColumnMode = 1u << 0,
    eoAutoIndent = 1u << 1,
    eoDragDropEditing = 1u << 2,
    eoDropFiles = 1u << 3,
    eoHalfPageScroll = 1u << 4,
    eoKeepCaretX = 1u << 5,
    eoNoCaret = 1u << 6,
    eoNoSelection = 1u << 7,
    eoScrollByOneLess = 1u << 8,
    eoScrollPastEof = 1u << 9,
    eoScrollPastEol = 1u << 10,
    eoShowScrollHint = 1u << 11,
    eoSmartTabs = 1u << 12,
    eoTabsToSpaces = 1u << 13,
    eoTrimTrailingSpaces = 1u << 14,
    eoSmartTabDelete = 1u << 15,
    eoGroupUndo = 1u << 16,
};
using TSynEditorOptions = std::uint32_t;

inline constexpr TSynEditorOptions kDefaultEditorOptions =
    eoAutoIndent | eoDragDropEditing | eoScrollPastEol | eoShowScrollHint | eoSmartTabs |
    eoTabsToSpaces | eoTrimTrailingSpaces | eoSmartTabDelete | eoGroupUndo;

enum TSynSearchOption : std::uint8_t
{
    ssoMatchCase = 1,
    ssoWholeWord = 2,
    ssoBackwards = 4,
    ssoReplace = 8,
    ssoReplaceAll = 16,
};
using TSynSearchOptions = std::uint8_t;

// What changed, for a view to repaint and a status bar to update.
enum TSynStatusChange : std::uint16_t
{
    scCaretX = 1,
    scCaretY = 2,
    scLeftChar = 4,
    scTopLine = 8,
    scInsertMode = 16,
    scModified = 32,
    scSelection = 64,
    scText = 128,
    scEncoding = 256,
    scAll = 0xFFFF,
};

// Key-down handler: may zero the key to stop it. Key-press handler: may zero the character.
using TKeyDownHandler = std::function<void(std::uint16_t& key, TShiftState shift)>;
using TKeyPressHandler = std::function<void(char& ch)>;

class TSynEdit
{
public:
    // A view of a document of its own.
    TSynEdit();
    // A view of `document`, which it shares with the other views of it (a null one: a document
    // of its own). The document lives as long as its last view or other holder.
    explicit TSynEdit(std::shared_ptr<TSynDocument> document);
    ~TSynEdit();
    TSynEdit(const TSynEdit&) = delete;
    TSynEdit& operator=(const TSynEdit&) = delete;

    // --- The document shown ---
    TSynDocument& Document() const;
    // For another view of the same document.
    const std::shared_ptr<TSynDocument>& SharedDocument() const;

    // --- Text and highlighter (the document's) ---
    TSynEditStringList& Lines();
    const TSynEditStringList& Lines() const;
    // Attaching scans every line in the calling order a highlighter expects, once for every
    // view of the document; nullptr detaches.
    void SetHighlighter(TSynCustomHighlighter* highlighter);
    TSynCustomHighlighter* Highlighter() const;
    // Replaces the whole text (cut at CR LF, CR, LF); not undoable. Every view starts afresh.
    void SetText(std::string_view text);
    void ClearAll();

    // --- How the bytes read as characters (the document's; the bytes never change with it) ---
    const TTextCodec& Codec() const;
    void SetEncoding(TTextEncoding encoding);
    // The encoding the text's bytes suggest (see TEncodingGuess), for a file just opened.
    TTextEncoding GuessEncoding() const;
    // Typing, input-method text, a paste or a replacement holds a character the encoding cannot
    // hold: a text of ASCII bytes only reads the same in UTF-8, so it takes UTF-8 and true comes
    // back; any other text keeps its encoding and its bytes, OnTextRefused fires, and false comes
    // back.
    bool AcceptUnencodable();

    // --- Settings ---
    TSynEditorOptions Options() const;
    void SetOptions(TSynEditorOptions options);
    int TabWidth() const;    // 4
    int RightEdge() const;   // 80
    int MaxLeftChar() const; // 1024
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    bool InsertMode() const;
    void SetInsertMode(bool value);
    TSynSelectionMode SelectionMode() const;
    void SetSelectionMode(TSynSelectionMode mode);
    TSynEditKeyStrokes& Keystrokes();
    void SetClipboard(IClipboard* clipboard);

    // --- Caret and selection (1-based, columns in bytes) ---
    TBufferCoord CaretXY() const;
    int CaretX() const;
    int CaretY() const;
    // Moves the caret (limited to the existing lines and to MaxLeftChar) and scrolls it into
    // view; the selection does not change.
    void SetCaretXY(TBufferCoord pos);
    void SetCaretX(int x);
    // Moves the caret there with nothing selected and brings its line to about the middle of the
    // window when it is out of view (a jump to a declaration or a problem).
    void GotoPosition(TBufferCoord pos);
    // Moves the caret and collapses or extends the selection, as a mouse click or drag does.
    void MoveCaretAndSelection(TBufferCoord from, TBufferCoord to, bool extend);
    TBufferCoord BlockBegin() const; // selection start: the end point that comes first
    TBufferCoord BlockEnd() const;   // selection end
    TBufferCoord SelAnchor() const;
    TBufferCoord SelMovingEnd() const;
    void SetBlockBegin(TBufferCoord pos); // both ends become pos
    void SetBlockEnd(TBufferCoord pos);   // the moving end becomes pos
    bool SelAvail() const;
    std::string SelText() const;            // lines joined by CR LF
    void SetSelText(std::string_view text); // replaces the selection, one undo step
    // Replaces each span [from, to) of one line by the same text, as one undo step (renaming a
    // symbol). Spans must not overlap; the caret keeps its place in the text.
    void ReplaceSpans(const std::vector<std::pair<TBufferCoord, TBufferCoord>>& spans,
                      std::string_view text);
    void SelectAll();
    // Selects the word at pos by the highlighter's identifier characters (double-click).
    void SelectWordAt(TBufferCoord pos);
    // Moves the selected text to pos as one undo step (drag and drop).
    void MoveSelectionTo(TBufferCoord pos);
    // Whether pos lies inside the selection.
    bool IsPointInSelection(TBufferCoord pos) const;

    // --- Display columns: tabs expand to the next multiple of TabWidth ---
    int CharToDisplayColumn(int line, int charIndex) const;
    int DisplayColumnToChar(int line, int displayColumn) const;
    // Where laying out a line whose first visible cell is `cell` may begin instead of at its
    // start: on a long line, the last scan checkpoint before that cell, with the highlighter's
    // state there (resume it and take the next token) and its place in bytes, characters and
    // cells. False when the line has none to offer.
    bool LayoutResume(int line, int cell, TSynScanState& state, TLinePlace& place) const;
    // Character columns, as the status bar and "go to" count them: the same as byte columns in a
    // single-byte text. A byte column inside a character counts as that character.
    int CharacterColumn(int line, int byteColumn) const;
    int ByteColumnOfCharacter(int line, int characterColumn) const;

    // --- View geometry in text units, set by the view ---
    int TopLine() const;
    void SetTopLine(int line);
    int LeftChar() const; // first visible display column, from 1
    void SetLeftChar(int column);
    int LinesInWindow() const;
    void SetLinesInWindow(int lines);
    int CharsInWindow() const;
    void SetCharsInWindow(int chars);
    void EnsureCursorPosVisible();

    // --- Bookmarks 0..9 ---
    bool GetBookMark(int index, TBufferCoord& pos) const;
    void SetBookMark(int index, TBufferCoord pos);
    void ClearBookMark(int index);
    // The bookmark shown on a line, or -1.
    int BookMarkOnLine(int line) const;

    // --- Decorations: marks over column spans, painted after the text (the document's) ---
    // Replaces one layer of marks and repaints the lines they were and are on in every view.
    void SetDecorations(TSynDecorationLayer layer, std::vector<TSynDecoration> marks);
    const TSynDecorations& Decorations() const;
    // Repaints lines [first, last] (1-based); (0, 0) repaints everything.
    void InvalidateLines(int first, int last);

    // --- Commands and keys ---
    // The one path for commands: keys, menus and tests all come here.
    void ExecuteCommand(TSynEditorCommand command, char ch = 0);
    // Commands that carry text (ecString, ecImeStr): the text is typed as bytes of the codec's
    // encoding, each character as one key would type it, so that overwrite mode replaces one
    // character per character. Other commands get the text's first byte.
    void ExecuteCommand(TSynEditorCommand command, std::string_view text);
    // Key handlers are asked in reverse order of adding; the first that zeroes the key or the
    // character ends the chain. A handler stays in the chain while its connection lives.
    [[nodiscard]] TConnection AddKeyDownHandler(TKeyDownHandler handler);
    [[nodiscard]] TConnection AddKeyPressHandler(TKeyPressHandler handler);
    // Routing after the menu: key handlers, then the key map. Returns true when consumed.
    bool KeyDown(std::uint16_t key, TShiftState shift);
    // Typing: handlers first, then codes 32..126 and 128..255 become ecChar.
    void KeyPress(char ch);
    // Typing text that the codec encoded: a one-byte character goes through KeyPress; a
    // character of several bytes is one unit (ecString), after the key-press handlers had its
    // first byte (zeroing it consumes the character).
    void KeyPressText(std::string_view text);

    // The undo history is the document's, whichever view made a change: this view's caret and
    // selection go back to where the caret and selection of the view that made it stood, and
    // the other views keep their place in the text, moving with it.
    void Undo();
    void Redo();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    bool CanUndo() const;
    bool CanRedo() const;
    bool Modified() const;

    // --- Search and replace: returns the number of matches acted on ---
    int SearchReplace(std::string_view search, std::string_view replace, TSynSearchOptions options);

    // Painting is suspended while > 0 (Replace All), in every view of the document; ending
    // repaints once.
    void BeginUpdate();
    void EndUpdate();

    // --- Notifications: any number of listeners, each for as long as its connection lives ---
    // What changed (scCaretX, scText, ...), once per operation.
    TSignal<std::uint16_t> OnStatusChange;
    // Lines [first, last] (1-based) need repainting; (0, 0) means everything.
    TSignal<int, int> OnInvalidate;
    // Ctrl+F1: the word at the caret; nothing is attached in this program.
    TSignal<const std::string&> OnContextHelp;
    // A character the encoding cannot hold was refused (see AcceptUnencodable).
    TSignal<> OnTextRefused;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Puts the editor into a selection mode for as long as it lives, then gives back the mode the
// user had set, also when an error cuts the work short.
class TSynSelectionModeScope
{
public:
    TSynSelectionModeScope(TSynEdit& editor, TSynSelectionMode mode)
        : m_editor(editor), m_saved(editor.SelectionMode())
    {
        editor.SetSelectionMode(mode);
    }
    ~TSynSelectionModeScope() { m_editor.SetSelectionMode(m_saved); }
    TSynSelectionModeScope(const TSynSelectionModeScope&) = delete;
    TSynSelectionModeScope& operator=(const TSynSelectionModeScope&) = delete;

private:
    TSynEdit& m_editor;
    TSynSelectionMode m_saved;
};

} // namespace syn
