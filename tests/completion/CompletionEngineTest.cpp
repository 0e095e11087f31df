// The completion pop-up driven through a real editor: the shortcut, the keys and characters of
// the open list, accepting, closing, and accepting with nothing to take.
#include "CompletionEngine.h"
#include "CompletionKeys.h"

#include "SynEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using syn::TBufferCoord;
using syn::TShiftState;

// Stands in for the pop-up window and records what the engine asks of it. The engine reads its
// state back through IsListVisible, so the three calls that show or hide the list must keep
// `visible` in step. Hiding by ReturnFocusToEditor (an entry was taken) and by CloseList (nothing
// was taken) is counted apart, so that a test can tell the two endings from each other.
class FakeWindow : public syn::ICompletionWindow
{
public:
    void ShowList() override
    {
        visible = true;
        ++shown;
    }
    bool IsListVisible() const override { return visible; }
    void ListChanged() override { ++changed; }
    void ReturnFocusToEditor() override
    {
        visible = false;
        ++focusReturned;
    }
    void CloseList() override
    {
        visible = false;
        ++closed;
    }
    void FocusScrollBar() override { ++scrollBarFocused; }

    // Plain values, so a test starts a new round with `window = FakeWindow{}`. The object stays at
    // the same address, and the pointer the engine got from SetWindow remains valid.
    bool visible = false;
    int shown = 0;
    int changed = 0;
    int focusReturned = 0;
    int closed = 0;
    int scrollBarFocused = 0;
};

// Counts the beeps instead of sounding them. Like FakeWindow it is reset by assignment while the
// engine keeps its pointer.
class CountingBeep : public syn::IBeep
{
public:
    void MessageBeep(unsigned type) override
    {
        ++count;
        lastType = type;
    }
    int count = 0;
    unsigned lastType = 0;
};

// Line n of the item list pairs with line n of the insert list; the insert list is one shorter.
constexpr const char* kItems = "unit\tCreateUnit\t(player p, integer id)\r\n"
                               "item\tCreateItem\t(integer id)\r\n"
                               "nothing\tKillUnit\t(unit u)\r\n"
                               "unit\tCreateUnit\t(player p, integer id)\r\n"
                               "group\tCreateGroup\t()\r\n"
                               "timer\tCreateTimer\t()\r\n"
                               "x\tClose\r\n";
constexpr const char* kInserts = "CreateUnit(\r\n"
                                 "CreateItem(\r\n"
                                 "KillUnit(\r\n"
                                 "CreateUnitAgain(\r\n"
                                 "CreateGroup()\r\n"
                                 "CreateTimer()\r\n";

// Joins a real editor to the engine, with fakes for the window and the beep. The shortcut goes in
// through editor.KeyDown, to test the hook in the editor; keys for the open list are mostly given
// to the engine directly.
class Completion : public ::testing::Test
{
protected:
    Completion()
    {
        // Trailing blanks stay, so the texts below read as typed.
        editor.SetOptions(editor.Options() & ~syn::eoTrimTrailingSpaces);
        // Needed before openAt: it presses the shortcut in the editor alone, and the engine hears
        // of it only through this connection.
        engine.SetEditor(&editor);
        engine.SetWindow(&window);
        engine.SetBeep(&beep);
        engine.ItemList().SetText(kItems);
        engine.InsertList().SetText(kInserts);
    }

    // Sets one line of text with the caret at its end and presses Ctrl+Space.
    void openAt(const std::string& line)
    {
        // Columns count from 1, so the caret after the last byte is at size + 1: "call Cre" has 8
        // bytes and the caret goes to column 9.
        editor.SetText(line);
        editor.SetCaretXY(TBufferCoord{static_cast<int>(line.size()) + 1, 1});
        editor.KeyDown(syn::VK_SPACE, TShiftState::Ctrl);
        // A failed ASSERT in a helper leaves only the helper; the calling test runs on and may
        // report further failures that follow from this one.
        ASSERT_TRUE(window.visible) << "Ctrl+Space did not open the list";
    }

    std::string text() const { return std::string(editor.Lines().Get(0)); }
    std::vector<int> shown() const { return engine.List().LineNumbers(); }
    // Feeds the open list, not the editor: the engine has to update both its word and the editor's
    // text.
    void type(const std::string& chars)
    {
        for (const char c : chars)
            engine.KeyPress(c);
    }

