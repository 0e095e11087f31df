// Typing, line breaks with auto-indent, the deletes, trailing-blank trimming, smart tab delete,
// Tab and Shift+Tab against the lines above, and block indent and unindent.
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

void runCases(const std::vector<Case>& cases, TSynEditorOptions options = kDefaultEditorOptions)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "  " + c.keys);
        TSynEdit editor;
        editor.SetOptions(options);
        Load(editor, c.start);
        Press(editor, c.keys);
        EXPECT_EQ(Render(editor), Canonical(c.expected));
    }
}

TEST(Typing, InsertsOverwritesAndPads)
{
    runCases({
        {"a|c", "b", "ab|c"},
        {"^ab|c", "x", "x|c"},         // replaces the selection
        {"a|bc", "{Ins}XYZ", "aXYZ|"}, // overwrite, then appends at the end
        {"ab~~|", "x", "ab  x|"},      // beyond the end the gap fills with blanks
        {"|", "\xE9\x80\xFF", "\xE9\x80\xFF|"},
        {"a|b", "\x01\x1F\x7F", "a|b"}, // control characters and DEL are not typed
        {"ab|", " ", "ab~|"},           // a trailing blank is not stored
        {"ab|", " c", "ab c|"},
    });
}

TEST(Typing, KeepsTrailingBlanksWithoutTrimming)
{
    runCases({{"ab|", "  ", "ab  |"}, {"ab |c", "{Del}", "ab |"}},
             kDefaultEditorOptions & ~eoTrimTrailingSpaces);
}

TEST(LineBreak, IndentsLikeTheCurrentLine)
{
    runCases({
        {"    foo|", "{Enter}", "    foo\n~~~~|"}, // the blanks go: the caret stays at 5
        {"    foo|", "{Enter}x", "    foo\n    x|"},
        {"    foo| bar", "{Enter}", "    foo\n    | bar"},
        {"  x\n|", "{Enter}", "  x\n\n~~|"}, // an empty line: the indentation above
        {"  x\n\n|", "{Enter}", "  x\n\n\n~~|"},
        {"x\n|    foo", "{Enter}", "x\n\n|    foo"}, // at column 1 the line moves down whole
        {"  |  foo", "{Enter}", "\n  |  foo"},
        {"\t x|", "{Enter}y", "\t x\n  y|"}, // blanks and tabs count, spaces go in
        {"a^bc|d", "{Enter}", "a\n|d"},      // replaces the selection
        {"ab|cd", "{Shift+Enter}", "ab\n|cd"},
        {"ab|cd", "{Ctrl+M}", "ab\n|cd"},
        {"ab|cd", "{Ctrl+N}", "ab|\ncd"}, // insert line: the caret stays
    });
    runCases({{"    foo|", "{Enter}", "    foo\n    |"}},
             kDefaultEditorOptions & ~eoTrimTrailingSpaces);
    runCases({{"    foo|", "{Enter}", "    foo\n|"}}, kDefaultEditorOptions & ~eoAutoIndent);
}

TEST(Delete, ByCharacterWordAndLine)
{
    runCases({
        {"ab|c", "{BkSp}", "a|c"},
        {"ab|c", "{Shift+BkSp}", "a|c"},
        {"ab\n|cd", "{BkSp}", "ab|cd"}, // column 1 joins the line above
        {"|ab", "{BkSp}", "|ab"},
        {"a^bc|d", "{BkSp}", "a|d"},
        {"ab~~|", "{BkSp}", "ab~|"}, // beyond the end only the caret moves
        {"a|bc", "{Del}", "a|c"},
        {"ab|\ncd", "{Del}", "ab|cd"},   // the end joins the next line
        {"ab~|\ncd", "{Del}", "ab |cd"}, // beyond the end, at the caret
        {"ab|", "{Del}", "ab|"},
        {"a^bc|d", "{Del}", "a|d"},
        {"ab c|", "{BkSp}", "ab~|"}, // what is left is stored trimmed
        {"a|bc  def", "{Ctrl+T}", "a|def"},
        {"abc|\n  def", "{Ctrl+T}", "abc|def"},
        {"abc def|", "{Ctrl+BkSp}", "abc~|"},
        {"abc  |def", "{Ctrl+BkSp}", "|def"},
        {"ab\n|cd", "{Ctrl+BkSp}", "|cd"}, // back to the previous line's last word
        {"a\nb|b\nc", "{Ctrl+Y}", "a\n|c"},
        {"a\nb|b", "{Ctrl+Y}", "|a"},
        {"ab|c", "{Ctrl+Y}", "|"}, // the only line is emptied
        {"ab|cd", "{Shift+Ctrl+Y}", "ab|"},
        {"ab~~|", "{Shift+Ctrl+Y}", "ab~~|"},
    });
}

