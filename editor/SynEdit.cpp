// TSynEdit's core: its state, the notifications it sends a view, driving the highlighter, and
// the public operations that hand over to the areas in the other files.
#include "SynEditImpl.h"

#include "LineCutter.h"

#include <algorithm>
#include <exception>

namespace syn {

// ---------------------------------------------------------------------------------------------
// Impl: life, notifications

TSynEdit::Impl::Impl(TSynEdit& owner) : m_owner(owner)
{
    m_keystrokes.ResetDefaults();
    m_lines.SetMaxUndo(kMaxUndo);
    m_lines.AddObserver(this);
}

TSynEdit::Impl::~Impl()
{
    m_lines.RemoveObserver(this);
    if (m_highlighter)
        m_highlighter->UnhookAttrChangeEvent(this);
}

TSynEdit::Impl::Scope::Scope(Impl& d) : m_d(d)
{
    m_d.enterScope();
}

TSynEdit::Impl::Scope::~Scope() noexcept(false)
{
    m_d.leaveScope(true);
}

void TSynEdit::Impl::enterScope()
{
    if (m_scopeDepth++ == 0)
        m_snapshot = {m_caret,    m_anchor,     m_movingEnd,    m_topLine,
                      m_leftChar, m_insertMode, m_selectionMode};
}

void TSynEdit::Impl::leaveScope(bool mayThrow)
{
    if (--m_scopeDepth != 0)
        return;
    if (std::uncaught_exceptions() == 0) {
        if (mayThrow) {
            // The command's error is the rescan's; the view still learns what changed.
            try {
                flushRescan();
            } catch (...) {
                flush();
                throw;
            }
        } else {
            // Closed by a guard's destructor, which cannot pass an error on: lines whose rescan
            // failed stay pending for the next command.
            try {
                flushRescan();
            } catch (...) {
            }
        }
        flush();
        return;
    }
    // A command cut short by an error still shows what it changed; a failure to notify now
    // must not end the program while the first error unwinds.
    try {
        flushRescan();
    } catch (...) {
    }
    try {
        flush();
    } catch (...) {
    }
}

void TSynEdit::Impl::invalidateLines(int first, int last)
{
    if (m_invalidAll)
        return;
    if (first > last)
        std::swap(first, last);
    if (m_invalidFirst == 0) {
        m_invalidFirst = first;
        m_invalidLast = last;
    } else {
        m_invalidFirst = std::min(m_invalidFirst, first);
        m_invalidLast = std::max(m_invalidLast, last);
    }
}

void TSynEdit::Impl::flush()
{
    const Snapshot& s = m_snapshot;
    std::uint16_t changes = m_pendingStatus;
    if (m_caret.Char != s.caret.Char)
        changes |= scCaretX;
    if (m_caret.Line != s.caret.Line)
        changes |= scCaretY;
    if (m_topLine != s.topLine)
        changes |= scTopLine;
    if (m_leftChar != s.leftChar)
        changes |= scLeftChar;
    if (m_insertMode != s.insertMode)
        changes |= scInsertMode;
    const bool hadSel = s.anchor != s.movingEnd;
    const bool hasSel = m_anchor != m_movingEnd;
    if (s.anchor != m_anchor || s.movingEnd != m_movingEnd || s.mode != m_selectionMode) {
        if (hadSel || hasSel) {
            changes |= scSelection;
            if (hadSel)
                invalidateLines(std::min(s.anchor.Line, s.movingEnd.Line),
                                std::max(s.anchor.Line, s.movingEnd.Line));
            if (hasSel)
                invalidateLines(std::min(m_anchor.Line, m_movingEnd.Line),
                                std::max(m_anchor.Line, m_movingEnd.Line));
        }
    }
    const bool all = m_invalidAll;
    const int first = m_invalidFirst;
    const int last = m_invalidLast;
    m_pendingStatus = 0;
    m_invalidAll = false;
    m_invalidFirst = m_invalidLast = 0;
    m_snapshot = {m_caret,    m_anchor,     m_movingEnd,    m_topLine,
                  m_leftChar, m_insertMode, m_selectionMode};
    if (all)
        m_owner.OnInvalidate(0, 0);
    else if (first != 0)
        m_owner.OnInvalidate(first, last);
    if (changes != 0)
        m_owner.OnStatusChange(changes);
}

// ---------------------------------------------------------------------------------------------
// Impl: what the line list and the highlighter tell the editor

void TSynEdit::Impl::LinesCleared()
{
    m_rescanLines.clear();
    m_checkpoints.clear();
    textReplaced();
}

void TSynEdit::Impl::textReplaced()
{
    m_caret = m_anchor = m_movingEnd = TBufferCoord{};
    m_topLine = m_leftChar = 1;
    m_bookmarks.fill(std::nullopt);
    m_decorations.Clear();
    m_pendingStatus |= scText | scModified;
    invalidateAll();
}

void TSynEdit::Impl::LinesInserted(int index, int count)
{
    if (count <= 0)
        return;
    flushRescan();
    m_checkpoints.clear();
    for (auto& mark : m_bookmarks)
        if (mark && mark->Line - 1 >= index)
            mark->Line += count;
    m_decorations.LinesInserted(index + 1, count);
    rescan(index, index + count - 1);
    m_pendingStatus |= scText | scModified;
    invalidateAll();
}

void TSynEdit::Impl::LinesDeleted(int index, int count)
{
    if (count <= 0)
        return;
    flushRescan();
    m_checkpoints.clear();
    for (auto& mark : m_bookmarks) {
        if (!mark || mark->Line - 1 < index)
            continue;
        if (mark->Line - 1 < index + count)
            mark.reset();
        else
            mark->Line -= count;
    }
    m_decorations.LinesDeleted(index + 1, count);
    // Positions that pointed into the removed lines now point at the nearest line left.
    const int last = lastLine();
    for (TBufferCoord* p : {&m_caret, &m_anchor, &m_movingEnd})
        p->Line = std::min(p->Line, last);
    m_topLine = std::min(m_topLine, maxTopLine());
    if (index < lineCount())
        rescan(index, index - 1);
    m_pendingStatus |= scText | scModified;
    invalidateAll();
}

void TSynEdit::Impl::LinesChanged(int index, int count)
{
    if (count <= 0)
        return;
    if (!m_checkpoints.empty())
        for (int i = index; i < index + count; ++i)
            dropCheckpoints(i);
    m_editedLine = -1;
    if ((m_updateCount > 0 || !m_rescanLines.empty()) && m_highlighter) {
        for (int i = index; i < index + count; ++i)
            m_rescanLines.push_back(i);
    } else {
        rescan(index, index + count - 1);
    }
    m_pendingStatus |= scText | scModified;
    invalidateLines(index + 1, index + count);
}

void TSynEdit::Impl::UpdateBegun()
{
    enterScope();
    ++m_updateCount;
}

void TSynEdit::Impl::UpdateEnded()
{
    if (m_updateCount == 0)
        return;
    --m_updateCount;
    invalidateAll();
    leaveScope(false);
}

void TSynEdit::Impl::HighlighterAttrChanged()
{
    // A bold or italic attribute changes the character cells: the view measures and repaints.
    auto sc = scope();
    invalidateAll();
}

// ---------------------------------------------------------------------------------------------
// Impl: highlighter driving

void TSynEdit::Impl::setHighlighter(TSynCustomHighlighter* highlighter)
{
    if (highlighter == m_highlighter)
        return;
    if (m_highlighter)
        m_highlighter->UnhookAttrChangeEvent(this);
    m_highlighter = highlighter;
    m_rescanLines.clear();
    m_checkpoints.clear();
    if (m_highlighter) {
        m_highlighter->HookAttrChangeEvent(this);
        scanAll();
    }
    invalidateAll();
}

void TSynEdit::Impl::scanLine(int index)
{
    const std::string_view text = m_lines.Get(index);
    if (text.size() >= kLongLine) {
        scanLongLine(index, text);
        return;
    }
    m_highlighter->StartLine(text, index);
    m_highlighter->ScanToLineEnd();
}

void TSynEdit::Impl::scanLongLine(int index, std::string_view text)
{
    // The first entry marks the line's start and holds the range it starts in: checkpoints
    // saved from another start range are void.
    std::vector<TCheckpoint>& points = m_checkpoints[index];
    const std::intptr_t startRange = m_highlighter->CurrentRange();
    if (points.size() <= 1 || points.front().State.Range != startRange) {
        points.clear();
        TSynScanState start;
        start.Range = startRange;
        points.push_back({start, {}, false});
        m_highlighter->StartLine(text, index);
    } else {
        TSynScanState resume = points.back().State;
        resume.Line = text;
        resume.LineIndex = index;
        m_highlighter->RestoreScanState(resume);
        m_highlighter->NextToken();
    }
    auto next = static_cast<std::size_t>(points.back().State.ScanPos) + kCheckpointBytes;
    while (!m_highlighter->AtLineEnd()) {
        if (static_cast<std::size_t>(m_highlighter->TokenStartIndex()) >= next) {
            points.push_back({m_highlighter->SaveScanState(), {}, false});
            next = static_cast<std::size_t>(points.back().State.ScanPos) + kCheckpointBytes;
        }
        m_highlighter->NextToken();
    }
}

void TSynEdit::Impl::LineEdited(int index, std::size_t byteOffset)
{
    m_editedLine = index;
    m_editedOffset = byteOffset;
}

void TSynEdit::Impl::dropCheckpoints(int index)
{
    const auto found = m_checkpoints.find(index);
    if (found == m_checkpoints.end())
        return;
    std::vector<TCheckpoint>& points = found->second;
    if (m_editedLine != index) {
        m_checkpoints.erase(found);
        return;
    }
    // A checkpoint stands after a token that ends at its ScanPos; a token's end may depend on
    // a few bytes past it, so the edit must start that far behind.
    constexpr std::size_t kLookahead = 8;
    while (points.size() > 1 &&
           static_cast<std::size_t>(points.back().State.ScanPos) + kLookahead > m_editedOffset)
        points.pop_back();
}

void TSynEdit::Impl::scanAll()
{
    const TSynScanScope ownScan(*m_highlighter);
    m_highlighter->ClearRange();
    const int count = lineCount();
    for (int i = 0; i < count; ++i) {
        m_lines.SetRange(i, m_highlighter->CurrentRange());
        scanLine(i);
    }
}

int TSynEdit::Impl::rescan(int first, int lastForced)
{
    if (!m_highlighter || lineCount() == 0)
        return 0;
    const TSynScanScope ownScan(*m_highlighter);
    const int count = lineCount();
    first = std::clamp(first, 0, count - 1);
    int i = 0;
    if (first == 0) {
        m_highlighter->ClearRange();
        m_lines.SetRange(0, m_highlighter->CurrentRange());
    } else {
        i = first - 1;
        m_highlighter->RestoreRange(m_lines.Range(i));
    }
    scanLine(i);
    for (++i; i < count; ++i) {
        const std::intptr_t range = m_highlighter->CurrentRange();
        if (i > lastForced && range == m_lines.Range(i))
            break;
        m_lines.SetRange(i, range);
        scanLine(i);
    }
    return i;
}

void TSynEdit::Impl::flushRescan()
{
    if (m_rescanLines.empty())
        return;
    std::vector<int> lines;
    lines.swap(m_rescanLines);
    // Replace All visits lines in order, its undo in reverse order.
    if (std::is_sorted(lines.rbegin(), lines.rend()))
        std::reverse(lines.begin(), lines.end());
    else if (!std::is_sorted(lines.begin(), lines.end()))
        std::sort(lines.begin(), lines.end());
    if (!m_highlighter)
        return;
    const TSynScanScope ownScan(*m_highlighter);
    const int count = lineCount();
    int scanned = 0; // lines before it have their final ranges
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int line = lines[k];
        if (line < scanned || line >= count)
            continue;
        try {
            scanned = rescanChanged(line, count);
        } catch (...) {
            // A failed scan leaves this line and those after it pending.
            m_rescanLines.insert(m_rescanLines.begin(),
                                 lines.begin() + static_cast<std::ptrdiff_t>(k), lines.end());
            throw;
        }
    }
}

