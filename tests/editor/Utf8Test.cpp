// The editor in UTF-8: the caret, words, deletions and typing keep to character boundaries;
// the exact bytes after typing, pasting, Replace All and Undo in both encodings; characters the
// encoding cannot hold; and files that load and save byte for byte.
#include "EditorScript.h"

#include "SynEditSearchEngine.h"
#include "TestFiles.h"

#include "LineMap.h"

#include <gtest/gtest.h>

#include <random>

namespace syn::test {
namespace {

using namespace std::string_literals;

// Marks count bytes: "\xD0\x9F|" is the caret after П.
struct Case
{
    const char* name;
    const char* start;
    const char* keys;
    const char* expected;
};

void runUtf8Cases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSynEdit editor;
        editor.SetEncoding(TTextEncoding::Utf8);
        Load(editor, c.start);
        Press(editor, c.keys);
        EXPECT_EQ(Render(editor), Canonical(c.expected));
    }
}

TEST(Utf8Caret, MovesOverWholeCharacters)
{
    runUtf8Cases({
        {"right over two bytes", "|\xD0\x9F\xD1\x80", "{Right}", "\xD0\x9F|\xD1\x80"},
        {"left over two bytes", "\xD0\x9F|\xD1\x80", "{Left}", "|\xD0\x9F\xD1\x80"},
        {"right over a wide character",
         "a|\xE4\xB8\x96"
         "b",
         "{Right}", "a\xE4\xB8\x96|b"},
        {"right over four bytes", "|\xF0\x9F\x98\x80!", "{Right}", "\xF0\x9F\x98\x80|!"},
        {"right over the byte-order mark", "|\xEF\xBB\xBF//", "{Right}", "\xEF\xBB\xBF|//"},
        {"invalid bytes one at a time",
         "|\xE9\x80"
         "a",
         "{Right}{Right}", "\xE9\x80|a"},
        {"left from beyond the end", "\xD0\x9F~~|", "{Left}{Left}{Left}", "|\xD0\x9F"},
        {"shift+right selects a character", "|\xE4\xB8\x96\xE7\x95\x8C", "{Shift+Right}",
         "^\xE4\xB8\x96|\xE7\x95\x8C"},
        // Down keeps the cell: cell 3 is the start of the second wide character.
        {"down by cells into wide characters", "ab|c\n\xE4\xB8\x96\xE7\x95\x8C", "{Down}",
         "abc\n\xE4\xB8\x96|\xE7\x95\x8C"},
        // Cell 2 is the second half of a wide character: its start.
        {"down into half a wide character", "a|bc\n\xE4\xB8\x96\xE7\x95\x8C", "{Down}",
         "abc\n|\xE4\xB8\x96\xE7\x95\x8C"},
        {"up from after wide characters", "abcdef\n\xE4\xB8\x96\xE7\x95\x8C|", "{Up}",
         "abcd|ef\n\xE4\xB8\x96\xE7\x95\x8C"},
        // Letters beyond ASCII make words; punctuation beyond ASCII does not.
        {"word right over Cyrillic", "|\xD0\x9F\xD1\x80\xD0\xB8 \xD0\xBC\xD0\xB8\xD1\x80",
         "{Ctrl+Right}", "\xD0\x9F\xD1\x80\xD0\xB8 |\xD0\xBC\xD0\xB8\xD1\x80"},
        {"word left over Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8 \xD0\xBC\xD0\xB8\xD1\x80|",
         "{Ctrl+Left}", "\xD0\x9F\xD1\x80\xD0\xB8 |\xD0\xBC\xD0\xB8\xD1\x80"},
        {"word right stops after guillemets", "|\xC2\xAB\xD0\xB0\xC2\xBB b", "{Ctrl+Right}",
         "\xC2\xAB|\xD0\xB0\xC2\xBB b"},
        // Tab and Shift+Tab count characters: two wide ones and a blank are three, not five
        // cells.
        {"tab under wide characters", "\xE4\xB8\x96\xE7\x95\x8C x\n|y", "{Tab}",
         "\xE4\xB8\x96\xE7\x95\x8C x\n   |y"},
        {"shift+tab under wide characters", "\xE4\xB8\x96\xE7\x95\x8C x\n    |y", "{Shift+Tab}",
         "\xE4\xB8\x96\xE7\x95\x8C x\n   |y"},
    });
}