TEST(Delete, SmartTabDeleteGoesBackToAnIndentationAbove)
{
    runCases({
        {"if\n    a\n        |b", "{BkSp}", "if\n    a\n    |b"},
        {"if\n    a\n    |b", "{BkSp}", "if\n    a\n|b"},
        {"x\n  y\n\n    |z", "{BkSp}", "x\n  y\n\n|z"}, // an empty line is indented 0
        {"    a\n~~~~~~~~|", "{BkSp}", "    a\n~~~~|"}, // blanks beyond the end count
        {"      |b", "{BkSp}", "|b"},                   // nothing above: column 1
        {"  a|b", "{BkSp}", "  |b"},                    // not in the leading blanks
        // Indentation counts characters, a tab one like a blank.
        {"\t\tx\n\t\t|y", "{BkSp}", "\t\tx\n|y"},
        {"\t\tx\n        |y", "{BkSp}", "\t\tx\n  |y"},
        // Beyond the end of a line of blanks (an empty one too) the columns up to the caret are
        // blanks a typed character would fill: smart tab delete, on the last line and the first.
        // Beyond the end of a line with text the character before the caret is one of the gap's
        // columns: only the caret moves, one column.
        {"\tx\n~~~~|", "{BkSp}", "\tx\n~|"},
        {"~~~|\nx", "{BkSp}", "|\nx"},
        {"    a\n\tb~~~|", "{BkSp}", "    a\n\tb~~|"},
    });
    runCases({{"if\n    a\n        |b", "{BkSp}", "if\n    a\n       |b"}},
             kDefaultEditorOptions & ~eoSmartTabDelete);
}

TEST(Tab, AlignsWithTheWordsAboveAndInsertsSpaces)
{
    runCases({
        {"|x", "{Tab}", "    |x"}, // the first line: to the next tab stop
        {"ab|x", "{Tab}", "ab  |x"},
        {"|", "{Tab}", "~~~~|"},
        {"ab cd\n|x", "{Tab}", "ab cd\n   |x"}, // under the second word of the line above
        {"ab cd\n   |x", "{Tab}", "ab cd\n     |x"},
        {"abcdef\nxy\nab|z", "{Tab}", "abcdef\nxy\nab    |z"}, // the nearest line long enough
        {"ab\n~~~~|", "{Tab}", "ab\n~~~~~~~~|"},
        {"^ab|c", "{Tab}", "  |c"}, // replaces the selection
        // Columns count characters, a tab one wherever it stands: the caret's column, the
        // lengths of the lines above, the distance to their next word, and the tab stops.
        {"\tfoo bar\nx|", "{Tab}y", "\tfoo bar\nx    y|"},
        {"\t|x", "{Tab}", "\t   |x"},                         // the first line
        {"ab\tcd ef\n\tz~|", "{Tab}", "ab\tcd ef\n\tz~~~~|"}, // the last line, beyond its end
    });
    TSynEdit editor;
    Load(editor, "a\tb\n|x");
    Press(editor, "{Tab}{Tab}");
    EXPECT_EQ(std::string(editor.Lines()[1]).find('\t'), std::string::npos);
}

TEST(ShiftTab, GoesBackToTheWordsAboveOrTheTabStop)
{
    runCases({
        {"ab cd\n     |x", "{Shift+Tab}", "ab cd\n   |x"},
        {"ab cd\n   |x", "{Shift+Tab}", "ab cd\n|x"},
        {"      |x", "{Shift+Tab}", "    |x"}, // nothing above: the previous tab stop
        {"    |x", "{Shift+Tab}", "|x"},
        {"ab  |x", "{Shift+Tab}", "ab|x"}, // stops at a non-blank
        {"|x", "{Shift+Tab}", "|x"},
        // Everything between the target and the caret goes, text too, as one step.
        {"ab cd ef\nhello|", "{Shift+Tab}", "ab cd ef\nhel|"},
        {"ab cd ef\nhel  |", "{Shift+Tab}", "ab cd ef\nhel|"},
        {"ab cd\nxyz~~|", "{Shift+Tab}", "ab cd\nxyz|"}, // beyond the end only the caret moves
        // Columns count characters, a tab one wherever it stands.
        {"\t\t|x", "{Shift+Tab}", "|x"}, // the first line: back to the tab stop at column 1
        {"a\tbc d\n      |x", "{Shift+Tab}", "a\tbc d\n     |x"},
        {"\tb cd\nxyz~~|", "{Shift+Tab}", "\tb cd\nxyz|"}, // the last line, beyond its end
    });
    TSynEdit editor;
    Load(editor, "ab cd ef\nhello|");
    Press(editor, "{Shift+Tab}{Ctrl+Z}");
    EXPECT_EQ(Render(editor), "ab cd ef\nhello|");
}