    // Members are destroyed in reverse order, so the editor declared first outlives the engine
    // that points to it.
    syn::TSynEdit editor;
    syn::CompletionEngine engine;
    FakeWindow window;
    CountingBeep beep;
};

TEST_F(Completion, CtrlSpaceOpensForTheWordLeftOfTheCaretAndSwallowsItsCharacter)
{
    openAt("call Cre");
    EXPECT_EQ(window.shown, 1);
    EXPECT_EQ(engine.CurrentWord(), "Cre");
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(engine.List().Selection(), 0);

    // A key press reaches the editor as a key-down and then a character. Without swallowing, the
    // space of Ctrl+Space would land in the text behind "Cre".
    editor.KeyPress(' ');
    EXPECT_EQ(text(), "call Cre");
    // Only the one character after the shortcut is swallowed.
    window.visible = false;
    editor.KeyPress(' ');
    EXPECT_EQ(text(), "call Cre ");
}

// Each row after the first departs from it in one respect, the modifiers, the key or the read-only
// state, so a failure names the condition that was missed.
TEST_F(Completion, OnlyExactlyCtrlSpaceInAWritableEditorOpens)
{
    struct ShortcutCase
    {
        const char* what;
        std::uint16_t key;
        TShiftState shift;
        bool readOnly;
        bool opens;
    };
    const std::vector<ShortcutCase> cases = {
        {"Ctrl+Space", syn::VK_SPACE, TShiftState::Ctrl, false, true},
        {"Ctrl+Shift+Space", syn::VK_SPACE, TShiftState::Ctrl | TShiftState::Shift, false, false},
        {"Ctrl+Alt+Space", syn::VK_SPACE, TShiftState::Ctrl | TShiftState::Alt, false, false},
        {"Space", syn::VK_SPACE, TShiftState::None, false, false},
        {"Ctrl+Enter", syn::VK_RETURN, TShiftState::Ctrl, false, false},
        {"Ctrl+Space when read-only", syn::VK_SPACE, TShiftState::Ctrl, true, false},
    };
    for (const ShortcutCase& c : cases) {
        window = FakeWindow{};
        editor.SetReadOnly(c.readOnly);
        editor.SetText("call Cre");
        editor.SetCaretXY(TBufferCoord{9, 1});
        editor.KeyDown(c.key, c.shift);
        EXPECT_EQ(window.shown, c.opens ? 1 : 0) << c.what;
    }
}

// The word is empty after a space, at the start of a line, after a bracket, and beyond the end:
// column 4 is right after "abc", and three columns further nothing touches the caret. An empty
// word filters nothing, so the list has all 7 item lines.
TEST_F(Completion, EmptyWordsShowEveryEntry)
{
    for (const auto& [line, caretX] : std::vector<std::pair<std::string, int>>{
             {"call ", 6}, {"CreateUnit", 1}, {"foo(", 5}, {"abc", 4 + 3}}) {
        editor.SetText(line);
        editor.SetCaretXY(TBufferCoord{caretX, 1});
        // Opens without the shortcut. The window stays visible from the round before, so this also
        // checks that a repeated call reads the word afresh and goes back to the first entry.
        engine.Execute();
        EXPECT_EQ(engine.CurrentWord(), "") << line << " caret " << caretX;
        EXPECT_EQ(engine.List().Count(), 7) << line;
        EXPECT_EQ(engine.List().Selection(), 0) << line;
    }
}

// The word and the editor's text must change together, since accepting later replaces that word in
// the text. Narrowing to "CreateU" leaves the two CreateUnit lines, 0 and 3; deleting the U must
// bring the dropped entries back.
TEST_F(Completion, TypingAndBackspaceFollowTheWordInTheListAndTheEditor)
{
    openAt("call Cre");
    type("ateU");
    EXPECT_EQ(engine.CurrentWord(), "CreateU");
    EXPECT_EQ(text(), "call CreateU");
    EXPECT_EQ(shown(), (std::vector<int>{0, 3}));

    EXPECT_TRUE(engine.KeyDown(syn::VK_BACK, TShiftState::None));
    EXPECT_EQ(engine.CurrentWord(), "Create");
    EXPECT_EQ(text(), "call Create");
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 3, 4, 5}));

    // "Create" has six letters, so six presses empty the word and stop right after the blank of
    // "call ". A seventh must not eat that blank.
    for (int i = 0; i < 6; ++i)
        engine.KeyDown(syn::VK_BACK, TShiftState::None);
    EXPECT_EQ(engine.CurrentWord(), "");
    EXPECT_EQ(text(), "call ");
    EXPECT_EQ(shown().size(), 7u);
    // With an empty word Backspace does nothing at all.
    engine.KeyDown(syn::VK_BACK, TShiftState::None);
    EXPECT_EQ(text(), "call ");
    // Backspace with a modifier does nothing at key-down; its character is ignored by ecChar.
    type("K");
    engine.KeyDown(syn::VK_BACK, TShiftState::Shift);
    engine.KeyPress('\b');
    EXPECT_EQ(text(), "call K");
    EXPECT_EQ(engine.CurrentWord(), "K");
    EXPECT_TRUE(window.visible);
}