TEST(Utf8Caret, APlaceInsideACharacterMovesToItsStart)
{
    TSynEdit editor;
    editor.SetEncoding(TTextEncoding::Utf8);
    editor.SetText("x\xE4\xB8\x96y\n");
    editor.SetCaretXY({3, 1});
    EXPECT_EQ(editor.CaretXY(), (TBufferCoord{2, 1}));
    editor.MoveCaretAndSelection({1, 1}, {4, 1}, true);
    EXPECT_EQ(editor.CaretXY(), (TBufferCoord{2, 1}));
    // The status bar counts characters.
    EXPECT_EQ(editor.CharacterColumn(1, 5), 3);
    EXPECT_EQ(editor.CharacterColumn(1, 3), 2);
    EXPECT_EQ(editor.ByteColumnOfCharacter(1, 3), 5);
    EXPECT_EQ(editor.ByteColumnOfCharacter(1, 6), 8); // beyond the end a character is a byte
}

// Random commands over text of whole characters of every length: the text stays valid UTF-8
// (nothing deleted, cut, overwritten or moved half a character) and the caret and both ends of
// the selection stay on boundaries.
TEST(Utf8Caret, RandomCommandsNeverSplitACharacter)
{
    const std::vector<std::string> pieces = {"a",
                                             "_",
                                             " ",
                                             "\t",
                                             "\xD0\x9F",
                                             "\xE4\xB8\x96",
                                             "\xF0\x9F\x98\x80",
                                             "\xEF\xBB\xBF",
                                             "\xCC\x81",
                                             "\xE2\x80\x8B"};
    const TSynEditorCommand commands[] = {
        ecLeft,
        ecRight,
        ecUp,
        ecDown,
        ecWordLeft,
        ecWordRight,
        ecLineEnd,
        ecPageLeft,
        ecPageRight,
        ecSelLeft,
        ecSelRight,
        ecSelUp,
        ecSelDown,
        ecSelWordLeft,
        ecSelWordRight,
        ecDeleteLastChar,
        ecDeleteChar,
        ecDeleteWord,
        ecDeleteLastWord,
        ecDeleteBOL,
        ecLineBreak,
        ecCut,
        ecCopy,
        ecPaste,
        ecUndo,
        ecRedo,
        ecNormalSelect,
        ecColumnSelect,
        ecLineSelect,
        ecToggleMode,
        ecTab,
        ecShiftTab,
        ecBlockIndent,
        ecBlockUnindent,
        ecSelectAll,
    };
    std::mt19937 rng(11);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    std::string text;
    for (int line = 0; line < 6; ++line) {
        for (std::size_t i = pick(10); i > 0; --i)
            text += pieces[pick(pieces.size())];
        text += "\r\n";
    }
    TSynEdit editor;
    FakeClipboard clipboard;
    editor.SetClipboard(&clipboard);
    editor.SetEncoding(TTextEncoding::Utf8);
    editor.SetText(text);
    auto onBoundary = [&](TBufferCoord p) {
        if (p.Line > editor.Lines().Count())
            return true;
        const TLineMap map(editor.Lines()[p.Line - 1], editor.Codec(), editor.TabWidth());
        return map.Boundary(TByteColumn(p.Char)).Value == p.Char;
    };
    for (int step = 0; step < 4000; ++step) {
        std::string done;
        switch (pick(4)) {
        case 0: {
            const std::string& piece = pieces[pick(pieces.size())];
            editor.ExecuteCommand(ecString, piece);
            done = "type";
            break;
        }
        case 1: {
            const TBufferCoord to{static_cast<int>(pick(30)) + 1, static_cast<int>(pick(8)) + 1};
            editor.MoveCaretAndSelection(editor.CaretXY(), to, pick(2) == 0);
            done = "click";
            break;
        }
        case 2:
            if (editor.SelAvail() && editor.SelectionMode() != smColumn) {
                editor.MoveSelectionTo(
                    {static_cast<int>(pick(20)) + 1, static_cast<int>(pick(8)) + 1});
                done = "drag";
                break;
            }
            [[fallthrough]];
        default: {
            const TSynEditorCommand command = commands[pick(std::size(commands))];
            editor.ExecuteCommand(command);
            done = "command " + std::to_string(command);
        }
        }
        SCOPED_TRACE("step " + std::to_string(step) + ": " + done);
        for (int line = 0; line < editor.Lines().Count(); ++line)
            ASSERT_NE(ClassifyUtf8(editor.Lines()[line]), TUtf8Kind::Invalid)
                << "line " << line + 1;
        ASSERT_TRUE(onBoundary(editor.CaretXY()));
        ASSERT_TRUE(onBoundary(editor.SelAnchor()));
        ASSERT_TRUE(onBoundary(editor.SelMovingEnd()));
    }
}

