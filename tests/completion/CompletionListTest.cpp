// Selection and top row of the shown list: moves, mouse presses, wheel and scroll bar.
#include "CompletionList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A list of `count` entries, all shown because the word is empty. Select comes after Filter, which
// puts the selection back to the first entry; selecting also scrolls, so listOf(20, 19) starts
// with top row 12.
syn::CompletionList listOf(int count, int selection = 0)
{
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i)
        items.push_back("entry" + std::to_string(i));
    syn::CompletionList list;
    list.Filter(items, "");
    list.Select(selection);
    return list;
}

// `changed` is what the move itself returns, and the two expected values are read from the list
// afterwards.
struct MoveCase
{
    const char* what;
    int count;
    int selection;
    std::function<bool(syn::CompletionList&)> move;
    int expectedSelection;
    int expectedTop;
    bool changed;
};

// Eight rows are visible and the top row moves only as far as needed: going from 7 to 8 makes it
// 1, so rows 1 to 8 show. MoveBy stops at the ends, as 15 + 8 becomes 19, while Select refuses an
// index past the last and leaves everything as it was.
TEST(CompletionList, SelectionMoves)
{
    using L = syn::CompletionList;
    const std::vector<MoveCase> cases = {
        {"down one", 20, 0, [](L& l) { return l.MoveBy(1); }, 1, 0, true},
        {"down into the 9th row scrolls", 20, 7, [](L& l) { return l.MoveBy(1); }, 8, 1, true},
        {"up at the first changes nothing", 20, 0, [](L& l) { return l.MoveBy(-1); }, 0, 0, false},
        {"down at the last changes nothing", 5, 4, [](L& l) { return l.MoveBy(1); }, 4, 0, false},
        {"page down stops at the last", 5, 1, [](L& l) { return l.MoveBy(8); }, 4, 0, true},
        {"page down", 20, 0, [](L& l) { return l.MoveBy(8); }, 8, 1, true},
        {"page down near the end", 20, 15, [](L& l) { return l.MoveBy(8); }, 19, 12, true},
        {"page up stops at the first", 20, 5, [](L& l) { return l.MoveBy(-8); }, 0, 0, true},
        {"page up", 20, 19, [](L& l) { return l.MoveBy(-8); }, 11, 11, true},
        {"last", 20, 3, [](L& l) { return l.SelectLast(); }, 19, 12, true},
        {"first", 20, 19, [](L& l) { return l.SelectFirst(); }, 0, 0, true},
        {"first when first", 20, 0, [](L& l) { return l.SelectFirst(); }, 0, 0, false},
        {"past the last changes nothing", 20, 3, [](L& l) { return l.Select(20); }, 3, 0, false},
        {"the selection itself changes nothing", 20, 3, [](L& l) { return l.Select(3); }, 3, 0,
         false},
    };
    for (const MoveCase& c : cases) {
        syn::CompletionList list = listOf(c.count, c.selection);
        EXPECT_EQ(c.move(list), c.changed) << c.what;
        EXPECT_EQ(list.Selection(), c.expectedSelection) << c.what;
        EXPECT_EQ(list.TopRow(), c.expectedTop) << c.what;
    }
}

// The highest top row is the count less the 8 visible rows, but not below 0: 20 entries give 12,
// and 3 or 8 give 0.
TEST(CompletionList, ScrollRangeAndVisibleRows)
{
    EXPECT_EQ(listOf(3).ScrollMax(), 0);
    EXPECT_EQ(listOf(3).VisibleRows(), 3);
    EXPECT_EQ(listOf(8).ScrollMax(), 0);
    EXPECT_EQ(listOf(20).ScrollMax(), 12);
    EXPECT_EQ(listOf(20).VisibleRows(), 8);
    EXPECT_EQ(listOf(0).VisibleRows(), 0);
}