int TSynEdit::Impl::rescanChanged(int line, int count)
{
    // The stored start range of `line` is right: the line before it is unchanged, or was
    // rescanned before it.
    int i = line;
    if (i == 0)
        m_highlighter->ClearRange();
    else
        m_highlighter->RestoreRange(m_lines.Range(i));
    m_lines.SetRange(i, m_highlighter->CurrentRange());
    scanLine(i);
    for (++i; i < count; ++i) {
        const std::intptr_t range = m_highlighter->CurrentRange();
        if (range == m_lines.Range(i))
            break;
        m_lines.SetRange(i, range);
        scanLine(i);
    }
    return i;
}

// ---------------------------------------------------------------------------------------------
// Impl: undo

void TSynEdit::Impl::restoreState(const TEditorState& st)
{
    m_selectionMode = st.SelectionMode;
    m_anchor = st.BlockBegin;
    m_movingEnd = st.BlockEnd;
    const int last = lastLine();
    // The encoding may have changed since: the ends stay on character boundaries.
    for (TBufferCoord* p : {&m_anchor, &m_movingEnd}) {
        p->Line = std::clamp(p->Line, 1, last);
        p->Char = lineMap(p->Line).Boundary(TByteColumn(p->Char)).Value;
    }
    setCaret(st.Caret);
}

