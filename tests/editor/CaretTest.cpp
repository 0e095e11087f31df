// Caret movement, selection extension, paging and scrolling, and display columns.
#include "EditorScript.h"

#include <gtest/gtest.h>

namespace syn::test {
namespace {

struct Case
{
    const char* start;
    const char* keys;
    const char* expected;
};

void runCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "  " + c.keys);
        TSynEdit editor;
        Load(editor, c.start);
        Press(editor, c.keys);
        EXPECT_EQ(Render(editor), Canonical(c.expected));
    }
}

TEST(Caret, MovesByKey)
{
    runCases({
        {"abc\nab|c\nabc", "{Up}", "ab|c\nabc\nabc"},
        {"abc\nab|c\nabc", "{Down}", "abc\nabc\nab|c"},
        {"abcdef|\nab", "{Down}", "abcdef\nab~~~~|"},   // the column is kept beyond the end
        {"\tx|\nabcdefgh", "{Down}", "\tx\nabcde|fgh"}, // across a tab, by display column
        {"a|b", "{Up}", "a|b"},                         // the first line stays
        {"ab\n|cd", "{Left}", "ab\n|cd"},               // column 1 stays on its line
        {"|ab", "{Left}", "|ab"},
        {"ab|", "{Right}{Right}", "ab~~|"}, // beyond the end of the line
        {"  ab|c", "{Home}", "|  abc"},
        {"  a|bc", "{End}", "  abc|"},
        {"ab\ncd\ne|f", "{Ctrl+Home}", "|ab\ncd\nef"},
        {"a|b\ncd\nef", "{Ctrl+End}", "ab\ncd\nef|"},
        {"|abc123 def", "{Ctrl+Right}", "abc123 |def"}, // digits separate words
        {"a|bc, def", "{Ctrl+Right}", "abc, |def"},
        {"abc|\n  def", "{Ctrl+Right}", "abc\n  |def"}, // to the first word of the next line
        {"abc|\n  ;;", "{Ctrl+Right}", "abc\n|  ;;"},   // or to its column 1
        {"abc def|", "{Ctrl+Right}", "abc def|"},       // the end of the text
        {"my_var x|", "{Ctrl+Left}{Ctrl+Left}", "|my_var x"},
        {"abc  |def", "{Ctrl+Left}", "|abc  def"},
        {"abc def\n|x", "{Ctrl+Left}", "abc |def\nx"},
        {"ab~~~|", "{Ctrl+Left}", "|ab"},
    });
}

TEST(Caret, ExtendsTheSelection)
{
    runCases({
        {"|abc", "{Shift+Right}{Shift+Right}", "^ab|c"},
        {"abc|", "{Shift+Left}", "ab|c^"},
        {"ab|c\nabc", "{Shift+Down}", "ab^c\nab|c"},
        {"abc\nab|c", "{Shift+Up}", "ab|c\nab^c"},
        {"abc def|", "{Shift+Ctrl+Left}", "abc |def^"},
        {"|abc def", "{Shift+Ctrl+Right}", "^abc |def"},
        {"ab|c", "{Shift+Home}", "|ab^c"},
        {"a|bc", "{Shift+End}", "a^bc|"},
        {"ab\nc|d", "{Shift+Ctrl+Home}", "|ab\nc^d"},
        {"a|b\ncd", "{Shift+Ctrl+End}", "a^b\ncd|"},
        {"^ab|c", "{Right}", "abc|"}, // a plain move drops the selection
        {"ab\n|cd", "{Ctrl+A}", "^ab\ncd|"},
    });
}

TEST(Caret, InsKeyTogglesInsertAndOverwrite)
{
    TSynEdit editor;
    Load(editor, "a|bc");
    EXPECT_TRUE(editor.InsertMode());
    Press(editor, "{Ins}X");
    EXPECT_FALSE(editor.InsertMode());
    EXPECT_EQ(Render(editor), "aX|c");
    Press(editor, "{Ins}Y");
    EXPECT_TRUE(editor.InsertMode());
    EXPECT_EQ(Render(editor), "aXY|c");
}