// An opening bracket ends the word when the list opens, but typed into the open list it is
// appended. "Cre(" matches no entry, and the list stays open with no rows instead of closing.
TEST_F(Completion, EndOfTokenCharactersAreTypedLikeAnyOther)
{
    openAt("call Cre");
    type("(");
    EXPECT_EQ(engine.CurrentWord(), "Cre(");
    EXPECT_EQ(text(), "call Cre(");
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(window.visible);
    // The sum covers both ways of hiding the list; zero means that neither was used.
    EXPECT_EQ(window.closed + window.focusReturned, 0);
}

// The steps build on each other: every expected selection starts from the one before. Ctrl+Up goes
// from 2 to the first entry and Ctrl+Down to the last, index 4. Page keys stop at the ends because
// five entries are less than a page. Left and Delete leave the selection alone, yet KeyDown
// returns true for them too.
TEST_F(Completion, KeysMoveTheSelection)
{
    openAt("call Cre"); // five entries shown
    struct Step
    {
        std::uint16_t key;
        TShiftState shift;
        int selection;
    };
    const std::vector<Step> script = {
        {syn::VK_DOWN, TShiftState::None, 1},  {syn::VK_DOWN, TShiftState::None, 2},
        {syn::VK_UP, TShiftState::Ctrl, 0},    {syn::VK_UP, TShiftState::None, 0},
        {syn::VK_DOWN, TShiftState::Ctrl, 4},  {syn::VK_DOWN, TShiftState::None, 4},
        {syn::VK_HOME, TShiftState::None, 0},  {syn::VK_END, TShiftState::Shift, 4},
        {syn::VK_PRIOR, TShiftState::None, 0}, {syn::VK_NEXT, TShiftState::None, 4},
        {syn::VK_LEFT, TShiftState::None, 4},  {syn::VK_DELETE, TShiftState::None, 4},
    };
    for (const Step& step : script) {
        EXPECT_TRUE(engine.KeyDown(step.key, step.shift));
        EXPECT_EQ(engine.List().Selection(), step.selection) << "key " << step.key;
    }
    EXPECT_EQ(text(), "call Cre");
}

// One way of accepting: `choose` runs on the list just opened for "call Cre" and picks the entry,
// `accept` is the key or click that takes it, and `text` is the whole line expected afterwards.
struct AcceptCase
{
    const char* what;
    std::function<void(syn::CompletionEngine&)> choose;
    std::function<void(syn::CompletionEngine&)> accept;
    std::string text;
};

// The insert line is found by the entry's line number, not by its row. Using the row would go
// unnoticed for the first entries but insert the wrong line once filtering has removed one above.
TEST_F(Completion, AcceptingReplacesTheWordWithTheEntrysInsertLine)
{
    using E = syn::CompletionEngine;
    const std::vector<AcceptCase> cases = {
        {"Enter on the first", [](E&) {},
         [](E& e) { e.KeyDown(syn::VK_RETURN, TShiftState::None); }, "call CreateUnit("},
        {"Space on the second CreateUnit: each duplicate inserts its own line",
         [](E& e) {
             e.KeyDown(syn::VK_END, TShiftState::None);
             e.KeyDown(syn::VK_UP, TShiftState::None);
             e.KeyDown(syn::VK_UP, TShiftState::None);
         },
         [](E& e) { e.KeyPress(' '); }, "call CreateUnitAgain("},
        {"filtered: the entry's line number picks the insert line",
         [](E& e) {
             for (const char c : std::string("ateT"))
                 e.KeyPress(c);
         },
         [](E& e) { e.KeyDown(syn::VK_RETURN, TShiftState::Ctrl); }, "call CreateTimer()"},
        {"double-click on the second row", [](E& e) { e.MousePress(20, 13); },
         [](E& e) { e.DoubleClick(); }, "call CreateItem("},
    };
    for (const AcceptCase& c : cases) {
        window = FakeWindow{};
        openAt("call Cre");
        c.choose(engine);
        c.accept(engine);
        EXPECT_EQ(text(), c.text) << c.what;
        EXPECT_EQ(editor.CaretXY(), (TBufferCoord{static_cast<int>(c.text.size()) + 1, 1}))
            << c.what;
        EXPECT_FALSE(editor.SelAvail()) << c.what;
        // Accepting hides the list through ReturnFocusToEditor, not CloseList, so the user can go
        // on typing.
        EXPECT_EQ(window.focusReturned, 1) << c.what;
        EXPECT_FALSE(window.visible) << c.what;
        EXPECT_EQ(beep.count, 0) << c.what;
    }
}

