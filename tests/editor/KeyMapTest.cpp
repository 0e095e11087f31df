// The key map: the 82 stored bindings, exact lookup, refusal of a bound shortcut, the text form
// of shortcuts, and the key-handler chains in front of the key map.
#include "EditorScript.h"

#include "SynEditError.h"

#include <gtest/gtest.h>

namespace syn::test {
namespace {

// Compares TSynEditKeyStrokes with a fixed table of commands, shortcut values and texts, then
// drives an editor to see how key handlers and that map share a key. The table rows are checked
// against the stored order, turned into text by ShortCutToText, and sent back through ParseKey
// into FindKeycode. The routing tests load a text whose bar marks the caret, send keys, and read
// back the caret, the rendered text or a record of the handlers asked. No test shares a key map or
// an editor with another, so their order does not matter.
struct Binding
{
    TSynEditorCommand command;
    // The key code plus 8192 for Shift, 16384 for Ctrl and 32768 for Alt: 24613 is 8192 + 16384 +
    // 37, Shift+Ctrl+Left.
    TShortCut value;
    // Both the expected output of ShortCutToText and the input to ParseKey, so the spelling must
    // suit both, with Shift before Ctrl and Alt.
    const char* text;
};

// The stored bindings in their order, with the shortcut's text form.
const std::vector<Binding> kStored = {
    {ecUp, 38, "Up"},
    {ecSelUp, 8230, "Shift+Up"},
    {ecScrollUp, 16422, "Ctrl+Up"},
    {ecDown, 40, "Down"},
    {ecSelDown, 8232, "Shift+Down"},
    {ecScrollDown, 16424, "Ctrl+Down"},
    {ecLeft, 37, "Left"},
    {ecSelLeft, 8229, "Shift+Left"},
    {ecWordLeft, 16421, "Ctrl+Left"},
    {ecSelWordLeft, 24613, "Shift+Ctrl+Left"},
    {ecRight, 39, "Right"},
    {ecSelRight, 8231, "Shift+Right"},
    {ecWordRight, 16423, "Ctrl+Right"},
    {ecSelWordRight, 24615, "Shift+Ctrl+Right"},
    {ecPageDown, 34, "PgDn"},
    {ecSelPageDown, 8226, "Shift+PgDn"},
    {ecPageBottom, 16418, "Ctrl+PgDn"},
    {ecSelPageBottom, 24610, "Shift+Ctrl+PgDn"},
    {ecPageUp, 33, "PgUp"},
    {ecSelPageUp, 8225, "Shift+PgUp"},
    {ecPageTop, 16417, "Ctrl+PgUp"},
    {ecSelPageTop, 24609, "Shift+Ctrl+PgUp"},
    {ecLineStart, 36, "Home"},
    {ecSelLineStart, 8228, "Shift+Home"},
    {ecEditorTop, 16420, "Ctrl+Home"},
    {ecSelEditorTop, 24612, "Shift+Ctrl+Home"},
    {ecLineEnd, 35, "End"},
    {ecSelLineEnd, 8227, "Shift+End"},
    {ecEditorBottom, 16419, "Ctrl+End"},
    {ecSelEditorBottom, 24611, "Shift+Ctrl+End"},
    {ecToggleMode, 45, "Ins"},
    {ecCopy, 16429, "Ctrl+Ins"},
    {ecPaste, 8237, "Shift+Ins"},
    {ecDeleteChar, 46, "Del"},
    {ecCut, 8238, "Shift+Del"},
    {ecDeleteLastChar, 8, "BkSp"},
    {ecDeleteLastChar, 8200, "Shift+BkSp"},
    {ecDeleteLastWord, 16392, "Ctrl+BkSp"},
    {ecUndo, 32776, "Alt+BkSp"},
    {ecRedo, 40968, "Shift+Alt+BkSp"},
    {ecLineBreak, 13, "Enter"},
    {ecLineBreak, 8205, "Shift+Enter"},
    {ecTab, 9, "Tab"},
    {ecShiftTab, 8201, "Shift+Tab"},
    {ecContextHelp, 16496, "Ctrl+F1"},
    {ecSelectAll, 16449, "Ctrl+A"},
    {ecCopy, 16451, "Ctrl+C"},
    {ecBlockIndent, 24649, "Shift+Ctrl+I"},
    {ecLineBreak, 16461, "Ctrl+M"},
    {ecInsertLine, 16462, "Ctrl+N"},
    {ecDeleteWord, 16468, "Ctrl+T"},
    {ecBlockUnindent, 24661, "Shift+Ctrl+U"},
    {ecPaste, 16470, "Ctrl+V"},
    {ecCut, 16472, "Ctrl+X"},
    {ecDeleteLine, 16473, "Ctrl+Y"},
    {ecDeleteEOL, 24665, "Shift+Ctrl+Y"},
    {ecUndo, 16474, "Ctrl+Z"},
    {ecRedo, 24666, "Shift+Ctrl+Z"},
    {ecGotoMarker0, 16432, "Ctrl+0"},
    {ecGotoMarker0 + 1, 16433, "Ctrl+1"},
    {ecGotoMarker0 + 2, 16434, "Ctrl+2"},
    {ecGotoMarker0 + 3, 16435, "Ctrl+3"},
    {ecGotoMarker0 + 4, 16436, "Ctrl+4"},
    {ecGotoMarker0 + 5, 16437, "Ctrl+5"},
    {ecGotoMarker0 + 6, 16438, "Ctrl+6"},
    {ecGotoMarker0 + 7, 16439, "Ctrl+7"},
    {ecGotoMarker0 + 8, 16440, "Ctrl+8"},
    {ecGotoMarker9, 16441, "Ctrl+9"},
    {ecSetMarker0, 24624, "Shift+Ctrl+0"},
    {ecSetMarker0 + 1, 24625, "Shift+Ctrl+1"},
    {ecSetMarker0 + 2, 24626, "Shift+Ctrl+2"},
    {ecSetMarker0 + 3, 24627, "Shift+Ctrl+3"},
    {ecSetMarker0 + 4, 24628, "Shift+Ctrl+4"},
    {ecSetMarker0 + 5, 24629, "Shift+Ctrl+5"},
    {ecSetMarker0 + 6, 24630, "Shift+Ctrl+6"},
    {ecSetMarker0 + 7, 24631, "Shift+Ctrl+7"},
    {ecSetMarker0 + 8, 24632, "Shift+Ctrl+8"},
    {ecSetMarker9, 24633, "Shift+Ctrl+9"},
    {ecNormalSelect, 24654, "Shift+Ctrl+N"},
    {ecColumnSelect, 24643, "Shift+Ctrl+C"},
    {ecLineSelect, 24652, "Shift+Ctrl+L"},
    {ecMatchBracket, 24642, "Shift+Ctrl+B"},
};

TEST(KeyMap, HoldsTheStoredBindingsInOrder)
{
    TSynEditKeyStrokes keys;
    keys.ResetDefaults();
    // Both sizes are asserted, not expected, because the loop indexes the two lists with one
    // counter and a shorter key list would be read past its end.
    ASSERT_EQ(keys.Count(), 82);
    ASSERT_EQ(kStored.size(), 82u);
    for (std::size_t i = 0; i < kStored.size(); ++i) {
        SCOPED_TRACE(kStored[i].text);
        EXPECT_EQ(keys.Items()[i].Command, kStored[i].command);
        EXPECT_EQ(keys.Items()[i].ShortCut, kStored[i].value);
        EXPECT_EQ(ShortCutToText(kStored[i].value), kStored[i].text);
        std::uint16_t key = 0;
        TShiftState shift = TShiftState::None;
        // The lookup starts from the text, not from the stored value, so a row passes when its
        // text also leads to the right command.
        ParseKey(kStored[i].text, key, shift);
        EXPECT_EQ(keys.FindKeycode(key, shift), kStored[i].command);
    }
    // The table compares commands by name and would not notice a renumbering, so two of the
    // numbers are pinned here.
    EXPECT_EQ(ecDeleteLastChar, 501);
    EXPECT_EQ(ecChar, 511);
}

TEST(KeyMap, MatchesTheExactModifiers)
{
    TSynEditKeyStrokes keys;
    keys.ResetDefaults();
    const TShiftState ctrl = TShiftState::Ctrl;
    const TShiftState shift = TShiftState::Shift;
    const TShiftState alt = TShiftState::Alt;
    EXPECT_EQ(keys.FindKeycode('Z', ctrl), ecUndo);
    EXPECT_EQ(keys.FindKeycode('Z', shift | ctrl), ecRedo);
    EXPECT_EQ(keys.FindKeycode('Z', ctrl | alt), ecNone); // a held modifier not in the binding
    EXPECT_EQ(keys.FindKeycode('Z', TShiftState::None), ecNone);
    // Shift+Left is bound, yet adding Alt finds nothing: the lookup does not fall back to a
    // binding with fewer modifiers.
    EXPECT_EQ(keys.FindKeycode(VK_LEFT, shift | alt), ecNone);
    EXPECT_EQ(keys.FindKeycode(VK_SPACE, ctrl), ecNone); // Ctrl+Space is the completion's
    // 32776 is 32768 + 8, Alt+BkSp, a second shortcut for the command that Ctrl+Z gives.
    EXPECT_EQ(keys.FindShortCut(32776), ecUndo);
    EXPECT_EQ(keys.FindShortCut(16462), ecInsertLine);
}

TEST(KeyMap, RefusesASecondBindingOfAShortcut)
{
    TSynEditKeyStrokes keys;
    keys.ResetDefaults();
    try {
        // Ctrl+Z is 16384 + 90 = 16474, held by ecUndo. The command offered here is a different
        // one, so it is the shortcut that must be unique, not the pair.
        keys.Add(ecSelectAll, ShortCut('Z', TShiftState::Ctrl));
        FAIL() << "a bound shortcut was bound again";
    } catch (const ESynError& e) {
        EXPECT_STREQ(e.what(), "Shortcut already exists");
    }
    // A refused Add must leave the map as it was: the same count, and the shortcut still with its
    // first owner.
    EXPECT_EQ(keys.Count(), 82);
    EXPECT_EQ(keys.FindShortCut(16474), ecUndo);
    keys.Add(ecSelectAll, ShortCut('Q', TShiftState::Ctrl)); // a free one is taken
    EXPECT_EQ(keys.FindKeycode('Q', TShiftState::Ctrl), ecSelectAll);
}

TEST(KeyMap, WritesShortcutsAsText)
{
    EXPECT_EQ(ShortCutToText(16462), "Ctrl+N");
    EXPECT_EQ(ShortCutToText(24666), "Shift+Ctrl+Z");
    EXPECT_EQ(ShortCutToText(32776), "Alt+BkSp");
    // 0xE000 is 8192 + 16384 + 32768, all three modifiers, which fixes the order they are written
    // in.
    EXPECT_EQ(ShortCutToText(0xE000 | 'K'), "Shift+Ctrl+Alt+K");
    // Function key codes are consecutive, so F1 plus 11 is F12.
    EXPECT_EQ(ShortCutToText(VK_F1 + 11), "F12");
    EXPECT_EQ(ShortCutToText(16384 | 32), "Ctrl+Space");
}

TEST(KeyRouting, AsksHandlersLastAddedFirstAndStopsAtAZeroedKey)
{
    TSynEdit editor;
    Load(editor, "ab|c");
    // Declared before the connections, so it is destroyed after them and outlives the handlers
    // that refer to it.
    std::vector<std::string> asked;
    const TConnection first = editor.AddKeyDownHandler([&](std::uint16_t& key, TShiftState) {
        asked.push_back("first");
        if (key == VK_LEFT)
            key = 0;
    });
    // Not const, unlike the first, because the test ends this connection itself further down.
    TConnection second = editor.AddKeyDownHandler([&](std::uint16_t& key, TShiftState shift) {
        asked.push_back("second");
        if (key == VK_SPACE && shift == TShiftState::Ctrl)
            key = 0;
    });

    EXPECT_TRUE(editor.KeyDown(VK_SPACE, TShiftState::Ctrl));
    EXPECT_EQ(asked, (std::vector<std::string>{"second"}));

    asked.clear();
    EXPECT_TRUE(editor.KeyDown(VK_LEFT, TShiftState::None)); // consumed by a handler
    EXPECT_EQ(asked, (std::vector<std::string>{"second", "first"}));
    // Left is bound to ecLeft, which would have moved the caret to 2; it stays at 3 because a
    // zeroed key does not reach the key map.
    EXPECT_EQ(editor.CaretX(), 3);

    asked.clear();
    EXPECT_TRUE(editor.KeyDown(VK_RIGHT, TShiftState::None)); // on to the key map
    EXPECT_EQ(asked, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(editor.CaretX(), 4);

    EXPECT_FALSE(editor.KeyDown('Q', TShiftState::Ctrl)); // nothing bound, nothing typed
    EXPECT_EQ(Render(editor), "abc|");

    // A handler whose connection has gone is no longer asked.
    second.Reset();
    asked.clear();
    // Still true, because the remaining handler zeroes Left.
    EXPECT_TRUE(editor.KeyDown(VK_LEFT, TShiftState::None));
    EXPECT_EQ(asked, (std::vector<std::string>{"first"}));
}

TEST(KeyRouting, TypesOnlyWhatNoHandlerSwallows)
{
    TSynEdit editor;
    Load(editor, "|");
    std::string seen;
    // The character comes by reference, so writing 0 to it keeps it from being typed.
    const TConnection first = editor.AddKeyPressHandler([&](char& ch) {
        seen += "1";
        if (ch == 'x')
            ch = 0;
    });
    const TConnection second = editor.AddKeyPressHandler([&](char& ch) {
        seen += "2";
        if (ch == 'y')
            ch = 0;
    });
    Press(editor, "axyb");
    EXPECT_EQ(Render(editor), "ab|");
    // One literal for each typed character: a, x, y, b. The handler added last zeroes y, so the
    // earlier one is not asked about it; joined, the record reads 2121221.
    EXPECT_EQ(seen, "21"
                    "21"
                    "2"
                    "21");
}

TEST(KeyRouting, ContextHelpGetsTheWordAtTheCaret)
{
    TSynEdit editor;
    Load(editor, "call Fo|o(1)");
    Press(editor, "{Ctrl+F1}"); // nothing attached: nothing happens
    EXPECT_EQ(Render(editor), "call Fo|o(1)");
    std::string word;
    const TConnection help = editor.OnContextHelp.Connect([&](const std::string& w) { word = w; });
    Press(editor, "{Ctrl+F1}");
    // The caret stands inside the word, and the parts on both sides of it are delivered, without
    // the parenthesis that follows.
    EXPECT_EQ(word, "Foo");
}

TEST(KeyRouting, SelectionModeKeysSwitchTheMode)
{
    TSynEdit editor;
    // With Shift this is ecColumnSelect (24643); without it, Ctrl+C is ecCopy (16451).
    Press(editor, "{Shift+Ctrl+C}");
    EXPECT_EQ(editor.SelectionMode(), smColumn);
    Press(editor, "{Shift+Ctrl+L}");
    EXPECT_EQ(editor.SelectionMode(), smLine);
    // Normal mode is tried last, straight after line mode was confirmed, so the check cannot pass
    // unless the key changes the mode.
    Press(editor, "{Shift+Ctrl+N}");
    EXPECT_EQ(editor.SelectionMode(), smNormal);
}

} // namespace
} // namespace syn::test