std::string numberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

struct PageCase
{
    int top;
    int caretLine;
    const char* keys;
    int expectedTop;
    int expectedCaretLine;
};

TEST(Caret, PagesAndScrollsTheView)
{
    const std::vector<PageCase> cases = {
        {1, 3, "{PgDn}", 11, 13},
        {11, 13, "{PgUp}", 1, 3},
        {91, 97, "{PgDn}", 91, 100}, // the view stops at the last whole page
        {1, 3, "{PgUp}", 1, 1},
        {21, 22, "{Ctrl+PgDn}", 21, 30}, // the last visible line
        {21, 28, "{Ctrl+PgUp}", 21, 21}, // the first visible line
        {21, 21, "{Ctrl+Down}", 22, 22}, // the caret moves only to stay visible
        {21, 25, "{Ctrl+Down}", 22, 25},
        {21, 30, "{Ctrl+Up}", 20, 29},
        {21, 25, "{Ctrl+Up}", 20, 25},
        {1, 10, "{Down}", 2, 11}, // moving the caret out of view scrolls
        {5, 5, "{Up}", 4, 4},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.keys);
        TSynEdit editor;
        editor.SetText(numberedLines(100));
        editor.SetLinesInWindow(10);
        editor.SetTopLine(c.top);
        editor.SetCaretXY({3, c.caretLine});
        ASSERT_EQ(editor.TopLine(), c.top);
        Press(editor, c.keys);
        EXPECT_EQ(editor.TopLine(), c.expectedTop);
        EXPECT_EQ(editor.CaretY(), c.expectedCaretLine);
        EXPECT_EQ(editor.CaretX(), 3);
    }
}

TEST(Caret, PageDownExtendsTheSelection)
{
    TSynEdit editor;
    editor.SetText(numberedLines(50));
    editor.SetLinesInWindow(10);
    editor.SetCaretXY({2, 1});
    Press(editor, "{Shift+PgDn}");
    EXPECT_EQ(editor.SelAnchor(), (TBufferCoord{2, 1}));
    EXPECT_EQ(editor.SelMovingEnd(), (TBufferCoord{2, 11}));
    Press(editor, "{Shift+Ctrl+PgUp}");
    EXPECT_EQ(editor.SelMovingEnd(), (TBufferCoord{2, 11}));
    EXPECT_EQ(editor.CaretXY(), (TBufferCoord{2, 11})); // already the first visible line
}

TEST(Caret, StaysWithinMaxLeftCharBeyondTheEnd)
{
    TSynEdit editor;
    Load(editor, "ab|");
    editor.SetCaretXY({5000, 1});
    EXPECT_EQ(editor.CaretX(), 1024);
    Press(editor, "{Right}");
    EXPECT_EQ(editor.CaretX(), 1024);

    // Within a longer line the caret reaches every character.
    editor.SetText(std::string(2000, 'x'));
    Press(editor, "{End}");
    EXPECT_EQ(editor.CaretX(), 2001);

    TSynEdit strict;
    strict.SetOptions(kDefaultEditorOptions & ~eoScrollPastEol);
    Load(strict, "ab|\ncd");
    Press(strict, "{Right}");
    EXPECT_EQ(Render(strict), "ab\n|cd");
}