TEST(Utf8Editing, DeletesWholeCharacters)
{
    runUtf8Cases({
        {"bksp after a wide character", "a\xE4\xB8\x96|b", "{BkSp}", "a|b"},
        {"del before four bytes", "a|\xF0\x9F\x98\x80!", "{Del}", "a|!"},
        {"bksp after an invalid byte", "\xE4\xB8\x96\xE9|", "{BkSp}", "\xE4\xB8\x96|"},
        {"del of the byte-order mark", "|\xEF\xBB\xBF//", "{Del}", "|//"},
        {"ctrl+bksp of a Cyrillic word", "x \xD0\xBC\xD0\xB8\xD1\x80|", "{Ctrl+BkSp}", "x~|"},
        {"ctrl+t deletes a Cyrillic word", "|\xD0\xBC\xD0\xB8\xD1\x80 x", "{Ctrl+T}", "|x"},
    });
}

TEST(Utf8Editing, TypesCharactersAsOneUnit)
{
    struct TypeCase
    {
        const char* name;
        const char* start;
        bool overwrite;
        std::string typed;
        const char* expected;
    };
    const TypeCase cases[] = {
        {"insert", "a|b", false, "\xD0\x9F", "a\xD0\x9F|b"},
        {"overwrite a two-byte character", "|\xD0\x9F\xD1\x80", true, "\xE4\xB8\x96",
         "\xE4\xB8\x96|\xD1\x80"},
        {"overwrite a wide one with ASCII", "|\xE4\xB8\x96\xE7\x95\x8C", true, "a",
         "a|\xE7\x95\x8C"},
        {"overwrite two with two", "|\xD0\x9F\xD1\x80x", true, "\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9|x"},
        {"overwrite at the end appends", "a|", true, "\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80|"},
        {"over a selection", "^\xD0\x9F\xD1\x80|x", false, "\xC3\xA9", "\xC3\xA9|x"},
        {"control characters are dropped", "|", false, "a\tb\x01", "ab|"},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSynEdit editor;
        editor.SetEncoding(TTextEncoding::Utf8);
        Load(editor, c.start);
        editor.SetInsertMode(!c.overwrite);
        editor.KeyPressText(c.typed);
        EXPECT_EQ(Render(editor), Canonical(c.expected));
    }
}

TEST(Utf8Editing, KeyPressHandlersSeeTheFirstByteOfACharacter)
{
    TSynEdit editor;
    editor.SetEncoding(TTextEncoding::Utf8);
    std::vector<char> seen;
    bool swallow = true;
    const TConnection connection = editor.AddKeyPressHandler([&](char& ch) {
        seen.push_back(ch);
        if (swallow && static_cast<unsigned char>(ch) >= 0x80)
            ch = 0;
    });
    editor.KeyPressText("a\xD0\x9F");
    swallow = false;
    editor.KeyPressText("\xD0\x9F");
    EXPECT_EQ(seen, (std::vector<char>{'a', '\xD0', '\xD0'}));
    EXPECT_EQ(editor.Lines().Text(), "a\xD0\x9F\r\n");
}