// The replacement must not follow the selection mode the user has set: in line mode it could take
// the whole line, in column mode a block. The lines above and below are there to show damage
// outside the word.
TEST_F(Completion, AcceptingReplacesOnlyTheWordInEverySelectionMode)
{
    struct Case
    {
        const char* line;
        int caretColumn;
        const char* expected;
    };
    const Case cases[] = {
        {"    call Cre rest", 13, "    call CreateUnit( rest"},
        {"    call  rest", 10, "    call CreateUnit( rest"}, // an empty word inserts at the caret
    };
    for (const syn::TSynSelectionMode mode : {syn::smNormal, syn::smLine, syn::smColumn}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.line) + ", mode " + std::to_string(mode));
            window = FakeWindow{};
            editor.SetText(std::string("first\n") + c.line + "\nlast");
            // Set before the list opens, as the mode has to be respected as the user's and still
            // be in force after accepting.
            editor.SetSelectionMode(mode);
            editor.SetCaretXY(TBufferCoord{c.caretColumn, 2});
            editor.KeyDown(syn::VK_SPACE, TShiftState::Ctrl);
            engine.KeyDown(syn::VK_RETURN, TShiftState::None);
            ASSERT_EQ(editor.Lines().Count(), 3);
            EXPECT_EQ(editor.Lines().Get(0), "first");
            EXPECT_EQ(editor.Lines().Get(1), c.expected);
            EXPECT_EQ(editor.Lines().Get(2), "last");
            // In both cases the insertion starts at column 10, behind four blanks and "call ".
            // "CreateUnit(" has 11 characters, and 10 + 11 is 21.
            EXPECT_EQ(editor.CaretXY(), (TBufferCoord{21, 2})); // right after "CreateUnit("
            EXPECT_FALSE(editor.SelAvail());
            EXPECT_EQ(editor.SelectionMode(), mode);
        }
    }
}

// Extras are numbered on from the item list: its lines are 0 to 6, so the two extras are 7 and 8.
// Each brings its insert text along instead of relying on a position in the insert list.
TEST_F(Completion, ExtraEntriesComeAfterTheWordListsAndPairWithTheirOwnInserts)
{
    int asked = 0;
    // The provider runs when the list is opened; `asked` checks that one opening asks once.
    engine.SetExtraEntries([&] {
        ++asked;
        return std::vector<syn::CompletionExtra>{{"nothing\tCreepCamp\t(integer n)", "CreepCamp("},
                                                 {"integer\tcreepTotal\t", "creepTotal"}};
    });
    openAt("call Cre");
    EXPECT_EQ(asked, 1);
    // The word lists' entries first, in their order, then the extras that match.
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 3, 4, 5, 7, 8}));
    engine.KeyDown(syn::VK_END, TShiftState::None);
    engine.KeyDown(syn::VK_RETURN, TShiftState::None);
    EXPECT_EQ(text(), "call creepTotal");

    // The insert list is one line short: the item paired with no insert line still inserts
    // nothing, although the extras' inserts come after it.
    window = FakeWindow{};
    // The beep lives as long as the fixture, so it is reset before the count below is checked.
    beep.count = 0;
    openAt("set x = C");
    engine.KeyPress('l');
    // creepTotal holds "Cl" as a subsequence: it comes after the prefix match.
    ASSERT_EQ(shown(), (std::vector<int>{6, 8}));
    engine.KeyDown(syn::VK_RETURN, TShiftState::None);
    EXPECT_EQ(text(), "set x = Cl");
    EXPECT_EQ(beep.count, 1);

    // Without a provider the list is exactly the word lists'.
    engine.SetExtraEntries(nullptr);
    window = FakeWindow{};
    openAt("call Cre");
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 3, 4, 5}));
}

