// Opening, the keys of the open list, accepting and closing.
#include "CompletionEngine.h"

#include "CompletionKeys.h"
#include "CompletionMatch.h"

#include <algorithm>

namespace syn {

CompletionEngine::CompletionEngine() = default;

// The two connections are the last members declared, so they are destroyed first, and the editor's
// chains let go of the handlers while the rest of the engine is still intact.
CompletionEngine::~CompletionEngine() = default;

// Setting the same editor again returns early and keeps the handlers registered just once. Null
// detaches the engine and adds no handlers.
void CompletionEngine::SetEditor(TSynEdit* editor)
{
    if (editor == m_editor)
        return;
    // The old handlers go before m_editor changes, because onEditorKeyDown uses m_editor without a
    // null check and relies on being attached only while an editor is set.
    m_keyDownConnection.Reset();
    m_keyPressConnection.Reset();
    m_editor = editor;
    if (editor == nullptr)
        return;
    m_keyDownConnection = editor->AddKeyDownHandler(
        [this](std::uint16_t& key, TShiftState shift) { onEditorKeyDown(key, shift); });
    m_keyPressConnection = editor->AddKeyPressHandler([this](char& ch) { onEditorKeyPress(ch); });
}

void CompletionEngine::onEditorKeyDown(std::uint16_t& key, TShiftState shift)
{
    // A key of 0 has already been consumed, the same mark this handler leaves below. A read-only
    // editor never opens the list from the shortcut.
    if (key == 0 || syn::ShortCut(key, shift) != m_shortCut || m_editor->ReadOnly())
        return;
    Execute();
    // The shortcut's own character arrives as a separate key press. The flag makes
    // onEditorKeyPress swallow it, so that Ctrl+Space, for instance, does not also type a space.
    m_discardNextChar = true;
    key = 0;
}

void CompletionEngine::onEditorKeyPress(char& ch)
{
    if (windowVisible() && m_discardNextChar) {
        m_discardNextChar = false;
        ch = 0;
    }
}

bool CompletionEngine::windowVisible() const
{
    return m_window != nullptr && m_window->IsListVisible();
}

// The index is a row of the filtered list, which LineNumber turns into a line of the current
// items. The Has check turns a row without a line into an empty result.
std::string_view CompletionEngine::ShownEntry(int index) const
{
    const int line = m_list.LineNumber(index);
    if (!items().Has(line))
        return {};
    return items().Get(line);
}

void CompletionEngine::Execute()
{
    if (m_editor == nullptr)
        return;
    const TBufferCoord caret = m_editor->CaretXY();
    const int index = caret.Line - 1;
    const std::string_view line = (index >= 0 && index < m_editor->Lines().Count())
                                      ? m_editor->Lines().Get(index)
                                      : std::string_view{};
    Open(WordLeftOfCaret(line, caret.Char));
}

void CompletionEngine::Open(std::string_view word)
{
    // The extra entries of this opening come after the word lists' own, line for line.
    m_extras = false;
    // The provider is asked again at each opening. With no extras m_extras stays false, and
    // items() and inserts() return the plain word lists without copying them.
    if (m_extraProvider) {
        std::vector<CompletionExtra> extras = m_extraProvider();
        if (!extras.empty()) {
            m_extraItems = m_itemList;
            m_extraInserts = m_insertList;
            // An item list longer than the insert list would pair the extras wrongly: the
            // inserts are padded to the items' length, those lines stay without an insert.
            m_padding = {m_extraInserts.Count(), m_extraItems.Count()};
            while (m_extraInserts.Count() < m_extraItems.Count())
                m_extraInserts.Add({});
            for (CompletionExtra& e : extras) {
                m_extraItems.Add(std::move(e.Item));
                m_extraInserts.Add(std::move(e.Insert));
            }
            m_extras = true;
        }
    }
    m_currentWord.assign(word);
    refilter();
    if (m_window != nullptr)
        m_window->ShowList();
}

std::size_t CompletionEngine::namesFrom() const
{
    // The extras are the language layer's names: they also match by subsequence.
    return m_extras ? static_cast<std::size_t>(m_padding.second) : CompletionList::kNoNames;
}

// Filters all items afresh. Opening and Backspace need this, because a shorter word can match
// entries that the longer one had ruled out.
void CompletionEngine::refilter()
{
    m_list.Filter(items().Lines(), m_currentWord, m_options, namesFrom());
}

void CompletionEngine::listChanged()
{
    if (m_window != nullptr)
        m_window->ListChanged();
}

bool CompletionEngine::KeyDown(std::uint16_t key, TShiftState shift)
{
    bool changed = false;
    switch (ListKeyDownAction(key, shift)) {
    case ListKeyAction::None:
        break;
    case ListKeyAction::First:
        changed = m_list.SelectFirst();
        break;
    case ListKeyAction::Last:
        changed = m_list.SelectLast();
        break;
    case ListKeyAction::Up:
        changed = m_list.MoveBy(-1);
        break;
    case ListKeyAction::Down:
        changed = m_list.MoveBy(1);
        break;
    case ListKeyAction::PageUp:
        changed = m_list.MoveBy(-CompletionList::kPage);
        break;
    case ListKeyAction::PageDown:
        changed = m_list.MoveBy(CompletionList::kPage);
        break;
    case ListKeyAction::Accept:
        Accept();
        return false;
    case ListKeyAction::Close:
        Close();
        return false;
    case ListKeyAction::Backspace:
        // With an empty word Backspace leaves the editor alone, so it cannot eat text before the
        // word. Otherwise the word and the editor text shrink together, which Accept relies on
        // when it counts back from the caret.
        if (!m_currentWord.empty()) {
            m_currentWord.pop_back();
            refilter();
            changed = true;
            if (m_editor != nullptr)
                m_editor->ExecuteCommand(ecDeleteLastChar);
        }
        break;
    case ListKeyAction::FocusScrollBar:
        if (m_window != nullptr)
            m_window->FocusScrollBar();
        return false;
    }
    if (changed)
        listChanged();
    return true;
}

void CompletionEngine::KeyPress(char ch)
{
    // The cast keeps bytes above 127 from becoming negative where char is signed.
    switch (ListCharActionFor(static_cast<unsigned char>(ch))) {
    case ListCharAction::Accept:
        Accept();
        break;
    case ListCharAction::Append:
        m_currentWord.push_back(ch);
        // A longer word: only what the list shows can still match.
        m_list.Narrow(items().Lines(), m_currentWord, m_options, namesFrom());
        listChanged();
        if (m_editor != nullptr)
            m_editor->ExecuteCommand(ecChar, ch);
        break;
    case ListCharAction::PassToEditor:
        // The character goes to the editor alone; the current word and the shown list stay as they
        // are.
        if (m_editor != nullptr)
            m_editor->ExecuteCommand(ecChar, ch);
        break;
    case ListCharAction::Close:
        Close();
        break;
    }
}

void CompletionEngine::MousePress(int y, int rowHeight)
{
    if (m_list.PressAt(y, rowHeight))
        listChanged();
}

void CompletionEngine::Wheel(int delta, bool ctrlHeld, int linesPerNotch)
{
    const int notches = m_wheel.Add(delta);
    if (m_list.Wheel(notches, WheelStep(linesPerNotch, ctrlHeld)))
        listChanged();
}

void CompletionEngine::Scrolled(int topRow)
{
    m_list.SetTopRow(topRow);
    listChanged();
}

void CompletionEngine::Accept()
{
    const int line = m_list.SelectedLineNumber();
    const bool padded = m_extras && line >= m_padding.first && line < m_padding.second;
    const bool available = m_useInsertList ? inserts().Has(line) && !padded : items().Has(line);
    if (m_editor == nullptr || !available) {
        // Nothing to take: the typed word stays as it was.
        Close();
        if (m_beep != nullptr)
            m_beep->MessageBeep(MB_ICONINFORMATION);
        return;
    }
    const std::string text =
        m_useInsertList ? inserts().Get(line)
                        : std::string(MatchText(items().Get(line), m_options.usePrettyText));

    {
        // Exactly the word left of the caret is replaced, whatever selection mode is set.
        const TSynSelectionModeScope plain(*m_editor, smNormal);
        const TBufferCoord caret = m_editor->CaretXY();
        const int wordLength = static_cast<int>(m_currentWord.size());
        // With the caret at column 8 and a word of 3 bytes, the block runs from column 5 to 8. The
        // lower bound of 1 keeps the start on the line.
        m_editor->SetBlockBegin(TBufferCoord{std::max(1, caret.Char - wordLength), caret.Line});
        m_editor->SetBlockEnd(caret);
        m_editor->SetSelText(text);
    }
    // The position just after the inserted text is saved here and set again below, so handing the
    // focus back cannot leave the caret elsewhere.
    const TBufferCoord after = m_editor->CaretXY();

    if (m_window != nullptr)
        m_window->ReturnFocusToEditor();
    m_editor->SetCaretXY(after);
    m_editor->SetBlockBegin(after);
}

void CompletionEngine::Close()
{
    if (m_window != nullptr)
        m_window->CloseList();
}

} // namespace syn
