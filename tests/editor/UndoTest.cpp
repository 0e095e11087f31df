// Undo and redo through the key map: grouping of like changes (whatever the caret did between
// them), and the caret and selection put back.
#include "EditorScript.h"

#include <gtest/gtest.h>

namespace syn::test {
namespace {

struct Case
{
    const char* start;
    const char* keys;
    const char* expected;
    TSynEditorOptions options = kDefaultEditorOptions;
};

TEST(Undo, TakesBackRunsOfLikeChanges)
{
    const std::vector<Case> cases = {
        {"|", "abc{Ctrl+Z}", "|"},                     // one run of typing is one step
        {"|", "ab{Left}c{Ctrl+Z}", "|"},               // a move in between does not split
        {"|", "ab{Enter}{Up}{End}c{Ctrl+Z}", "ab|\n"}, // nor does it join unlike changes
        {"|", "ab{Enter}cd{Ctrl+Z}", "ab\n|"},
        {"|", "ab{Enter}cd{Ctrl+Z}{Ctrl+Z}", "ab|"},
        {"ab|c", "{BkSp}{BkSp}x{Ctrl+Z}", "|c"},
        {"ab|c", "{BkSp}{BkSp}x{Ctrl+Z}{Ctrl+Z}", "ab|c"},
        {"|", "abc{Alt+BkSp}", "|"}, // Alt+BkSp is Undo as well
        {"|", "abc{Ctrl+Z}{Shift+Ctrl+Z}", "abc|"},
        {"|", "abc{Ctrl+Z}{Shift+Alt+BkSp}", "abc|"},
        {"|", "abc{Ctrl+Z}", "ab|", kDefaultEditorOptions & ~eoGroupUndo},
        {"a^bc|d", "x{Ctrl+Z}", "a^bc|d"}, // the selection comes back
        {"a^bc|d", "{Del}{Ctrl+Z}{Ctrl+Y}{Ctrl+Z}", "a^bc|d"},
        {"|", "{Ctrl+Z}", "|"}, // an empty history: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "  " + c.keys);
        TSynEdit editor;
        editor.SetOptions(c.options);
        Load(editor, c.start);
        Press(editor, c.keys);
        EXPECT_EQ(Render(editor), Canonical(c.expected));
    }
}

TEST(Undo, TypingAfterUndoEmptiesRedo)
{
    TSynEdit editor;
    Load(editor, "|");
    Press(editor, "abc{Ctrl+Z}x");
    EXPECT_FALSE(editor.CanRedo());
    Press(editor, "{Shift+Ctrl+Z}");
    EXPECT_EQ(Render(editor), "x|");
}

TEST(Undo, SetTextStartsAFreshHistory)
{
    TSynEdit editor;
    Press(editor, "abc");
    ASSERT_TRUE(editor.CanUndo());
    editor.SetText("new");
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_EQ(Render(editor), "|new");
    Press(editor, "x");
    editor.ClearAll();
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_EQ(editor.Lines().Count(), 0);
}

TEST(Undo, EmptyingATextThatHoldsNoLineKeepsTheHistoryAndTheCaret)
{
    TSynEdit editor;
    editor.SetText("");
    Press(editor, "{Right}{Right}ab{Ctrl+Z}");
    ASSERT_EQ(editor.Lines().Count(), 0);
    ASSERT_TRUE(editor.CanRedo());
    const TBufferCoord caret = editor.CaretXY();
    editor.SetText("");
    EXPECT_TRUE(editor.CanRedo());
    EXPECT_EQ(editor.CaretXY(), caret);
    Press(editor, "x");
    editor.SetText(""); // now a line is there: the histories go and the caret goes home
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_EQ(editor.CaretXY(), (TBufferCoord{1, 1}));
}

} // namespace
} // namespace syn::test