TEST_F(Completion, NamesAlsoMatchBySubsequenceAfterThePrefixMatches)
{
    engine.SetExtraEntries([&] {
        return std::vector<syn::CompletionExtra>{
            {"unit\tCreateUnitAtLocSaveLast\t(player p)", "CreateUnitAtLocSaveLast("},
            {"unit\tCreateUnitAtLoc\t(player p, integer id, location l, real face)",
             "CreateUnitAtLoc("},
            {"nothing\tCuAlly\t()", "CuAlly()"},
            {"integer\tcounta\t", "counta"},
            {"real\tRecUa\t", "RecUa"}, // its c starts no word
        };
    });
    openAt("call cua");
    // The word lists' entries match by prefix only (CreateUnit is no match); then the names that
    // begin with the word, then those that hold it, best first.
    EXPECT_EQ(shown(), (std::vector<int>{9, 8, 7, 10}));
    engine.KeyDown(syn::VK_DOWN, TShiftState::None);
    engine.KeyDown(syn::VK_RETURN, TShiftState::None);
    EXPECT_EQ(text(), "call CreateUnitAtLoc(");

    // Without the names the list is the word lists' prefix matches alone.
    engine.SetExtraEntries(nullptr);
    window = FakeWindow{};
    openAt("call cua");
    EXPECT_TRUE(shown().empty());
}

// Accepting removes "Cre" and puts in the insert line. If these were two undo steps, one Undo
// would leave the line without the word or with half the change.
TEST_F(Completion, AcceptingIsOneUndoStep)
{
    openAt("call Cre");
    engine.KeyDown(syn::VK_RETURN, TShiftState::None);
    ASSERT_EQ(text(), "call CreateUnit(");
    editor.Undo();
    EXPECT_EQ(text(), "call Cre");
}

// The characters that close the list are not typed either. '{' is the first character after 'z',
// just past those that are appended. A TAB character closes, unlike the Tab key, which goes to the
// scroll bar and leaves the list open.
TEST_F(Completion, ClosingLeavesTheTextAlone)
{
    struct CloseCase
    {
        const char* what;
        std::function<void(syn::CompletionEngine&)> close;
    };
    using E = syn::CompletionEngine;
    const std::vector<CloseCase> cases = {
        {"Escape", [](E& e) { EXPECT_FALSE(e.KeyDown(syn::VK_ESCAPE, TShiftState::None)); }},
        {"Shift+Escape", [](E& e) { e.KeyDown(syn::VK_ESCAPE, TShiftState::Shift); }},
        {"'{'", [](E& e) { e.KeyPress('{'); }},
        {"DEL", [](E& e) { e.KeyPress('\x7F'); }},
        {"a byte above 0x7F", [](E& e) { e.KeyPress('\xE9'); }},
        {"a TAB character", [](E& e) { e.KeyPress('\t'); }},
    };
    for (const CloseCase& c : cases) {
        window = FakeWindow{};
        openAt("call Cre");
        c.close(engine);
        EXPECT_EQ(window.closed, 1) << c.what;
        EXPECT_FALSE(window.visible) << c.what;
        EXPECT_EQ(text(), "call Cre") << c.what;
        EXPECT_EQ(editor.CaretXY(), (TBufferCoord{9, 1})) << c.what;
    }
}

