// The undo and redo histories: grouping, compound steps, the cap, redo and the save point.
#include "BufferTestSupport.h"
#include "SynEditTextBuffer.h"

#include <gtest/gtest.h>

namespace {

using buffertest::LinesOf;
using syn::TBufferCoord;
using syn::TEditorState;
using syn::TSynChangeReason;
using syn::TSynEditStringList;
using Lines = std::vector<std::string>;

TEditorState CaretAt(int ch, int line)
{
    return {{ch, line}, {ch, line}, {ch, line}, syn::smNormal};
}

// Types `text` one character at a time at the end of line 1, as the editor does.
void Type(TSynEditStringList& list, const std::string& text)
{
    for (const char c : text) {
        const int at = list.Count() == 0 ? 1 : static_cast<int>(list.Get(0).size()) + 1;
        list.Replace({at, 1}, {at, 1}, std::string(1, c), TSynChangeReason::crInsert,
                     CaretAt(at, 1));
    }
}

TEST(Undo, GroupedUndoTakesBackARunOfOneReasonUpToABreak)
{
    TSynEditStringList list;
    list.SetText("x");
    Type(list, "ab");
    list.AddGroupBreak();
    Type(list, "cd");
    list.Replace({1, 1}, {2, 1}, "", TSynChangeReason::crDelete, CaretAt(2, 1));
    ASSERT_EQ(list.Get(0), "abcd");
    ASSERT_EQ(list.UndoCount(), 5);

    // The delete has another reason: one step.
    auto state = list.Undo(true);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->Caret, (TBufferCoord{2, 1}));
    EXPECT_EQ(list.Get(0), "xabcd");
    // "cd" went back together, and the break kept "ab".
    state = list.Undo(true);
    EXPECT_EQ(list.Get(0), "xab");
    EXPECT_EQ(state->Caret, (TBufferCoord{4, 1}));
    state = list.Undo(true);
    EXPECT_EQ(list.Get(0), "x");
    EXPECT_EQ(state->Caret, (TBufferCoord{2, 1}));
    EXPECT_FALSE(list.CanUndo());
    EXPECT_FALSE(list.Undo(true).has_value());

    // Redo walks the same groups forward, the caret after the re-applied text.
    state = list.Redo(true);
    EXPECT_EQ(list.Get(0), "xab");
    EXPECT_EQ(state->Caret, (TBufferCoord{4, 1}));
    EXPECT_EQ(state->BlockBegin, state->BlockEnd);
    list.Redo(true);
    EXPECT_EQ(list.Get(0), "xabcd");
    state = list.Redo(true);
    EXPECT_EQ(list.Get(0), "abcd");
    EXPECT_EQ(state->Caret, (TBufferCoord{1, 1}));
    EXPECT_FALSE(list.CanRedo());
}

TEST(Undo, WithoutGroupingEachRecordIsOneStep)
{
    TSynEditStringList list;
    list.SetText("");
    Type(list, "abc");
    list.Undo(false);
    EXPECT_EQ(list.Get(0), "ab");
    list.Redo(false);
    EXPECT_EQ(list.Get(0), "abc");
}

TEST(Undo, ANewChangeEmptiesRedoAndStartsItsOwnGroup)
{
    TSynEditStringList list;
    list.SetText("");
    Type(list, "abc");
    list.Undo(false);
    ASSERT_TRUE(list.CanRedo());
    Type(list, "X");
    EXPECT_FALSE(list.CanRedo());
    EXPECT_FALSE(list.Redo(true).has_value());
    EXPECT_EQ(list.Get(0), "abX");
    list.Undo(true);
    EXPECT_EQ(list.Get(0), "ab");
}

TEST(Undo, ACompoundBlockIsOneStepWhateverItsReasons)
{
    TSynEditStringList list;
    list.SetText("a a a\nb");
    list.BeginUndoBlock();
    list.BeginUndoBlock(); // nesting joins the outer block
    list.Replace({1, 1}, {2, 1}, "xyz", TSynChangeReason::crReplace, CaretAt(1, 1));
    list.EndUndoBlock();
    list.Replace({7, 1}, {8, 1}, "xyz", TSynChangeReason::crReplace, CaretAt(9, 2));
    list.InsertLines(1, {"new 1", "new 2"}, TSynChangeReason::crPaste, CaretAt(9, 2));
    list.DeleteLines(3, 1, TSynChangeReason::crDelete, CaretAt(9, 2));
    list.EndUndoBlock();
    ASSERT_EQ(LinesOf(list), (Lines{"xyz a xyz", "new 1", "new 2"}));
    EXPECT_EQ(list.UndoCount(), 1);

    const auto state = list.Undo(false);
    EXPECT_EQ(LinesOf(list), (Lines{"a a a", "b"}));
    EXPECT_EQ(state->Caret, (TBufferCoord{1, 1}));
    EXPECT_FALSE(list.CanUndo());
    list.Redo(false);
    EXPECT_EQ(LinesOf(list), (Lines{"xyz a xyz", "new 1", "new 2"}));
}

