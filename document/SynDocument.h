// TSynDocument: a text as the program knows it, with no view of it. It owns the line list (with
// its line-break style, undo history and save point), how its bytes read as characters, the
// stamp of the file it was loaded from or saved to, the highlighter's scan of its lines, and the
// marks laid over column spans. Any number of views show one document: they observe it, and it
// knows none of them.
#pragma once

#include "FileStamp.h"
#include "LineMap.h"
#include "SynEditDecorations.h"
#include "SynEditHighlighter.h"
#include "SynEditTextBuffer.h"
#include "TextCodec.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace syn {

// What a document tells those who show it. Line indexes count from 0, as the line list's;
// positions and the lines of marks count from 1. A view gathers what it hears and shows it when
// the edit that caused it ends (EditEnded), or when its own command does.
class TSynDocumentObserver
{
public:
    // The whole text is new (a load, set-text, clear): caret, scroll and bookmarks start afresh.
    virtual void TextReplaced() = 0;
    // The bytes [from, oldEnd) are now the bytes [from, newEnd), as the line list reports it
    // (see TSynEditStringListObserver::SpanReplaced); comes before the line notifications of the
    // same edit.
    virtual void SpanReplaced(TBufferCoord from, TBufferCoord oldEnd, TBufferCoord newEnd) = 0;
    virtual void LinesInserted(int index, int count) = 0;
    virtual void LinesDeleted(int index, int count) = 0;
    virtual void LinesChanged(int index, int count) = 0;
    // A load or a compound change is bracketed, so that a view repaints once.
    virtual void UpdateBegun() = 0;
    virtual void UpdateEnded() = 0;
    // The bytes read as other characters now: every line looks different, and a place inside a
    // character moves to its start.
    virtual void EncodingChanged() = 0;
    // A highlighter was attached or detached, or one of its attributes changed.
    virtual void LookChanged() = 0;
    // The marks on lines [first, last] changed.
    virtual void DecorationsChanged(int first, int last) = 0;
    // The outermost edit ended (see BeginEdit).
    virtual void EditEnded() = 0;

protected:
    ~TSynDocumentObserver() = default;
};

class TSynDocument final : private TSynEditStringListObserver, private THighlighterListener
{
public:
    static constexpr int kTabWidth = 4;
    static constexpr int kMaxUndo = 1024;

    TSynDocument();
    ~TSynDocument() override;
    TSynDocument(const TSynDocument&) = delete;
    TSynDocument& operator=(const TSynDocument&) = delete;

    // --- The text ---
    // The one path for edits, undo, the save point and loading and saving.
    TSynEditStringList& Lines() { return m_lines; }
    const TSynEditStringList& Lines() const { return m_lines; }
    int LineCount() const { return m_lines.Count(); }
    // Line `line` (1-based); empty when there is no such line.
    std::string_view LineText(int line) const
    {
        return line >= 1 && line <= m_lines.Count() ? m_lines.Get(line - 1) : std::string_view();
    }
    // Replaces the whole text (cut at CR LF, CR, LF); not undoable. Emptying a text that holds
    // no line changes nothing.
    void SetText(std::string_view text);
    void ClearAll();

    // --- How the bytes read as characters (the bytes never change with it) ---
    const TTextCodec& Codec() const { return m_codec; }
    void SetEncoding(TTextEncoding encoding);
    // The encoding the bytes suggest (see TEncodingGuess), for a file just opened.
    TTextEncoding GuessEncoding() const;
    // Whether every byte is ASCII, so that the text reads the same in every encoding.
    bool IsAscii() const;

    // --- A line in bytes, characters and display cells ---
    // The walks start at the nearest place known on a long line, not at its start.
    TLineMap LineMap(int line) const { return TLineMap(LineText(line), m_codec, kTabWidth); }
    TCellColumn CellOf(int line, TByteColumn byte) const
    {
        const auto offset = static_cast<std::size_t>(std::max(byte.Value - 1, 0));
        return LineMap(line).CellOf(
            byte, knownPlace(line, [offset](const TLinePlace& p) { return p.Byte <= offset; }));
    }
    TByteColumn ByteAtCell(int line, TCellColumn cell) const
    {
        return LineMap(line).ByteAtCell(
            cell, knownPlace(line, [cell](const TLinePlace& p) { return p.Cell <= cell.Value; }));
    }
    TCharColumn CharOf(int line, TByteColumn byte) const
    {
        if (m_codec.SingleByte())
            return TCharColumn(byte.Value);
        const auto offset = static_cast<std::size_t>(std::max(byte.Value - 1, 0));
        return LineMap(line).CharOf(
            byte, knownPlace(line, [offset](const TLinePlace& p) { return p.Byte <= offset; }));
    }
    TByteColumn ByteOfChar(int line, TCharColumn ch) const
    {
        if (m_codec.SingleByte())
            return TByteColumn(ch.Value);
        return LineMap(line).ByteOfChar(
            ch, knownPlace(line, [ch](const TLinePlace& p) { return p.Char <= ch.Value; }));
    }
    // Where laying out a line whose first visible cell is `cell` may begin instead of at its
    // start: on a long line, the last scan checkpoint before that cell, with the highlighter's
    // state there and its place in bytes, characters and cells. False when the line has none.
    bool LayoutResume(int line, int cell, TSynScanState& state, TLinePlace& place) const;