// Beyond the end of a line the caret stops at the 1024th character, whatever cells the tabs and
// wide characters before it cover; at the end of a longer line it stands just after its end.
TEST(Caret, MaxLeftCharCountsCharacters)
{
    struct LimitCase
    {
        const char* name;
        TTextEncoding encoding;
        std::string text;
        TBufferCoord asked;
        int expectedX; // a byte column
    };
    const std::string six = "a\nb\nc\nd\ne\n\t\t\t\tword ";
    const LimitCase cases[] = {
        {"four tabs and a word, the last line", TTextEncoding::Windows1252, six, {1075, 6}, 1024},
        {"one tab, the first line", TTextEncoding::Windows1252, "\t\nx", {5000, 1}, 1024},
        {"no tab", TTextEncoding::Windows1252, "ab", {5000, 1}, 1024},
        {"a wide character, three bytes", TTextEncoding::Utf8, "\xE4\xB8\x96", {5000, 1}, 1026},
        {"a longer line of tabs",
         TTextEncoding::Windows1252,
         std::string(1500, '\t'),
         {5000, 1},
         1501},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSynEdit editor;
        editor.SetEncoding(c.encoding);
        editor.SetText(c.text);
        editor.SetCaretXY(c.asked);
        EXPECT_EQ(editor.CaretX(), c.expectedX);
        Press(editor, "{Right}");
        EXPECT_EQ(editor.CaretX(), c.expectedX);
    }

    // Up and Down between two such lines keep the caret at the limit; typing there makes the
    // line 1024 characters long, with the caret just after its end.
    TSynEdit editor;
    editor.SetText("\t\t\t\tword\n\t\t\t\tword\n");
    editor.SetCaretXY({1024, 2});
    Press(editor, "{Up}");
    EXPECT_EQ(editor.CaretXY(), (TBufferCoord{1024, 1}));
    Press(editor, "{Down}x");
    EXPECT_EQ(editor.Lines()[1].size(), 1024u);
    EXPECT_EQ(editor.CaretXY(), (TBufferCoord{1025, 2}));
}

TEST(Caret, FollowsTheCaretHorizontally)
{
    TSynEdit editor;
    editor.SetCharsInWindow(20);
    editor.SetText(std::string(100, 'x'));
    editor.SetCaretXY({50, 1});
    EXPECT_EQ(editor.LeftChar(), 31);
    Press(editor, "{Home}");
    EXPECT_EQ(editor.LeftChar(), 1);
}

TEST(DisplayColumns, ExpandTabsToTheNextMultipleOfFour)
{
    TSynEdit editor;
    editor.SetText("\tab\nab\tc\nabcd\te");
    EXPECT_EQ(editor.CharToDisplayColumn(1, 2), 5); // a tab at column 1 is 4 wide
    EXPECT_EQ(editor.CharToDisplayColumn(2, 4), 5); // one at column 3 is 2 wide
    EXPECT_EQ(editor.CharToDisplayColumn(3, 6), 9); // one at column 5 is 4 wide
    EXPECT_EQ(editor.CharToDisplayColumn(2, 7), 8); // beyond the end a column is a column
    EXPECT_EQ(editor.DisplayColumnToChar(1, 1), 1);
    EXPECT_EQ(editor.DisplayColumnToChar(1, 3), 1); // inside the tab: the tab
    EXPECT_EQ(editor.DisplayColumnToChar(1, 5), 2);
    EXPECT_EQ(editor.DisplayColumnToChar(2, 5), 4);
    EXPECT_EQ(editor.DisplayColumnToChar(2, 8), 7);
    for (int col = 1; col <= 8; ++col)
        EXPECT_EQ(editor.DisplayColumnToChar(3, editor.CharToDisplayColumn(3, col)), col);
}

TEST(Settings, HaveTheStoredValues)
{
    TSynEdit editor;
    EXPECT_EQ(editor.Options(), kDefaultEditorOptions);
    EXPECT_EQ(editor.TabWidth(), 4);
    EXPECT_EQ(editor.RightEdge(), 80);
    EXPECT_EQ(editor.MaxLeftChar(), 1024);
    EXPECT_EQ(editor.Lines().MaxUndo(), 1024);
    EXPECT_TRUE(editor.InsertMode());
    EXPECT_FALSE(editor.ReadOnly());
    EXPECT_EQ(editor.SelectionMode(), smNormal);
    EXPECT_EQ(editor.Keystrokes().Count(), 82);
}

} // namespace
} // namespace syn::test
