// TSynEdit's core: its state, the notifications it sends a view, driving the highlighter, and
// the public operations that hand over to the areas in the other files.
#include "SynEditImpl.h"

#include <algorithm>
#include <exception>

namespace syn {

// ---------------------------------------------------------------------------------------------
// Impl: life, notifications

TSynEdit::Impl::Impl(TSynEdit& owner, std::shared_ptr<TSynDocument> document)
    : m_owner(owner), m_document(std::move(document)), m_lines(m_document->Lines()),
      m_codec(m_document->Codec())
{
    m_keystrokes.ResetDefaults();
    // Registered last, once the members the callbacks use are set up; the destructor takes the
    // registration back.
    m_document->AddObserver(this);
}

TSynEdit::Impl::~Impl()
{
    // The document is shared and may outlive this view, so it must stop calling back before the
    // members go.
    m_document->RemoveObserver(this);
}

TSynEdit::Impl::Scope::Scope(Impl& d) : m_d(d)
{
    ++m_d.m_commandDepth;
    ++m_d.m_scopeDepth;
    m_d.m_document->BeginEdit();
}

// Declared noexcept(false) because ending the edit and the listeners may throw; a destructor is
// noexcept by default, and the error would end the program.
TSynEdit::Impl::Scope::~Scope() noexcept(false)
{
    // Both depths drop before EndEdit: its EditEnded callback runs flushIfIdle, which does nothing
    // while m_scopeDepth is above zero.
    --m_d.m_commandDepth;
    --m_d.m_scopeDepth;
    // Ending the document's edit scans the lines it put off and lets every view, this one
    // included, show what changed; the scan's error is the command's.
    if (std::uncaught_exceptions() == 0) {
        try {
            m_d.m_document->EndEdit();
        } catch (...) {
            m_d.flushIfIdle();
            throw;
        }
        // Usually EditEnded has flushed by now. A second flush finds the state equal to the
        // snapshot and nothing pending, so it sends nothing.
        m_d.flushIfIdle();
        return;
    }
    // A command cut short by an error still shows what it changed; a failure to notify now
    // must not end the program while the first error unwinds.
    try {
        m_d.m_document->EndEdit();
    } catch (...) {
    }
    m_d.flushIfIdle();
}

void TSynEdit::Impl::leaveScope()
{
    // Within an edit (this view's command or another's), the edit's end tells.
    if (--m_scopeDepth == 0 && !m_document->EditOpen())
        flushIfIdle();
}

void TSynEdit::Impl::flushIfIdle()
{
    if (m_scopeDepth != 0)
        return;
    // While another error unwinds, an exception leaving the scope's destructor would end the
    // program, so a listener's error is dropped then; otherwise it reaches the caller.
    if (std::uncaught_exceptions() == 0) {
        flush();
        return;
    }
    try {
        flush();
    } catch (...) {
    }
}

// Gathers repaints into one range from the lowest to the highest line: 3 to 5, then 10 to 12,
// gives 3 to 12, the lines between included. The ends may come in either order.
void TSynEdit::Impl::invalidateLines(int first, int last)
{
    if (m_invalidAll)
        return;
    if (first > last)
        std::swap(first, last);
    // Lines count from 1, so a first line of 0 stands for "nothing gathered yet".
    if (m_invalidFirst == 0) {
        m_invalidFirst = first;
        m_invalidLast = last;
    } else {
        m_invalidFirst = std::min(m_invalidFirst, first);
        m_invalidLast = std::max(m_invalidLast, last);
    }
}

// Finds what changed by comparing the state with the snapshot of the last flush, so a caret that
// moved and came back within one command is not reported. Text, modified and encoding changes
// cannot be seen that way and come through m_pendingStatus.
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
        // An empty selection that merely follows the caret changes its coordinates but selects
        // nothing before or after, so it is not reported. The same goes for a new selection mode
        // with nothing selected.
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
    // The pending state is copied out and reset, and the snapshot renewed, before any listener
    // runs. A listener may call back into the view and cause a nested flush, which must see only
    // its own changes and not have them wiped afterwards.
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
// Impl: what the document tells its views

namespace {

// Where a position lands once the bytes [from, oldEnd) have become [from, newEnd): before the
// edit it stays, inside the replaced bytes it goes to their start, and from their end on
// (text inserted where it stands included) it moves with the text after them.
TBufferCoord follow(TBufferCoord p, TBufferCoord from, TBufferCoord oldEnd, TBufferCoord newEnd)
{
    if (p < from)
        return p;
    if (p < oldEnd)
        return from;
    // On the line where the replaced bytes ended, the distance to that end is kept: with the old
    // end at column 8 and the new one at 6, column 10 becomes 8.
    if (p.Line == oldEnd.Line)
        return {newEnd.Char + (p.Char - oldEnd.Char), newEnd.Line};
    return {p.Char, p.Line + (newEnd.Line - oldEnd.Line)};
}

} // namespace

void TSynEdit::Impl::TextReplaced()
{
    // Caret and both selection ends become the same position, so nothing stays selected. Insert
    // mode and selection mode are left as they were.
    m_caret = m_anchor = m_movingEnd = TBufferCoord{};
    m_topLine = m_leftChar = 1;
    m_bookmarks.fill(std::nullopt);
    m_pendingStatus |= scText | scModified;
    invalidateAll();
}

void TSynEdit::Impl::SpanReplaced(TBufferCoord from, TBufferCoord oldEnd, TBufferCoord newEnd)
{
    // This view's own edits place its caret themselves; another's moves the text under the
    // caret, the selection and the top line, and they go with it.
    if (!foreign())
        return;
    for (TBufferCoord* p : {&m_caret, &m_anchor, &m_movingEnd})
        *p = clampCaret(follow(*p, from, oldEnd, newEnd));
    m_topLine = std::clamp(follow({1, m_topLine}, from, oldEnd, newEnd).Line, 1, maxTopLine());
}

void TSynEdit::Impl::LinesInserted(int index, int count)
{
    for (auto& mark : m_bookmarks)
        if (mark && mark->Line - 1 >= index)
            mark->Line += count;
    m_pendingStatus |= scText | scModified;
    invalidateAll();
}

void TSynEdit::Impl::LinesDeleted(int index, int count)
{
    for (auto& mark : m_bookmarks) {
        if (!mark || mark->Line - 1 < index)
            continue;
        if (mark->Line - 1 < index + count)
            mark.reset();
        else
            mark->Line -= count;
    }
    // Positions that pointed into the removed lines now point at the nearest line left.
    const int last = lastLine();
    for (TBufferCoord* p : {&m_caret, &m_anchor, &m_movingEnd})
        p->Line = std::min(p->Line, last);
    m_topLine = std::min(m_topLine, maxTopLine());
    m_pendingStatus |= scText | scModified;
    invalidateAll();
}

void TSynEdit::Impl::LinesChanged(int index, int count)
{
    m_pendingStatus |= scText | scModified;
    invalidateLines(index + 1, index + count);
}

void TSynEdit::Impl::UpdateBegun()
{
    // This scope stays open until UpdateEnded, so the commands in between gather their changes
    // instead of notifying one by one.
    enterScope();
    ++m_updateCount;
}

void TSynEdit::Impl::UpdateEnded()
{
    // An end whose begin this view did not see is ignored; leaving a scope that was not entered
    // would take m_scopeDepth below zero.
    if (m_updateCount == 0)
        return;
    --m_updateCount;
    // Must come before leaveScope, which may flush at once.
    invalidateAll();
    leaveScope();
}

void TSynEdit::Impl::EncodingChanged()
{
    // The caret may now stand inside a character; every line looks different.
    setCaret(m_caret, false);
    // Comes after setCaret, so that the selection collapses onto the corrected caret and not onto
    // a place inside a character.
    collapseAtCaret();
    m_pendingStatus |= scEncoding;
    invalidateAll();
}

void TSynEdit::Impl::LookChanged()
{
    // A bold or italic attribute changes the character cells: the view measures and repaints.
    invalidateAll();
}

void TSynEdit::Impl::DecorationsChanged(int first, int last)
{
    invalidateLines(first, last);
}

void TSynEdit::Impl::EditEnded()
{
    // Brings the news to views that took no part in the command. A view with a scope still open
    // waits for that scope's end.
    flushIfIdle();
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
        // The line is limited first, because lineMap needs a line that exists.
        p->Line = std::clamp(p->Line, 1, last);
        p->Char = lineMap(p->Line).Boundary(TByteColumn(p->Char)).Value;
    }
    setCaret(st.Caret);
}

