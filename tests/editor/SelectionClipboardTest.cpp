// The three selection modes, their text, and Cut, Copy and Paste through a fake clipboard in
// both formats, failing clipboards included; drag and drop and word selection.
#include "EditorScript.h"

#include "SynEditError.h"
#include "SynHighlighterJASS.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace syn::test {
namespace {

struct ClipboardEditor : ::testing::Test
{
    ClipboardEditor() { editor.SetClipboard(&clipboard); }
    FakeClipboard clipboard;
    TSynEdit editor;
};

TEST_F(ClipboardEditor, CopyWritesPlainTextAndTheBlockFormat)
{
    Load(editor, "a^bc\nd|e");
    Press(editor, "{Ctrl+C}");
    EXPECT_EQ(clipboard.plain, "bc\r\nd\0"s);
    EXPECT_EQ(clipboard.block, "\0bc\r\nd\0"s);
    EXPECT_EQ(Render(editor), Canonical("a^bc\nd|e")); // the text and selection stay
    Press(editor, "{Ctrl+Ins}");
    EXPECT_EQ(clipboard.writes, 2);
}

TEST_F(ClipboardEditor, CopyAndCutWithoutASelectionChangeNothing)
{
    Load(editor, "ab|c");
    clipboard.plain = "old\0"s;
    Press(editor, "{Ctrl+C}{Ctrl+X}{Shift+Del}");
    EXPECT_EQ(clipboard.writes, 0);
    EXPECT_EQ(clipboard.plain, "old\0"s);
    EXPECT_EQ(Render(editor), "ab|c");
    EXPECT_FALSE(editor.CanUndo());
}

TEST_F(ClipboardEditor, CutDeletesAsOneStep)
{
    Load(editor, "a^bc\nd|e");
    Press(editor, "{Shift+Del}");
    EXPECT_EQ(clipboard.plain, "bc\r\nd\0"s);
    EXPECT_EQ(Render(editor), "a|e");
    Press(editor, "{Ctrl+Z}");
    EXPECT_EQ(Render(editor), Canonical("a^bc\nd|e"));
}

TEST_F(ClipboardEditor, AFailedCopyOrCutReportsAndDeletesNothing)
{
    Load(editor, "a^bc|d");
    clipboard.failWrite = true;
    for (const char* keys : {"{Ctrl+C}", "{Ctrl+X}"}) {
        SCOPED_TRACE(keys);
        try {
            Press(editor, keys);
            FAIL() << "no error";
        } catch (const ESynError& e) {
            EXPECT_STREQ(e.what(), "Clipboard copy operation failed");
        }
        EXPECT_EQ(Render(editor), Canonical("a^bc|d"));
    }
    EXPECT_FALSE(editor.CanUndo());
}

TEST_F(ClipboardEditor, PastePrefersTheBlockFormatAndReplacesTheSelection)
{
    Load(editor, "x^yz|w");
    clipboard.plain = "plain\0"s;
    clipboard.block = "\0bl\r\nock\0"s;
    Press(editor, "{Ctrl+V}");
    EXPECT_EQ(Render(editor), "xbl\nock|w");
    Press(editor, "{Ctrl+Z}");
    EXPECT_EQ(Render(editor), Canonical("x^yz|w"));

    clipboard.block.reset();
    Press(editor, "{Shift+Ins}");
    EXPECT_EQ(Render(editor), "xplain|w");
}

TEST_F(ClipboardEditor, PasteHandlesBreaksAndNuls)
{
    Load(editor, "|");
    clipboard.plain = "a\rb\nc\r\nd\0tail"s; // plain text ends at its NUL
    Press(editor, "{Ctrl+V}");
    EXPECT_EQ(Render(editor), "a\nb\nc\nd|");

    Load(editor, "|");
    clipboard.block = "\0x\0y\0"s; // the block format keeps a NUL inside the text
    Press(editor, "{Ctrl+V}");
    EXPECT_EQ(editor.Lines()[0], "x\0y"s);
}

TEST_F(ClipboardEditor, PasteFailsOrFindsNothing)
{
    Load(editor, "a|b");
    clipboard.failRead = true;
    try {
        Press(editor, "{Ctrl+V}");
        FAIL() << "no error";
    } catch (const ESynError& e) {
        EXPECT_STREQ(e.what(), "Clipboard paste operation failed.");
    }
    clipboard.failRead = false;
    Press(editor, "{Ctrl+V}"); // neither format: nothing
    EXPECT_EQ(Render(editor), "a|b");
    EXPECT_FALSE(editor.CanUndo());
}

TEST_F(ClipboardEditor, LineSelectionCopiesAndPastesWholeLines)
{
    Load(editor, "one\nt^wo\nth|ree\nfour");
    Press(editor, "{Shift+Ctrl+L}");
    EXPECT_EQ(editor.SelText(), "two\r\nthree\r\n");
    Press(editor, "{Ctrl+X}");
    EXPECT_EQ(clipboard.block, "\x01two\r\nthree\r\n\0"s);
    EXPECT_EQ(Render(editor), "one\n|four");
    Press(editor, "{Shift+Ctrl+N}{Down}{End}{Ctrl+V}"); // goes in before the caret's line
    EXPECT_EQ(Render(editor), "one\ntwo\nthree\n|four");
    Press(editor, "{Ctrl+Z}");
    EXPECT_EQ(Render(editor), "one\nfour|");
}

// A line selection replaced or deleted at the start, in the middle and at the end of the text:
// what comes after goes where the lines were. After the last line no line follows them, so one
// empty line stays in their place; the line above is never touched.
TEST_F(ClipboardEditor, LineSelectionIsReplacedWhereItsLinesWere)
{
    struct Case
    {
        const char* start;
        const char* keys;
        const char* expected;
    };
    const Case cases[] = {
        {"ab\nc^d\ne|f", "x", "ab\nx|"},
        {"ab\nc^d\ne|f\ngh", "x", "ab\nx|gh"},
        {"a^b\nc|d\nef", "x", "x|ef"},
        {"ab\nc^d\ne|f", "{Enter}", "ab\n\n|"},
        {"ab\nc^d\ne|f\ngh", "{Enter}", "ab\n\n|gh"},
        {"a^b\nc|d\nef", "{Enter}", "\n|ef"},
        {"ab\nc^d\ne|f", "{Tab}", "ab\n~|"}, // one space (under "d"), trimmed
        {"ab\nc^d\ne|f\ngh", "{Tab}", "ab\n |gh"},
        {"a^b\nc|d\nef", "{Tab}", " |ef"},
        {"ab\nc^d\ne|f", "{Ctrl+X}", "ab\n|"},
        {"ab\nc^d\ne|f\ngh", "{Ctrl+X}", "ab\n|gh"},
        {"a^b\nc|d\nef", "{Ctrl+X}", "|ef"},
        {"ab\nc^d\ne|f", "{Ctrl+X}{Ctrl+V}", "ab\ncd\nef\n|"},
        {"ab\nc^d\ne|f\ngh", "{Ctrl+X}{Ctrl+V}", "ab\ncd\nef\n|gh"},
        {"a^b\nc|d\nef", "{Ctrl+X}{Ctrl+V}", "ab\ncd\n|ef"},
        {"ab\nc^d\ne|f", "{Ctrl+V}", "ab\np\nq|"}, // the clipboard holds "p", "q"
        {"ab\nc^d\ne|f\ngh", "{Ctrl+V}", "ab\np\nq|gh"},
        {"a^b\nc|d\nef", "{Ctrl+V}", "p\nq|ef"},
        {"ab\nc^d\ne|f", "{Del}", "ab\n|"},
        {"ab\nc^d\ne|f\ngh", "{Del}", "ab\n|gh"},
        {"a^b\nc|d\nef", "{BkSp}", "|ef"},
        {"a^b\nc|d", "{Del}", "|"}, // every line: one empty line stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "  " + c.keys);
        clipboard.plain = "p\r\nq\0"s;
        clipboard.block.reset();
        Load(editor, c.start);
        Press(editor, "{Shift+Ctrl+L}");
        Press(editor, c.keys);
        EXPECT_EQ(Render(editor), Canonical(c.expected));
    }

    // Dragged elsewhere, the last lines leave no empty line behind.
    Load(editor, "ab\nc^d\ne|f");
    Press(editor, "{Shift+Ctrl+L}");
    editor.MoveSelectionTo({1, 1});
    EXPECT_EQ(editor.Lines().Text(), "cd\r\nef\r\nab\r\n");
}

TEST_F(ClipboardEditor, ColumnSelectionCutsAndPastesABlock)
{
    Load(editor, "a^bcd\nefg|h\nij");
    Press(editor, "{Shift+Ctrl+C}");
    EXPECT_EQ(editor.SelText(), "bc\r\nfg");
    Press(editor, "{Ctrl+X}");
    EXPECT_EQ(clipboard.block, "\x02"
                               "bc\r\nfg\0"s);
    EXPECT_EQ(Render(editor), "a|d\neh\nij");
    Press(editor, "{Down}{Ctrl+V}"); // a column block pastes as a block, past the last line too
    EXPECT_EQ(Render(editor), "ad\nebch\nifg|j");
    Press(editor, "{Ctrl+Z}");
    EXPECT_EQ(Render(editor), "ad\ne|h\nij");

    Load(editor, "ab\nc|");
    clipboard.block = "\x02"
                      "X\r\nY\r\nZ\0"s;
    Press(editor, "{Ctrl+V}");
    EXPECT_EQ(Render(editor), "ab\ncX\n Y\n Z|");
}

TEST_F(ClipboardEditor, ColumnSelectionFollowsDisplayColumns)
{
    Press(editor, "{Shift+Ctrl+C}");
    Load(editor, "^\tab\n1234|56");
    EXPECT_EQ(editor.SelText(), "\t\r\n1234");
    Load(editor, "\t^ab\n1234|56");
    EXPECT_FALSE(editor.SelAvail()); // both ends at display column 5: a block of no width
    Press(editor, "{Shift+Right}");  // it widens from its anchor
    EXPECT_EQ(editor.SelText(), "a\r\n5");
}

// A column block keeps its anchor while both ends share a column (it has no width yet and
// selects nothing), whether it grows by keys or by a mouse drag.
TEST(ColumnSelection, KeepsItsAnchorWhileItHasNoWidth)
{
    struct Case
    {
        const char* start;
        const char* keys;
        const char* expected;
        const char* selected;
    };
    const Case cases[] = {
        {"ab|cdef\nabcdef\nabcdef", "{Shift+Down}{Shift+Down}{Shift+Right}{Shift+Right}",
         "ab^cdef\nabcdef\nabcd|ef", "cd\r\ncd\r\ncd"},
        {"abcdef\nabcdef\nab|cdef", "{Shift+Up}{Shift+Up}{Shift+Left}", "a|bcdef\nabcdef\nab^cdef",
         "b\r\nb\r\nb"},
        // Across tabs, by display column: cell 5 is after a tab, then the 5.
        {"\t|ab\n1234567\n\tab", "{Shift+Down}{Shift+Down}{Shift+Right}", "\t^ab\n1234567\n\ta|b",
         "a\r\n5\r\na"},
        // Beyond the ends of the first and the last line.
        {"ab~~|\nabcdefg\nab", "{Shift+Down}{Shift+Down}{Shift+Left}", "ab~~^\nabcdefg\nab~|",
         "\r\nd\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "  " + c.keys);
        TSynEdit editor;
        Load(editor, c.start);
        Press(editor, "{Shift+Ctrl+C}");
        Press(editor, c.keys);
        EXPECT_EQ(Render(editor), Canonical(c.expected));
        EXPECT_EQ(editor.SelText(), c.selected);
    }

    // A drag that goes straight down first, as the view reports it.
    TSynEdit editor;
    editor.SetText("abcdef\nabcdef\nabcdef\n");
    editor.SetSelectionMode(smColumn);
    editor.MoveCaretAndSelection(editor.CaretXY(), {3, 1}, false); // the press
    for (const TBufferCoord to : {TBufferCoord{3, 2}, TBufferCoord{3, 3}, TBufferCoord{5, 3}})
        editor.MoveCaretAndSelection(editor.CaretXY(), to, true);
    EXPECT_EQ(editor.SelAnchor(), (TBufferCoord{3, 1}));
    EXPECT_EQ(editor.SelText(), "cd\r\ncd\r\ncd");
}

TEST(Selection, SelectsWordsByIdentifierCharacters)
{
    TSynJASSSyn jass;
    TSynEdit editor;
    editor.SetHighlighter(&jass);
    Load(editor, "call my_var2x(1)|");
    editor.SelectWordAt({7, 1});
    EXPECT_EQ(editor.SelText(), "my_var");
    editor.SelectWordAt({6, 1}); // the start of a word
    EXPECT_EQ(editor.SelText(), "my_var");
    editor.SelectWordAt({14, 1}); // just after a word
    EXPECT_EQ(editor.SelText(), "x");
    editor.SelectWordAt({15, 1});
    EXPECT_FALSE(editor.SelAvail());
}

TEST(Selection, DragAndDropMovesTheTextAsOneStep)
{
    TSynEdit editor;
    Load(editor, "^ab|cd ef");
    editor.MoveSelectionTo({6, 1});
    EXPECT_EQ(Render(editor), "cd ^ab|ef");
    editor.MoveSelectionTo({5, 1}); // inside the selection: nothing
    EXPECT_EQ(Render(editor), "cd ^ab|ef");
    editor.Undo();
    EXPECT_EQ(Render(editor), Canonical("^ab|cd ef"));

    Load(editor, "x\n^ab\nc|d\ny");
    editor.MoveSelectionTo({1, 1});
    EXPECT_EQ(Render(editor), "^ab\nc|x\nd\ny");
}

TEST(Selection, SetSelTextReplacesAndLeavesTheCaretAfter)
{
    TSynEdit editor;
    Load(editor, "call Fo^o|(x)");
    editor.SetSelText("Bar\r\nBaz");
    EXPECT_EQ(Render(editor), "call FoBar\nBaz|(x)");
    editor.Undo();
    EXPECT_EQ(Render(editor), Canonical("call Fo^o|(x)"));
    EXPECT_TRUE(editor.IsPointInSelection({8, 1}));
    EXPECT_FALSE(editor.IsPointInSelection({9, 1}));
}

} // namespace
} // namespace syn::test
