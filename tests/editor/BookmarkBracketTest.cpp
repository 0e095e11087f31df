// Bookmarks 0 to 9 from the keyboard, and matching brackets with comments and strings skipped
// by the JASS highlighter's role attributes.
#include "EditorScript.h"

#include "SynHighlighterJASS.h"

#include <gtest/gtest.h>

namespace syn::test {
namespace {

std::string numberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST(Bookmarks, SetMoveClearAndGoTo)
{
    TSynEdit editor;
    Load(editor, "aaa\nbb|b\nccc\nddd");
    Press(editor, "{Shift+Ctrl+1}");
    TBufferCoord pos;
    ASSERT_TRUE(editor.GetBookMark(1, pos));
    EXPECT_EQ(pos, (TBufferCoord{3, 2}));
    EXPECT_EQ(editor.BookMarkOnLine(2), 1);

    Press(editor, "{Ctrl+End}{Shift+Left}{Ctrl+1}"); // the caret goes back, the selection goes
    EXPECT_EQ(Render(editor), "aaa\nbb|b\nccc\nddd");

    Press(editor, "{Shift+Ctrl+1}"); // again on its line: removed
    EXPECT_FALSE(editor.GetBookMark(1, pos));
    Press(editor, "{Ctrl+End}{Ctrl+1}"); // nothing happens
    EXPECT_EQ(Render(editor), "aaa\nbbb\nccc\nddd|");

    Press(editor, "{Up}{Shift+Ctrl+2}{Up}{Shift+Ctrl+2}"); // set elsewhere: it moves
    EXPECT_EQ(editor.BookMarkOnLine(3), -1);
    EXPECT_EQ(editor.BookMarkOnLine(2), 2);

    Press(editor, "{Shift+Ctrl+3}"); // a line holds one bookmark
    EXPECT_EQ(editor.BookMarkOnLine(2), 3);
    EXPECT_FALSE(editor.GetBookMark(2, pos));
}

TEST(Bookmarks, FollowTheirLinesAndScrollToTheMiddle)
{
    TSynEdit editor;
    editor.SetText(numberedLines(100));
    editor.SetLinesInWindow(10);
    editor.SetCaretXY({2, 50});
    Press(editor, "{Shift+Ctrl+5}{Ctrl+Home}");
    EXPECT_EQ(editor.TopLine(), 1);
    Press(editor, "{Enter}"); // a line inserted above moves the bookmark down
    EXPECT_EQ(editor.BookMarkOnLine(51), 5);
    Press(editor, "{Ctrl+5}");
    EXPECT_EQ(editor.CaretXY(), (TBufferCoord{2, 51}));
    EXPECT_EQ(editor.TopLine(), 46);
    Press(editor, "{Ctrl+Y}"); // its line deleted: the bookmark goes with it
    TBufferCoord pos;
    EXPECT_FALSE(editor.GetBookMark(5, pos));
    editor.SetBookMark(7, {1, 3});
    editor.SetText("new");
    EXPECT_FALSE(editor.GetBookMark(7, pos));
}

struct BracketCase
{
    const char* start;
    const char* expected;
};

TEST(MatchBracket, SkipsBracketsInCommentsAndStrings)
{
    const std::vector<BracketCase> cases = {
        {"call f|(\"(\", x)", "call f(\"(\", x|)"},
        {"call f(\"(\", x|)", "call f|(\"(\", x)"},
        {"call f|(\")\", x)", "call f(\")\", x|)"},
        {"set a = |(b * (c + d))", "set a = (b * (c + d)|)"},
        {"set a = (b * |(c + d))", "set a = (b * (c + d|))"},
        {"f|( // )\n)", "f( // )\n|)"},
        {"f|( ')' )", "f( ')' |)"},
        {"|{\n  [x]\n}", "{\n  [x]\n|}"},
        {"a [i|]\nb [j]", "a |[i]\nb [j]"},
        {"f|(x", "f|(x"},               // no partner: nothing
        {"f|x)", "f|x)"},               // not a bracket: nothing
        {"\"a|(b)\" )", "\"a|(b)\" )"}, // a bracket in a string has no partner
        {"f(x)|", "f(x)|"},             // beyond the end of the line
    };
    TSynJASSSyn jass;
    for (const BracketCase& c : cases) {
        SCOPED_TRACE(c.start);
        TSynEdit editor;
        editor.SetHighlighter(&jass);
        Load(editor, c.start);
        Press(editor, "{Shift+Ctrl+B}");
        EXPECT_EQ(Render(editor), Canonical(c.expected));
    }
}

TEST(MatchBracket, PairsAngleBrackets)
{
    // '>' is a mark of the test notation, so this case sets the text directly.
    TSynJASSSyn jass;
    TSynEdit editor;
    editor.SetHighlighter(&jass);
    editor.SetText("if a < (b <> c) > d");
    editor.SetCaretXY({6, 1});
    Press(editor, "{Shift+Ctrl+B}");
    EXPECT_EQ(editor.CaretXY(), (TBufferCoord{17, 1}));
    Press(editor, "{Shift+Ctrl+B}");
    EXPECT_EQ(editor.CaretXY(), (TBufferCoord{6, 1}));
}

TEST(MatchBracket, WithoutAHighlighterCountsEveryBracket)
{
    TSynEdit editor;
    Load(editor, "f|(\")\", x)");
    Press(editor, "{Shift+Ctrl+B}");
    EXPECT_EQ(Render(editor), "f(\"|)\", x)");
}

} // namespace
} // namespace syn::test