// There is nothing to take when no entry matches or when the entry has no insert line. Either way
// the list closes with one beep, and the text, the caret and the selection stay as they were.
TEST_F(Completion, AcceptingWithNothingToTakeClosesBeepsAndKeepsTheWord)
{
    struct FaultCase
    {
        const char* what;
        std::string line;
        std::function<void(syn::CompletionEngine&)> prepare;
        std::function<void(syn::CompletionEngine&)> accept;
    };
    using E = syn::CompletionEngine;
    const auto enter = [](E& e) { e.KeyDown(syn::VK_RETURN, TShiftState::None); };
    const auto typeZz = [](E& e) {
        e.KeyPress('z');
        e.KeyPress('z');
    };
    const std::vector<FaultCase> cases = {
        {"no entry matches, Enter", "call Cre", typeZz, enter},
        {"no entry matches, Space", "call Cre", typeZz, [](E& e) { e.KeyPress(' '); }},
        {"no entry matches, double-click", "call Cre", typeZz, [](E& e) { e.DoubleClick(); }},
        {"no entry matches after the selection moved", "call Cre",
         [](E& e) {
             // The selection is on index 4 when the 'z' empties the list, and an empty result
             // keeps the old index. Accepting must therefore look at whether an entry exists, not
             // at the index alone.
             e.KeyDown(syn::VK_END, TShiftState::None);
             e.KeyPress('z');
         },
         enter},
        {"the insert list has no such line", "if Clo", [](E&) {}, enter},
    };
    for (const FaultCase& c : cases) {
        window = FakeWindow{};
        beep = CountingBeep{};
        openAt(c.line);
        c.prepare(engine);
        // Taken after `prepare`, because the characters typed there belong in the text: the line
        // to keep is "call Crezz", not "call Cre".
        const std::string before = text();
        const TBufferCoord caret = editor.CaretXY();
        c.accept(engine);
        EXPECT_EQ(text(), before) << c.what;
        EXPECT_EQ(editor.CaretXY(), caret) << c.what;
        EXPECT_FALSE(editor.SelAvail()) << c.what;
        EXPECT_EQ(window.closed, 1) << c.what;
        EXPECT_FALSE(window.visible) << c.what;
        EXPECT_EQ(beep.count, 1) << c.what;
        EXPECT_EQ(beep.lastType, syn::MB_ICONINFORMATION) << c.what;
    }
}

// Plain Tab and Shift+Tab hand the focus to the scroll bar, and KeyDown returns false. With Ctrl
// or Alt it returns true and the count stays at 2.
TEST_F(Completion, TabMovesTheFocusToTheScrollBarAndKeepsTheListOpen)
{
    openAt("call Cre");
    EXPECT_FALSE(engine.KeyDown(syn::VK_TAB, TShiftState::None));
    EXPECT_FALSE(engine.KeyDown(syn::VK_TAB, TShiftState::Shift));
    EXPECT_EQ(window.scrollBarFocused, 2);
    // With Ctrl or Alt, Tab is no list key.
    EXPECT_TRUE(engine.KeyDown(syn::VK_TAB, TShiftState::Ctrl));
    EXPECT_TRUE(engine.KeyDown(syn::VK_TAB, TShiftState::Alt));
    EXPECT_EQ(window.scrollBarFocused, 2);
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(text(), "call Cre");
}

// The samples sit at the edges of the ranges: a space accepts, 0x21 up to 'z' is appended, and
// 0x7B, DEL and the high bytes close. Of the control characters tried, Backspace alone is passed
// to the editor and does not close.
TEST(CompletionKeys, CharacterTable)
{
    using A = syn::ListCharAction;
    const std::vector<std::pair<int, A>> cases = {
        {0x20, A::Accept}, {0x21, A::Append}, {'(', A::Append}, {'.', A::Append},
        {'z', A::Append},  {0x7B, A::Close},  {0x7F, A::Close}, {0x08, A::PassToEditor},
        {0x09, A::Close},  {0x0D, A::Close},  {0x1B, A::Close}, {0x00, A::Close},
        {0xE9, A::Close},  {0xFF, A::Close},
    };
    // The table holds ints so that 0xE9 and 0xFF stay positive where char is signed, and so that a
    // failure prints a number.
    for (const auto& [ch, action] : cases)
        EXPECT_EQ(syn::ListCharActionFor(static_cast<unsigned char>(ch)), action) << ch;
}

// The fixture is not used because its engine lives until the test ends. Here the inner block
// destroys the engine first, while the editor and the window remain to receive the shortcut and
// show that nothing opened.
TEST(CompletionEngineLifetime, AHandlerLeftInTheEditorDoesNothingOnceTheEngineIsGone)
{
    syn::TSynEdit editor;
    editor.SetText("call Cre");
    editor.SetCaretXY(TBufferCoord{9, 1});
    FakeWindow window;
    {
        syn::CompletionEngine engine;
        engine.SetEditor(&editor);
        engine.SetWindow(&window);
    }
    editor.KeyDown(syn::VK_SPACE, TShiftState::Ctrl);
    EXPECT_EQ(window.shown, 0);
}

} // namespace