void TSynEdit::Impl::undo()
{
    if (m_readOnly)
        return;
    if (const auto st = m_lines.Undo((m_options & eoGroupUndo) != 0))
        restoreState(*st);
}

void TSynEdit::Impl::redo()
{
    if (m_readOnly)
        return;
    if (const auto st = m_lines.Redo((m_options & eoGroupUndo) != 0))
        restoreState(*st);
}

std::string NormalizeLineBreaks(std::string_view text)
{
    if (text.find('\r') == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// TSynEdit: public operations

TSynEdit::TSynEdit() : m_impl(std::make_unique<Impl>(*this)) {}
TSynEdit::~TSynEdit() = default;

TSynEditStringList& TSynEdit::Lines()
{
    return m_impl->m_lines;
}

const TSynEditStringList& TSynEdit::Lines() const
{
    return m_impl->m_lines;
}

void TSynEdit::SetHighlighter(TSynCustomHighlighter* highlighter)
{
    auto sc = m_impl->scope();
    m_impl->setHighlighter(highlighter);
}

TSynCustomHighlighter* TSynEdit::Highlighter() const
{
    return m_impl->m_highlighter;
}

void TSynEdit::SetText(std::string_view text)
{
    auto sc = m_impl->scope();
    // Emptying a list that holds no line clears nothing: the undo and redo histories, the
    // selection and the caret stay as they are.
    if (text.empty() && m_impl->m_lines.Count() == 0)
        return;
    m_impl->m_lines.SetText(text);
    m_impl->m_lines.ClearUndo();
    // The scan of the new lines (and a long line's checkpoints) stays.
    m_impl->textReplaced();
}

void TSynEdit::ClearAll()
{
    auto sc = m_impl->scope();
    m_impl->m_lines.Clear();
    m_impl->m_lines.ClearUndo();
    m_impl->textReplaced();
}

const TTextCodec& TSynEdit::Codec() const
{
    return m_impl->m_codec;
}

void TSynEdit::Impl::setEncoding(TTextEncoding encoding)
{
    if (encoding == m_codec.Encoding())
        return;
    m_codec.SetEncoding(encoding);
    // Characters and cells of the long lines' checkpoints count differently now.
    for (auto& [index, points] : m_checkpoints)
        for (TCheckpoint& point : points)
            point.Placed = false;
    // The caret may now stand inside a character; every line looks different.
    setCaret(m_caret, false);
    collapseAtCaret();
    m_pendingStatus |= scEncoding;
    invalidateAll();
}

bool TSynEdit::Impl::acceptUnencodable()
{
    if (m_codec.Encoding() == TTextEncoding::Windows1252) {
        bool ascii = true;
        for (int i = 0; i < lineCount() && ascii; ++i)
            ascii = ClassifyUtf8(m_lines.Get(i)) == TUtf8Kind::Ascii;
        if (ascii) {
            setEncoding(TTextEncoding::Utf8);
            return true;
        }
    }
    m_owner.OnTextRefused();
    return false;
}

void TSynEdit::SetEncoding(TTextEncoding encoding)
{
    auto sc = m_impl->scope();
    m_impl->setEncoding(encoding);
}

TTextEncoding TSynEdit::GuessEncoding() const
{
    TEncodingGuess guess;
    for (int i = 0; i < m_impl->lineCount(); ++i)
        guess.AddLine(m_impl->m_lines.Get(i));
    return guess.Result();
}

bool TSynEdit::AcceptUnencodable()
{
    auto sc = m_impl->scope();
    return m_impl->acceptUnencodable();
}

TSynEditorOptions TSynEdit::Options() const
{
    return m_impl->m_options;
}

void TSynEdit::SetOptions(TSynEditorOptions options)
{
    auto sc = m_impl->scope();
    m_impl->m_options = options;
    m_impl->setCaret(m_impl->m_caret, false);
    m_impl->invalidateAll();
}

int TSynEdit::TabWidth() const
{
    return Impl::kTabWidth;
}

int TSynEdit::RightEdge() const
{
    return Impl::kRightEdge;
}

int TSynEdit::MaxLeftChar() const
{
    return Impl::kMaxLeftChar;
}

bool TSynEdit::ReadOnly() const
{
    return m_impl->m_readOnly;
}

void TSynEdit::SetReadOnly(bool value)
{
    m_impl->m_readOnly = value;
}

bool TSynEdit::InsertMode() const
{
    return m_impl->m_insertMode;
}

void TSynEdit::SetInsertMode(bool value)
{
    auto sc = m_impl->scope();
    m_impl->m_insertMode = value;
}

TSynSelectionMode TSynEdit::SelectionMode() const
{
    return m_impl->m_selectionMode;
}

void TSynEdit::SetSelectionMode(TSynSelectionMode mode)
{
    auto sc = m_impl->scope();
    m_impl->m_selectionMode = mode;
}

TSynEditKeyStrokes& TSynEdit::Keystrokes()
{
    return m_impl->m_keystrokes;
}

void TSynEdit::SetClipboard(IClipboard* clipboard)
{
    m_impl->m_clipboard = clipboard;
}

void TSynEdit::SetDecorations(TSynDecorationLayer layer, std::vector<TSynDecoration> marks)
{
    auto sc = m_impl->scope();
    const auto [first, last] = m_impl->m_decorations.Set(layer, std::move(marks));
    if (first != 0)
        m_impl->invalidateLines(first, last);
}

const TSynDecorations& TSynEdit::Decorations() const
{
    return m_impl->m_decorations;
}

void TSynEdit::InvalidateLines(int first, int last)
{
    auto sc = m_impl->scope();
    if (first == 0 && last == 0)
        m_impl->invalidateAll();
    else
        m_impl->invalidateLines(first, last);
}

void TSynEdit::BeginUpdate()
{
    m_impl->UpdateBegun();
}

void TSynEdit::EndUpdate()
{
    m_impl->UpdateEnded();
}

void TSynEdit::Undo()
{
    auto sc = m_impl->scope();
    m_impl->undo();
}

void TSynEdit::Redo()
{
    auto sc = m_impl->scope();
    m_impl->redo();
}

bool TSynEdit::CanUndo() const
{
    return !m_impl->m_readOnly && m_impl->m_lines.CanUndo();
}

bool TSynEdit::CanRedo() const
{
    return !m_impl->m_readOnly && m_impl->m_lines.CanRedo();
}

bool TSynEdit::Modified() const
{
    return m_impl->m_lines.Modified();
}

int TSynEdit::SearchReplace(std::string_view search, std::string_view replace,
                            TSynSearchOptions options)
{
    auto sc = m_impl->scope();
    return m_impl->searchReplace(search, replace, options);
}

void TSynEdit::ExecuteCommand(TSynEditorCommand command, char ch)
{
    auto sc = m_impl->scope();
    m_impl->executeCommand(command, ch);
}

void TSynEdit::ExecuteCommand(TSynEditorCommand command, std::string_view text)
{
    auto sc = m_impl->scope();
    m_impl->executeTextCommand(command, text);
}

TConnection TSynEdit::AddKeyDownHandler(TKeyDownHandler handler)
{
    // A handler after one that zeroed the key is not asked.
    return m_impl->m_keyDownHandlers.Connect(
        [handler = std::move(handler)](std::uint16_t& key, TShiftState shift) {
            if (key != 0)
                handler(key, shift);
        });
}

TConnection TSynEdit::AddKeyPressHandler(TKeyPressHandler handler)
{
    return m_impl->m_keyPressHandlers.Connect([handler = std::move(handler)](char& ch) {
        if (ch != 0)
            handler(ch);
    });
}

bool TSynEdit::KeyDown(std::uint16_t key, TShiftState shift)
{
    auto sc = m_impl->scope();
    return m_impl->keyDown(key, shift);
}

void TSynEdit::KeyPress(char ch)
{
    auto sc = m_impl->scope();
    m_impl->keyPress(ch);
}

void TSynEdit::KeyPressText(std::string_view text)
{
    auto sc = m_impl->scope();
    m_impl->keyPressText(text);
}

void TSynEdit::CutToClipboard()
{
    auto sc = m_impl->scope();
    m_impl->cutToClipboard();
}

void TSynEdit::CopyToClipboard()
{
    auto sc = m_impl->scope();
    m_impl->copyToClipboard();
}

void TSynEdit::PasteFromClipboard()
{
    auto sc = m_impl->scope();
    m_impl->pasteFromClipboard();
}

} // namespace syn