TEST(Utf8Selection, WordsAndColumnsKeepToCharacters)
{
    TSynEdit editor;
    editor.SetEncoding(TTextEncoding::Utf8);
    editor.SetText("call \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82(x)\n"
                   "\xE4\xB8\x96\xE7\x95\x8C\xE4\xBD\xA0\n"
                   "abcdef\n");
    // A double click inside the Cyrillic word selects it whole.
    editor.SelectWordAt({9, 1});
    EXPECT_EQ(editor.SelText(), "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82");
    // Cells 2 to 4 of the wide characters: a column starts at the character that covers its
    // first cell and ends before the one that covers its end.
    editor.SetSelectionMode(smColumn);
    editor.SetBlockBegin({2, 3});
    editor.SetBlockEnd({5, 2}); // inside the second wide character
    EXPECT_EQ(editor.BlockBegin(), (TBufferCoord{4, 2}));
    editor.SetBlockBegin({1, 2});
    editor.SetBlockEnd({4, 3});
    EXPECT_EQ(editor.SelText(), "\xE4\xB8\x96\r\nabc");
    editor.ExecuteCommand(ecDeleteChar);
    EXPECT_EQ(editor.Lines().Text(), "call \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82(x)\r\n"
                                     "\xE7\x95\x8C\xE4\xBD\xA0\r\n"
                                     "def\r\n");
}

// A document in each encoding, with text of its own, and what a step leaves in its bytes.
struct EncodedEditor
{
    TSynEdit editor;
    FakeClipboard clipboard;
    int refusals = 0;
    TConnection refused;

    EncodedEditor(TTextEncoding encoding, const std::string& text)
    {
        editor.SetText(text);
        editor.SetEncoding(encoding);
        editor.SetClipboard(&clipboard);
        refused = editor.OnTextRefused.Connect([this] { ++refusals; });
        editor.SetCaretXY({static_cast<int>(text.size()) + 1, 1});
    }
    std::string bytes() const { return editor.Lines().Text(); }
};

TEST(Encodings, PastingGivesTheDocumentsBytes)
{
    const std::string privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"; // in UTF-8
    struct PasteCase
    {
        const char* name;
        TTextEncoding encoding;
        std::string text;
        std::string pasted; // the desktop's text, in UTF-8
        std::string expected;
        TTextEncoding encodingAfter;
        int refusals;
    };
    const PasteCase cases[] = {
        {"windows-1252 takes its own characters", TTextEncoding::Windows1252, "caf\xE9 ",
         "\xC3\xA9\xE2\x82\xAC", "caf\xE9 \xE9\x80\r\n", TTextEncoding::Windows1252, 0},
        {"ascii text takes UTF-8 for Cyrillic", TTextEncoding::Windows1252, "msg ", privet,
         "msg " + privet + "\r\n", TTextEncoding::Utf8, 0},
        {"other windows-1252 text refuses it", TTextEncoding::Windows1252, "caf\xE9 ", privet,
         "caf\xE9 \r\n", TTextEncoding::Windows1252, 1},
        {"UTF-8 takes everything", TTextEncoding::Utf8, "\xC3\xA9 ", privet + "\xE4\xB8\x96",
         "\xC3\xA9 " + privet + "\xE4\xB8\x96\r\n", TTextEncoding::Utf8, 0},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        EncodedEditor e(c.encoding, c.text);
        e.clipboard.desktopText = c.pasted;
        e.editor.PasteFromClipboard();
        EXPECT_EQ(e.bytes(), c.expected);
        EXPECT_EQ(e.editor.Codec().Encoding(), c.encodingAfter);
        EXPECT_EQ(e.refusals, c.refusals);
        // Undo gives back the bytes; the encoding a paste chose stays.
        e.editor.Undo();
        EXPECT_EQ(e.bytes(), c.text + "\r\n");
        EXPECT_EQ(e.editor.Codec().Encoding(), c.encodingAfter);
    }
}

