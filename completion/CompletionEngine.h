// The completion pop-up without a window: it watches the editor for its shortcut, keeps the word
// lists and the shown list, and carries out the keys, clicks and wheel turns of the open list,
// accepting into the editor or closing. A window (ICompletionWindow) shows it on screen.
#pragma once

#include "CompletionList.h"
#include "SynEdit.h"
#include "SynEditPlatform.h"
#include "WordList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace syn {

// What the engine asks of the list window.
class ICompletionWindow
{
public:
    virtual ~ICompletionWindow() = default;
    // Places the list below the caret, sizes it and shows it with the keyboard focus.
    virtual void ShowList() = 0;
    virtual bool IsListVisible() const = 0;
    // The shown list, the selection or the top row changed: repaint and set the scroll bar.
    virtual void ListChanged() = 0;
    // Gives the editor the keyboard focus as a click in it would; the list hides.
    virtual void ReturnFocusToEditor() = 0;
    // Activates the main window, which hides the list, then asks the editor for the focus.
    virtual void CloseList() = 0;
    // Moves the keyboard focus to the list's scroll bar.
    virtual void FocusScrollBar() = 0;
};

// An entry offered after the word lists' own: the line the list shows and the line inserted.
struct CompletionExtra
{
    std::string Item;
    std::string Insert;
};

class CompletionEngine
{
public:
    CompletionEngine();
    ~CompletionEngine();
    CompletionEngine(const CompletionEngine&) = delete;
    CompletionEngine& operator=(const CompletionEngine&) = delete;

    // Adds the shortcut's key-down handler and the key-press handler that swallows its
    // character to the editor's chains, and takes them out of an earlier editor's. The editor
    // must outlive the engine's use of it.
    void SetEditor(TSynEdit* editor);
    TSynEdit* Editor() const { return m_editor; }
    void SetWindow(ICompletionWindow* window) { m_window = window; }
    void SetBeep(IBeep* beep) { m_beep = beep; }

    // --- Settings ---
    bool CaseSensitive() const { return m_options.caseSensitive; }
    void SetCaseSensitive(bool value) { m_options.caseSensitive = value; }
    bool UsePrettyText() const { return m_options.usePrettyText; }
    void SetUsePrettyText(bool value) { m_options.usePrettyText = value; }
    bool UseInsertList() const { return m_useInsertList; }
    void SetUseInsertList(bool value) { m_useInsertList = value; }
    TShortCut ShortCut() const { return m_shortCut; }
    void SetShortCut(TShortCut value) { m_shortCut = value; }

    // --- Lists ---
    WordList& ItemList() { return m_itemList; }
    const WordList& ItemList() const { return m_itemList; }
    WordList& InsertList() { return m_insertList; }
    const WordList& InsertList() const { return m_insertList; }
    const CompletionList& List() const { return m_list; }
    // Entries asked for at each opening and offered after the word lists' (the names the script
    // and the API scripts declare); none when no provider is set or it gives none. Besides the
    // word lists' prefix matching they match by subsequence, after every prefix match, best
    // first.
    void SetExtraEntries(std::function<std::vector<CompletionExtra>()> provider)
    {
        m_extraProvider = std::move(provider);
    }
    const std::string& CurrentWord() const { return m_currentWord; }
    // The full entry shown in row `index` of the shown list; empty when there is none.
    std::string_view ShownEntry(int index) const;

    // --- Opening ---
    // Opens the list for the word left of the editor's caret.
    void Execute();
    // Opens the list for `word`: filters, selects the first entry and shows the window.
    void Open(std::string_view word);

    // --- The open list; the window calls these ---
    // A key-down. Returns whether the key's character still comes to the list: not when the
    // key accepted, closed or moved the focus to the scroll bar.
    bool KeyDown(std::uint16_t key, TShiftState shift);
    // A typed character.
    void KeyPress(char ch);
    // A mouse press y pixels below the window's top edge.
    void MousePress(int y, int rowHeight);
    void DoubleClick() { Accept(); }
    // A wheel message: `delta` in 1/120 notches (positive away from the user), the system's
    // lines per notch (negative for page scrolling).
    void Wheel(int delta, bool ctrlHeld, int linesPerNotch);
    // The scroll bar moved to `topRow`.
    void Scrolled(int topRow);

    // Replaces the word left of the caret with the insert-list line of the selected entry.
    // With nothing to take, the list closes, the text stays as it is and the beep sounds.
    void Accept();
    // Closes the list without inserting.
    void Close();

private:
    void onEditorKeyDown(std::uint16_t& key, TShiftState shift);
    void onEditorKeyPress(char& ch);
    void refilter();
    // Where the names start in the items: they also match by subsequence.
    std::size_t namesFrom() const;
    void listChanged();
    bool windowVisible() const;

    TSynEdit* m_editor = nullptr;
    ICompletionWindow* m_window = nullptr;
    IBeep* m_beep = nullptr;
    MatchOptions m_options;
    bool m_useInsertList = true;
    TShortCut m_shortCut = syn::ShortCut(VK_SPACE, TShiftState::Ctrl);

    // The word lists, and the lists of one opening with the extra entries after them.
    const WordList& items() const { return m_extras ? m_extraItems : m_itemList; }
    const WordList& inserts() const { return m_extras ? m_extraInserts : m_insertList; }

    WordList m_itemList;
    WordList m_insertList;
    std::function<std::vector<CompletionExtra>()> m_extraProvider;
    bool m_extras = false;
    WordList m_extraItems;
    WordList m_extraInserts;
    std::pair<int, int> m_padding{0, 0}; // insert lines added only to pair the extras

    CompletionList m_list;
    std::string m_currentWord;
    WheelAccumulator m_wheel;
    bool m_discardNextChar = false;
    // The engine's handlers in the editor's chains, removed when the engine goes.
    TConnection m_keyDownConnection;
    TConnection m_keyPressConnection;
};

} // namespace syn