    // --- The highlighter's scan ---
    // Attaching scans every line, once for every view; nullptr detaches. Not owned.
    void SetHighlighter(TSynCustomHighlighter* highlighter);
    TSynCustomHighlighter* Highlighter() const { return m_highlighter; }
    // Scans the lines whose rescan was put off (see LinesChanged); a failed scan throws and
    // leaves them pending. Whoever reads a line's stored range calls it first.
    void FlushRescan();

    // --- Marks over column spans, shown by every view ---
    // Replaces one layer of marks; the views repaint the lines they were and are on.
    void SetDecorations(TSynDecorationLayer layer, std::vector<TSynDecoration> marks);
    const TSynDecorations& Decorations() const { return m_decorations; }

    // --- The file the text was last loaded from or saved to ---
    const TFileStamp& FileStamp() const { return m_fileStamp; }
    void SetFileStamp(const TFileStamp& stamp) { m_fileStamp = stamp; }

    // --- Observers and edits ---
    void AddObserver(TSynDocumentObserver* observer);
    void RemoveObserver(TSynDocumentObserver* observer);
    // A view's command (and each change the document makes of its own) brackets its work. When
    // the outermost ends outside an update, the lines whose rescan was put off are scanned; a
    // scan that fails is the command's error, thrown by EndEdit after every observer has heard
    // EditEnded, and its lines stay pending for the next command.
    void BeginEdit() { ++m_editDepth; }
    void EndEdit();
    // Whether an edit is in progress: EditEnded is still to come.
    bool EditOpen() const { return m_editDepth > 0; }

private:
    // Brackets one of the document's own changes as an edit.
    class EditScope
    {
    public:
        explicit EditScope(TSynDocument& d) : m_d(d) { m_d.BeginEdit(); }
        ~EditScope() noexcept(false);
        EditScope(const EditScope&) = delete;
        EditScope& operator=(const EditScope&) = delete;

    private:
        TSynDocument& m_d;
    };

    template <class Call> void notify(Call call)
    {
        for (std::size_t i = 0; i < m_observers.size(); ++i)
            call(*m_observers[i]);
    }

    // --- What the line list and the highlighter report ---
    void LinesCleared() override;
    void LinesInserted(int index, int count) override;
    void LinesDeleted(int index, int count) override;
    void LinesChanged(int index, int count) override;
    void LineEdited(int index, std::size_t byteOffset) override;
    void SpanReplaced(TBufferCoord from, TBufferCoord oldEnd, TBufferCoord newEnd) override;
    void UpdateBegun() override;
    void UpdateEnded() override;
    void HighlighterAttrChanged() override;

    // A new text: the marks go, and the views start afresh.
    void textReplaced();

    // --- Scanning ---
    void scanAll();
    // Rescans from the line before `first` (0-based); lines up to `lastForced` are always scanned,
    // later ones until the stored start range equals the new one. Returns the first line left
    // unscanned.
    int rescan(int first, int lastForced);
    void scanLine(int index);
    // Lines changed while an update is open are rescanned once, when it ends (or before lines
    // are inserted or deleted, or before anything reads a range): a compound change of many
    // lines then scans each changed line once, and the lines between them not at all.
    std::vector<int> m_rescanLines; // 0-based, in the order they changed
    // Rescans a changed line from its stored start range until the ranges settle after it;
    // returns the first line left unscanned.
    int rescanChanged(int line, int count);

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

    // The last checkpoint of a long line whose place `before` accepts and that `usable` takes,
    // or nullptr. Places are found in order, each walked from the one before it, and kept.
    template <class Before, class Usable = bool (*)(const TCheckpoint&)>
    const TCheckpoint* lastCheckpoint(
        int line, Before before, Usable usable = [](const TCheckpoint&) { return true; }) const
    {
        if (m_checkpoints.empty() || LineText(line).size() < kLongLine)
            return nullptr;
        const auto found = m_checkpoints.find(line - 1);
        if (found == m_checkpoints.end())
            return nullptr;
        const TLineMap map = LineMap(line);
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

    TSynEditStringList m_lines;
    TTextCodec m_codec;
    TSynCustomHighlighter* m_highlighter = nullptr;
    TSynDecorations m_decorations;
    TFileStamp m_fileStamp;
    std::vector<TSynDocumentObserver*> m_observers;
    int m_updateCount = 0; // loads and compound changes in progress
    int m_editDepth = 0;
};

} // namespace syn