void TSynEdit::Impl::undo()
{
    // Read-only belongs to the view, not the document: another view of the same text may still
    // undo.
    if (m_readOnly)
        return;
    // SpanReplaced leaves this view's positions alone during its own edits, so the state handed
    // back is what places caret and selection. With nothing to undo there is no state, and the
    // view keeps its place.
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

// Turns CR LF and a lone CR into one LF each: "a\r\nb\rc" becomes "a\nb\nc". An LF already there
// is kept, so LF CR gives two breaks.
std::string NormalizeLineBreaks(std::string_view text)
{
    if (text.find('\r') == std::string_view::npos)
        return std::string(text);
    std::string out;
    // The result is never longer than the input, so one reservation is enough.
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

TSynEdit::TSynEdit() : TSynEdit(std::make_shared<TSynDocument>()) {}

// Impl receives *this while m_impl is still null, so its constructor may keep the reference but
// must not call operations that go through m_impl.
TSynEdit::TSynEdit(std::shared_ptr<TSynDocument> document)
    : m_impl(std::make_unique<Impl>(*this, document ? std::move(document)
                                                    : std::make_shared<TSynDocument>()))
{
}

// Defined here because unique_ptr needs the complete Impl to delete it. m_impl is declared after
// the signals and so is destroyed before them.
TSynEdit::~TSynEdit() = default;

TSynDocument& TSynEdit::Document() const
{
    return *m_impl->m_document;
}

const std::shared_ptr<TSynDocument>& TSynEdit::SharedDocument() const
{
    return m_impl->m_document;
}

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
    // The scope must be a named local: a temporary would end on this very line, before the change.
    // The put-off scan and the notifications run when it closes, after the last statement.
    auto sc = m_impl->scope();
    m_impl->m_document->SetHighlighter(highlighter);
}

TSynCustomHighlighter* TSynEdit::Highlighter() const
{
    return m_impl->highlighter();
}

void TSynEdit::SetText(std::string_view text)
{
    auto sc = m_impl->scope();
    m_impl->m_document->SetText(text);
}

void TSynEdit::ClearAll()
{
    auto sc = m_impl->scope();
    m_impl->m_document->ClearAll();
}

const TTextCodec& TSynEdit::Codec() const
{
    return m_impl->m_codec;
}

bool TSynEdit::Impl::acceptUnencodable()
{
    // ASCII bytes read the same in both encodings, so the switch alters no byte. A text already in
    // UTF-8 has no wider encoding to take and falls through to the refusal.
    if (m_codec.Encoding() == TTextEncoding::Windows1252 && m_document->IsAscii()) {
        m_document->SetEncoding(TTextEncoding::Utf8);
        return true;
    }
    // Fires at once, in the middle of the command, unlike status changes and repaints, which wait
    // for the flush.
    m_owner.OnTextRefused();
    return false;
}

void TSynEdit::SetEncoding(TTextEncoding encoding)
{
    auto sc = m_impl->scope();
    m_impl->m_document->SetEncoding(encoding);
}

TTextEncoding TSynEdit::GuessEncoding() const
{
    return m_impl->m_document->GuessEncoding();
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
    // Sets the caret where it already is, so that the limits are applied again under the new
    // options.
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
    // No scope is needed: the flag is not part of the snapshot and has no status bit, so there is
    // nothing to tell.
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
    m_impl->m_document->SetDecorations(layer, std::move(marks));
}

const TSynDecorations& TSynEdit::Decorations() const
{
    return m_impl->m_document->Decorations();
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
    // No scope here: the one UpdateBegun opens in each view has to outlast this call.
    m_impl->m_lines.BeginUpdate();
}

void TSynEdit::EndUpdate()
{
    m_impl->m_lines.EndUpdate();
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
    // Matches undo(), which does nothing in a read-only view, so a menu item does not offer it.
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
    // The count is computed before the scope closes, so listeners run after all replacements are
    // done.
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
            // The wrappers share one key by reference. Once a handler sets it to zero, the
            // remaining wrappers still run but skip their handlers.
            if (key != 0)
                handler(key, shift);
        });
}

TConnection TSynEdit::AddKeyPressHandler(TKeyPressHandler handler)
{
    return m_impl->m_keyPressHandlers.Connect([handler = std::move(handler)](char& ch) {
        // Zero marks a consumed character, so a typed NUL reaches no handler.
        if (ch != 0)
            handler(ch);
    });
}

bool TSynEdit::KeyDown(std::uint16_t key, TShiftState shift)
{
    // The scope also covers the key handlers, so what they change and what the key's command
    // changes are reported together.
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
    // A paste may switch an ASCII text to UTF-8 through acceptUnencodable; that change is reported
    // with the pasted text when the scope closes.
    m_impl->pasteFromClipboard();
}

} // namespace syn