TEST(BlockIndent, IndentsAndUnindentsTheSelectedLines)
{
    runCases({
        {"^ab\ncd\n|ef", "{Shift+Ctrl+I}", "    ^ab\n    cd\n|ef"}, // column 1 of the end: out
        {"a^b\nc|d", "{Shift+Ctrl+I}", "    a^b\n    c|d"},
        {"^ab\n\nc|d", "{Shift+Ctrl+I}", "    ^ab\n\n    c|d"}, // an empty line stays empty
        {"a|b", "{Shift+Ctrl+I}", "a|b"},                       // no selection: nothing
        {"^    ab\n  cd\nef|", "{Shift+Ctrl+U}", "^ab\ncd\nef|"},
        {"      a^b\n\tc|d", "{Shift+Ctrl+U}", "  a^b\n\tc|d"}, // tabs are not removed
        {"  ^  ab|", "{Shift+Ctrl+U}", "^ab|"},
    });
}

TEST(BlockIndent, IsOneUndoStepAndUnindentWithoutBlanksRecordsNothing)
{
    TSynEdit editor;
    Load(editor, "^ab\ncd\nef|");
    Press(editor, "{Shift+Ctrl+I}");
    EXPECT_EQ(Render(editor), Canonical("    ^ab\n    cd\n    ef|"));
    Press(editor, "{Ctrl+Z}");
    EXPECT_EQ(Render(editor), Canonical("^ab\ncd\nef|"));
    EXPECT_FALSE(editor.CanUndo());

    TSynEdit plain;
    Load(plain, "^ab\ncd|");
    Press(plain, "{Shift+Ctrl+U}");
    EXPECT_FALSE(plain.CanUndo());
}

TEST(ReadOnly, RefusesEveryChange)
{
    TSynEdit editor;
    Load(editor, "a^b\nc|d");
    editor.SetReadOnly(true);
    Press(editor, "x{Enter}{BkSp}{Del}{Tab}{Shift+Tab}{Ctrl+Y}{Ctrl+T}{Shift+Ctrl+I}");
    editor.SetSelText("zz");
    EXPECT_EQ(Render(editor), Canonical("a^b\nc|d"));
    EXPECT_FALSE(editor.CanUndo());
}

TEST(Editing, StartsFromAnEmptyList)
{
    TSynEdit editor;
    ASSERT_EQ(editor.Lines().Count(), 0);
    Press(editor, "ab{Enter}c");
    EXPECT_EQ(Render(editor), "ab\nc|");
    Press(editor, "{Ctrl+Z}{Ctrl+Z}{Ctrl+Z}");
    EXPECT_EQ(editor.Lines().Count(), 0);
    EXPECT_EQ(Render(editor), "|");
}

} // namespace
} // namespace syn::test

namespace syn::test {
namespace {

TEST(ReplaceSpans, ReplacesEverySpanAsOneUndoStep)
{
    TSynEdit editor;
    Load(editor, "set a = a + ab\ncall f(a|)\nab a");
    const std::vector<std::pair<TBufferCoord, TBufferCoord>> spans = {
        {{5, 1}, {6, 1}}, {{9, 1}, {10, 1}}, {{8, 2}, {9, 2}}, {{4, 3}, {5, 3}}};
    editor.ReplaceSpans(spans, "count");
    EXPECT_EQ(Render(editor), "set count = count + ab\ncall f(count|)\nab count");
    editor.Undo();
    EXPECT_EQ(editor.Lines().Text(), "set a = a + ab\r\ncall f(a)\r\nab a\r\n");
    EXPECT_FALSE(editor.CanUndo());
}

} // namespace
} // namespace syn::test