TEST(Undo, TheCapDropsTheOldestRecords)
{
    TSynEditStringList list;
    EXPECT_EQ(list.MaxUndo(), 1024);
    list.SetText("");
    for (int i = 0; i < 1030; ++i) {
        list.AddGroupBreak();
        list.Replace({1, 1}, {1, 1}, "x", TSynChangeReason::crInsert, {});
    }
    EXPECT_EQ(list.UndoCount(), 1024);
    while (list.CanUndo())
        list.Undo(true);
    // The six oldest records are gone, so their text stays.
    EXPECT_EQ(list.Get(0), "xxxxxx");
    EXPECT_TRUE(list.Modified());

    list.SetMaxUndo(3);
    EXPECT_EQ(list.UndoCount(), 0);
    Type(list, "abcde");
    EXPECT_EQ(list.UndoCount(), 3);
    list.Undo(true);
    EXPECT_EQ(list.Get(0), "xxxxxxab");
}

TEST(Undo, TheSavePointFollowsUndoAndRedo)
{
    TSynEditStringList list;
    list.LoadFromBytes("text\n");
    EXPECT_FALSE(list.Modified());
    Type(list, "12");
    EXPECT_TRUE(list.Modified());
    list.Undo(true);
    EXPECT_FALSE(list.Modified()); // back at the loaded text
    list.Redo(true);
    EXPECT_TRUE(list.Modified());

    list.MarkSaved();
    EXPECT_FALSE(list.Modified());
    list.Undo(false);
    EXPECT_TRUE(list.Modified());
    list.Redo(false);
    EXPECT_FALSE(list.Modified()); // forward to the saved text

    // Undo, then a different change: the saved text cannot be reached any more.
    list.Undo(false);
    Type(list, "2");
    EXPECT_EQ(list.Get(0), "text12");
    EXPECT_TRUE(list.Modified());
    list.Undo(false);
    EXPECT_TRUE(list.Modified());

    // An open compound block counts as a change.
    list.MarkSaved();
    list.BeginUndoBlock();
    Type(list, "z");
    EXPECT_TRUE(list.Modified());
    list.EndUndoBlock();
    list.Undo(false);
    EXPECT_FALSE(list.Modified());
}

TEST(Undo, ASaveBeforeADroppedRecordReadsAsModified)
{
    TSynEditStringList list;
    list.SetText("");
    list.SetMaxUndo(2);
    list.MarkSaved();
    Type(list, "abc");
    while (list.CanUndo())
        list.Undo(false);
    EXPECT_EQ(list.Get(0), "a");
    EXPECT_TRUE(list.Modified());

    // Saved while the dropped record was the last one: its text is reachable and unmodified.
    Type(list, "b");
    list.MarkSaved();
    Type(list, "cd");
    list.Undo(false);
    list.Undo(false);
    EXPECT_EQ(list.Get(0), "ab");
    EXPECT_FALSE(list.Modified());
}

TEST(Undo, ClearingLinesOrTheHistoryEmptiesBoth)
{
    TSynEditStringList list;
    list.SetText("a");
    Type(list, "bc");
    list.Undo(false);
    ASSERT_TRUE(list.CanUndo() && list.CanRedo());
    list.ClearUndo();
    EXPECT_FALSE(list.CanUndo() || list.CanRedo());
    EXPECT_TRUE(list.Modified()); // the text still differs from the last load

    Type(list, "d");
    list.Undo(false);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.CanUndo() || list.CanRedo());
}

TEST(Undo, EditsOfAnEmptyListUndoBackToNoLines)
{
    TSynEditStringList list;
    ASSERT_EQ(list.Count(), 0);
    const TBufferCoord end =
        list.Replace({1, 1}, {1, 1}, "a\nbc", TSynChangeReason::crPaste, CaretAt(1, 1));
    EXPECT_EQ(end, (TBufferCoord{3, 2}));
    EXPECT_EQ(LinesOf(list), (Lines{"a", "bc"}));
    list.Undo(true);
    EXPECT_EQ(list.Count(), 0);
    const auto state = list.Redo(true);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "bc"}));
    EXPECT_EQ(state->Caret, (TBufferCoord{3, 2}));

    list.DeleteLines(0, 2, TSynChangeReason::crDelete, CaretAt(1, 1));
    EXPECT_EQ(list.Count(), 0);
    list.Undo(true);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "bc"}));
}

} // namespace