// Here the selection follows the top row, the reverse of a key move. Top row 2 shows entries 2 to
// 9, so a selection of 12 is pulled to 9; top row 4 shows 4 to 11, and 9 stays.
TEST(CompletionList, ScrollingPullsTheSelectionIntoView)
{
    syn::CompletionList list = listOf(20, 0);
    list.SetTopRow(5);
    EXPECT_EQ(list.TopRow(), 5);
    EXPECT_EQ(list.Selection(), 5); // was above: the top row's entry
    list.SetTopRow(12);
    EXPECT_EQ(list.Selection(), 12);
    list.SetTopRow(2);
    EXPECT_EQ(list.TopRow(), 2);
    EXPECT_EQ(list.Selection(), 9); // was below: the last visible row's entry
    list.SetTopRow(4);
    EXPECT_EQ(list.Selection(), 9); // already in view
}

// The row is (y - 1) / 13 added to the top row: 13 gives row 0, 14 row 1, and 104 row 7. A press
// at y 0 still counts as the first row.
TEST(CompletionList, MousePressSelectsTheRowUnderTheCursor)
{
    struct PressCase
    {
        int count;
        int top;
        int y;
        int expectedSelection;
    };
    // Row height 13; the list area starts one pixel below the window's top edge.
    const std::vector<PressCase> cases = {
        {20, 0, 1, 0}, {20, 0, 13, 0},  {20, 0, 14, 1},
        {20, 0, 0, 0}, {20, 0, 104, 7}, {20, 5, 27, 7}, // top row 5 + row 2
        {3, 0, 39, 2},                                  // the last entry's bottom pixel row
        {3, 0, 40, 1}, // below the last entry: nothing changes (selection stays 1)
    };
    for (const PressCase& c : cases) {
        // Starting from entry 1 makes both results visible: a press on the first row must move the
        // selection to 0, and one below the last entry must leave it at 1.
        syn::CompletionList list = listOf(c.count, 1);
        list.SetTopRow(c.top);
        if (c.top > 0)
            list.Select(c.top);
        list.PressAt(c.y, 13);
        EXPECT_EQ(list.Selection(), c.expectedSelection) << "y " << c.y << " top " << c.top;
    }
}

// A notch is a delta of 120, positive for up. The accumulator turns deltas into whole notches and
// keeps the rest: -200 gives one notch down and leaves -80, and -40 more completes the second.
TEST(CompletionList, WheelStepsAndCarriedRemainder)
{
    struct WheelCase
    {
        const char* what;
        int count;
        int selection;
        int linesPerNotch;
        bool ctrl;
        std::vector<int> deltas;
        int expectedSelection;
        int expectedRest;
    };
    // Upward steps stop at the first entry, but a step down past the last is dropped: 17 + 3 is
    // 20, so the selection stays at 17. Ctrl, or -1 lines per notch, means a page of 8. With zero
    // lines the notch is used up without a move.
    const std::vector<WheelCase> cases = {
        {"3 lines, one notch up from the second", 20, 1, 3, false, {120}, 0, 0},
        {"3 lines, one notch down", 20, 1, 3, false, {-120}, 4, 0},
        {"two below the selection: down changes nothing", 20, 17, 3, false, {-120}, 17, 0},
        {"halves add up to a notch", 20, 10, 3, false, {60, 60}, 7, 0},
        {"a half carries over", 20, 10, 3, false, {60}, 10, 60},
        {"two notches in one message", 20, 10, 1, false, {240}, 8, 0},
        {"remainder of a big delta", 20, 10, 1, false, {-200, -40}, 12, 0},
        {"lines per notch capped at 8", 20, 0, 100, false, {-120}, 8, 0},
        {"ctrl turns a page", 20, 0, 1, true, {-120}, 8, 0},
        {"page scrolling turns a page", 20, 9, -1, false, {120}, 1, 0},
        {"zero lines per notch", 20, 9, 0, false, {120}, 9, 0},
    };
    for (const WheelCase& c : cases) {
        syn::CompletionList list = listOf(c.count, c.selection);
        // One accumulator serves all deltas of a case, as the remainder must survive from one
        // message to the next; a new one per case keeps rests from leaking into the following row.
        syn::WheelAccumulator wheel;
        for (const int delta : c.deltas)
            list.Wheel(wheel.Add(delta), syn::WheelStep(c.linesPerNotch, c.ctrl));
        EXPECT_EQ(list.Selection(), c.expectedSelection) << c.what;
        EXPECT_EQ(wheel.Rest(), c.expectedRest) << c.what;
    }
}

} // namespace