TEST(Encodings, ReplaceAllAndUndoInBothEncodings)
{
    struct ReplaceCase
    {
        const char* name;
        TTextEncoding encoding;
        std::string text;
        std::string search;
        std::string replace;
        TSynSearchOptions options;
        std::string expected;
        int count;
    };
    const std::string privet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    const std::string privetLower = "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    const ReplaceCase cases[] = {
        // Windows-1252 folds its own accented letters.
        {"windows-1252 folds accents", TTextEncoding::Windows1252, "caf\xE9 CAF\xC9 cafe",
         "caf\xE9", "bar", 0, "bar bar cafe", 2},
        // UTF-8 folds by Unicode: the lower-case Cyrillic word is found too.
        {"UTF-8 folds Cyrillic", TTextEncoding::Utf8, privet + " " + privetLower + " X x",
         privet + " ", "Hi ", 0, "Hi Hi X x", 2},
        {"UTF-8 ASCII letters fold", TTextEncoding::Utf8, privet + " X x", "x", "\xE2\x82\xAC", 0,
         privet + " \xE2\x82\xAC \xE2\x82\xAC", 2},
        // К is D0 9A and Њ is D0 8A: the code page's folding of 8A to 9A must not join them.
        {"UTF-8 bytes never fold", TTextEncoding::Utf8, "\xD0\x8A\xD0\x9A", "\xD0\x9A", "K", 0,
         "\xD0\x8AK", 1},
        {"UTF-8 whole words of letters", TTextEncoding::Utf8,
         "\xD0\xBC\xD0\xB8\xD1\x80\xD0\xBD\xD1\x8B\xD0\xB9 \xD0\xBC\xD0\xB8\xD1\x80!",
         "\xD0\xBC\xD0\xB8\xD1\x80", "w", ssoWholeWord,
         "\xD0\xBC\xD0\xB8\xD1\x80\xD0\xBD\xD1\x8B\xD0\xB9 w!", 1},
        // A continuation byte is found only where it stands alone.
        {"UTF-8 matches keep to boundaries", TTextEncoding::Utf8, "\xD0\x9F \x9F", "\x9F", "?",
         ssoMatchCase, "\xD0\x9F ?", 1},
        {"windows-1252 matches any byte", TTextEncoding::Windows1252, "\xD0\x9F \x9F", "\x9F", "?",
         ssoMatchCase, "\xD0? ?", 2},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EncodedEditor e(c.encoding, c.text);
        e.editor.SetCaretXY({1, 1});
        EXPECT_EQ(e.editor.SearchReplace(c.search, c.replace, c.options | ssoReplaceAll), c.count);
        EXPECT_EQ(e.bytes(), c.expected + "\r\n");
        e.editor.Undo();
        EXPECT_EQ(e.bytes(), c.text + "\r\n");
    }
}

TEST(Encodings, FindSelectsAWholeCyrillicWord)
{
    EncodedEditor e(TTextEncoding::Utf8,
                    "call BJDebugMsg(\"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5"
                    "\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80\")");
    e.editor.SetCaretXY({1, 1});
    EXPECT_EQ(e.editor.SearchReplace("\xD0\xBC\xD0\xB8\xD1\x80", {}, 0), 1);
    EXPECT_EQ(e.editor.BlockBegin(), (TBufferCoord{32, 1}));
    EXPECT_EQ(e.editor.BlockEnd(), (TBufferCoord{38, 1}));
    EXPECT_EQ(e.editor.CharacterColumn(1, 32), 26);
}

TEST(Encodings, TypingTheCharactersAnEncodingLacks)
{
    // An ASCII text takes UTF-8; the caret stays where it was.
    EncodedEditor ascii(TTextEncoding::Windows1252, "call f()");
    EXPECT_TRUE(ascii.editor.AcceptUnencodable());
    EXPECT_EQ(ascii.editor.Codec().Encoding(), TTextEncoding::Utf8);
    EXPECT_EQ(ascii.editor.CaretX(), 9);
    EXPECT_EQ(ascii.refusals, 0);
    // A Windows-1252 text with other high bytes keeps them and its encoding.
    EncodedEditor accented(TTextEncoding::Windows1252, "caf\xE9");
    EXPECT_FALSE(accented.editor.AcceptUnencodable());
    EXPECT_EQ(accented.editor.Codec().Encoding(), TTextEncoding::Windows1252);
    EXPECT_EQ(accented.refusals, 1);
    EXPECT_EQ(accented.bytes(), "caf\xE9\r\n");
    // Typing é writes the byte of each encoding.
    EncodedEditor single(TTextEncoding::Windows1252, "");
    std::string e1252;
    ASSERT_TRUE(single.editor.Codec().Encode(U'\u00E9', e1252));
    single.editor.KeyPressText(e1252);
    EXPECT_EQ(single.bytes(), "\xE9\r\n");
    EncodedEditor multi(TTextEncoding::Utf8, "");
    std::string eUtf8;
    ASSERT_TRUE(multi.editor.Codec().Encode(U'\u00E9', eUtf8));
    multi.editor.KeyPressText(eUtf8);
    EXPECT_EQ(multi.bytes(), "\xC3\xA9\r\n");
    multi.editor.Undo();
    EXPECT_EQ(multi.bytes(), "");
}

TEST(Encodings, SwitchingKeepsTheBytesAndMovesTheCaretToABoundary)
{
    EncodedEditor e(TTextEncoding::Windows1252, "\xD0\x9F\xD1\x80");
    e.editor.SetCaretXY({2, 1});
    e.editor.SetBlockEnd({4, 1});
    std::uint16_t changes = 0;
    const TConnection status =
        e.editor.OnStatusChange.Connect([&](std::uint16_t c) { changes |= c; });
    e.editor.SetEncoding(TTextEncoding::Utf8);
    EXPECT_EQ(e.bytes(), "\xD0\x9F\xD1\x80\r\n");
    EXPECT_EQ(e.editor.CaretXY(), (TBufferCoord{1, 1}));
    EXPECT_NE(changes & scEncoding, 0);
    // An undo step recorded in Windows-1252 comes back on boundaries.
    EncodedEditor u(TTextEncoding::Windows1252, "\xD0\x9F\xD1\x80");
    u.editor.SetCaretXY({2, 1});
    u.editor.KeyPress('x');
    u.editor.SetEncoding(TTextEncoding::Utf8);
    u.editor.Undo();
    EXPECT_EQ(u.bytes(), "\xD0\x9F\xD1\x80\r\n");
    EXPECT_EQ(u.editor.CaretXY(), (TBufferCoord{1, 1}));
}

TEST(Encodings, FilesLoadAndSaveByteForByte)
{
    // A save writes each line with one break (CR LF once the file held a CR): a lone CR comes
    // back as CR LF, a missing final break is added. Every other byte comes back as it was.
    struct FileCase
    {
        const char* name;
        std::string bytes;
        TTextEncoding encoding;
        std::string saved; // empty: the bytes themselves
    };
    const FileCase cases[] = {
        {"mixed languages, CR LF",
         "function f takes nothing returns nothing\r\n"
         "    call BJDebugMsg(\"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, "
         "\xD0\xBC\xD0\xB8\xD1\x80\")\r\n"
         "    call BJDebugMsg(\"\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C\")\r\n"
         "    call BJDebugMsg(\"\xEC\x95\x88\xEB\x85\x95 \xC2\xA1Hola, se\xC3\xB1or!\")\r\n"
         "endfunction\r\n",
         TTextEncoding::Utf8, ""},
        {"byte-order mark, LF", "\xEF\xBB\xBF// \xC3\xA9\n// x\n", TTextEncoding::Utf8, ""},
        {"lone CR breaks, no final break",
         "\xEF\xBB\xBF// \xD0\xB0\r// \xE4\xB8\x96\r// \xF0\x9F\x98\x80", TTextEncoding::Utf8,
         "\xEF\xBB\xBF// \xD0\xB0\r\n// \xE4\xB8\x96\r\n// \xF0\x9F\x98\x80\r\n"},
        {"byte-order mark and an invalid byte", "\xEF\xBB\xBF// caf\xE9\r\n", TTextEncoding::Utf8,
         ""},
        {"windows-1252", "// caf\xE9 \x80\r\n", TTextEncoding::Windows1252, ""},
        {"ascii", "// plain\r\n", TTextEncoding::Windows1252, ""},
    };
    const testfiles::TempDir dir;
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string in = dir.file("in.j");
        const std::string out = dir.file("out.j");
        testfiles::WriteBytes(in, c.bytes);
        TSynEdit editor;
        editor.Lines().LoadFromFile(in);
        editor.SetEncoding(editor.GuessEncoding());
        EXPECT_EQ(editor.Codec().Encoding(), c.encoding);
        editor.Lines().SaveToFile(out);
        EXPECT_EQ(testfiles::ReadBytes(out), c.saved.empty() ? c.bytes : c.saved);
        // Typing é near the start and taking it back with BkSp leaves the same bytes.
        editor.SetCaretXY({2, 1});
        std::string typed;
        ASSERT_TRUE(editor.Codec().Encode(U'\u00E9', typed));
        editor.KeyPressText(typed);
        editor.ExecuteCommand(ecDeleteLastChar);
        editor.Lines().SaveToFile(out);
        EXPECT_EQ(testfiles::ReadBytes(out), c.saved.empty() ? c.bytes : c.saved);
    }
}

} // namespace
} // namespace syn::test
