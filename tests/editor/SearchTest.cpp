// Search and replace: the skip-table search, the range and caret-line rules, the selection and
// scrolling after a match, Replace, Replace All as one undo step, and the dialogs' handlers.
#include "EditorScript.h"

#include "SynEditSearchDialogs.h"
#include "SynEditSearchEngine.h"

#include "CodePage.h"

#include <gtest/gtest.h>

#include <random>

namespace syn::test {
namespace {

// The occurrences the slow way: every position, left to right, no overlap.
std::vector<int> naiveFind(std::string_view line, std::string_view pattern, bool matchCase,
                           bool wholeWord)
{
    auto same = [&](char a, char b) {
        const auto x = static_cast<unsigned char>(a);
        const auto y = static_cast<unsigned char>(b);
        return matchCase ? x == y : codepage::ToLower(x) == codepage::ToLower(y);
    };
    auto alnum = [](char c) { return codepage::IsAlphaNumeric(static_cast<unsigned char>(c)); };
    std::vector<int> out;
    std::size_t pos = 0;
    while (pos + pattern.size() <= line.size()) {
        bool match = true;
        for (std::size_t j = 0; j < pattern.size() && match; ++j)
            match = same(line[pos + j], pattern[j]);
        if (match && wholeWord) {
            const std::size_t after = pos + pattern.size();
            match = (pos == 0 || !alnum(line[pos - 1])) &&
                    (after == line.size() || !alnum(line[after]));
        }
        if (match) {
            out.push_back(static_cast<int>(pos));
            pos += pattern.size();
        } else {
            ++pos;
        }
    }
    return out;
}

TEST(SearchEngine, AgreesWithASlowSearch)
{
    const std::string alphabet = "aAbB_ .1\xC0\xE0";
    std::mt19937 rng(7);
    auto randomText = [&](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += alphabet[rng() % alphabet.size()];
        return s;
    };
    TSynEditSearch search;
    std::vector<int> found;
    for (int round = 0; round < 3000; ++round) {
        const std::string line = randomText(rng() % 40);
        const std::string pattern = randomText(1 + rng() % 3);
        const bool matchCase = rng() % 2 == 0;
        const bool wholeWord = rng() % 2 == 0;
        search.SetPattern(pattern, matchCase, wholeWord);
        search.FindAll(line, found);
        ASSERT_EQ(found, naiveFind(line, pattern, matchCase, wholeWord))
            << "line '" << line << "' pattern '" << pattern << "' case " << matchCase << " word "
            << wholeWord;
    }
}

TEST(SearchEngine, FindsNonOverlappingOccurrences)
{
    TSynEditSearch search;
    std::vector<int> found;
    search.SetPattern("aa", true, false);
    search.FindAll("aaaa", found);
    EXPECT_EQ(found, (std::vector<int>{0, 2}));
    search.SetPattern("unit", false, true);
    search.FindAll("my_unit unit.x units unit2 UNIT", found);
    EXPECT_EQ(found, (std::vector<int>{3, 8, 27}));
    search.SetPattern("\xC0", false, false); // A grave matches a grave in either case
    search.FindAll("\xE0\xC0", found);
    EXPECT_EQ(found, (std::vector<int>{0, 1}));
}

struct SearchCase
{
    const char* start;
    const char* search;
    const char* replace;
    TSynSearchOptions options;
    int result;
    const char* expected;
};

TEST(SearchReplace, FollowsTheRangeAndCaretLineRules)
{
    const TSynSearchOptions up = ssoBackwards;
    const TSynSearchOptions all = ssoReplaceAll;
    const std::vector<SearchCase> cases = {
        {"|unit a unit", "unit", "", 0, 1, "^unit| a unit"},
        {"unit a unit|", "unit", "", up, 1, "unit a ^|unit>"},
        {"ab a|b", "ab", "", 0, 0, "ab a|b"}, // starts left of the caret: not Down
        {"ab |ab", "ab", "", 0, 1, "ab ^ab|"},
        {"ab|ab", "ab", "", up, 1, "^|ab>ab"}, // ends at the caret: found Up
        {"a|bab", "ab", "", up, 0, "a|bab"},
        {"|aaaa", "aa", "X", all, 2, "XX|"}, // no overlap
        {"|my_unit unit.x units unit2", "unit", "U", all | ssoWholeWord, 2,
         "my_U U|.x units unit2"},
        {"|call CALL", "CALL", "", ssoMatchCase, 1, "call ^CALL|"},
        {"|call CALL", "CALL", "", 0, 1, "^call| CALL"},
        {"|call", "CALL", "", ssoMatchCase, 0, "|call"},
        {"unit unit\nun|it unit\nunit", "unit", "u", all, 2, "unit unit\nunit u\nu|"},
        {"|a a", "a", "aa", all, 2, "aa aa|"}, // inserted text is not searched again
        {"ab ab ab|", "ab", "abab", ssoReplace | up, 1, "ab ab |abab"},
        {"|x", "", "", 0, 0, "|x"},                // an empty search text
        {"^ab|c", "q", "", 0, 0, "^ab|c"},         // nothing found: nothing changes
        {"|ab\ncd", "b\ncd", "", 0, 0, "|ab\ncd"}, // occurrences never span lines
        {"|a  x", "x", "", all, 1, "a~~|"},        // a replaced line is stored trimmed
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.search);
        TSynEdit editor;
        Load(editor, c.start);
        EXPECT_EQ(editor.SearchReplace(c.search, c.replace, c.options), c.result);
        EXPECT_EQ(Render(editor), Canonical(c.expected));
    }
}

TEST(SearchReplace, LineAndColumnModesTestTheRangeDifferently)
{
    TSynEdit editor;
    Load(editor, "ab a|b");
    editor.SetSelectionMode(smLine); // no range test at all on the caret's line
    EXPECT_EQ(editor.SearchReplace("ab", "", 0), 1);
    EXPECT_EQ(editor.BlockBegin(), (TBufferCoord{1, 1}));

    editor.SetSelectionMode(smColumn);
    Load(editor, "ab ab ab\nab ab");
    editor.SetCaretXY({4, 1}); // columns 4 to 6, the end of the last line
    EXPECT_EQ(editor.SearchReplace("ab", "X", ssoReplaceAll), 2);
    EXPECT_EQ(editor.Lines().Text(), "ab X ab\r\nab X\r\n");

    Load(editor, "ab ab\na"); // the end column is not 2 past the start: no test
    editor.SetCaretXY({4, 1});
    EXPECT_EQ(editor.SearchReplace("ab", "X", ssoReplaceAll), 2);
    EXPECT_EQ(editor.Lines().Text(), "X X\r\na\r\n");
}

std::string numberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST(SearchReplace, ScrollsTheMatchIntoView)
{
    TSynEdit editor;
    editor.SetText(numberedLines(200));
    editor.SetLinesInWindow(20);
    editor.SetCharsInWindow(40);

    EXPECT_EQ(editor.SearchReplace("line 150", "", 0), 1);
    EXPECT_EQ(editor.TopLine(), 140); // brought to about the middle

    editor.SetTopLine(100);
    editor.SetCaretXY({1, 100});
    EXPECT_EQ(editor.SearchReplace("line 99", "", ssoBackwards), 1);
    EXPECT_EQ(editor.TopLine(), 99); // just above the window: in at the top

    EXPECT_EQ(editor.SearchReplace("line 12", "", ssoBackwards), 1);
    EXPECT_EQ(editor.TopLine(), 2);

    std::string wide = std::string(100, ' ') + "needle\nneedle\n";
    editor.SetText(wide);
    EXPECT_EQ(editor.SearchReplace("needle", "", 0), 1);
    EXPECT_EQ(editor.CaretX(), 107);
    EXPECT_EQ(editor.LeftChar(), 107 - 40 + 1); // just far enough to show the caret
    EXPECT_EQ(editor.SearchReplace("needle", "", 0), 1);
    EXPECT_EQ(editor.LeftChar(), 1); // back to the first column
}

TEST(SearchReplace, ReplaceAllIsOneUndoStepOverManyOccurrences)
{
    std::string text;
    for (int i = 0; i < 1500; ++i)
        text += "call f(x, x)  \n"; // trailing blanks, which the replaced lines lose
    TSynEdit editor;
    editor.SetText(text);
    const std::string before = editor.Lines().Text();
    EXPECT_EQ(editor.SearchReplace("x", "yy", ssoReplaceAll), 3000);
    const std::string after = editor.Lines().Text();
    EXPECT_EQ(editor.Lines()[0], "call f(yy, yy)");
    editor.Undo();
    EXPECT_EQ(editor.Lines().Text(), before);
    EXPECT_FALSE(editor.CanUndo());
    editor.Redo();
    EXPECT_EQ(editor.Lines().Text(), after);
}

TEST(SearchReplace, UndoOfReplaceAllPutsTheCaretAtTheFirstChange)
{
    TSynEdit editor;
    Load(editor, "|a\nb\nc unit d unit\ne unit");
    EXPECT_EQ(editor.SearchReplace("unit", "U", ssoReplaceAll), 3);
    EXPECT_EQ(Render(editor), "a\nb\nc U d U\ne U|");
    editor.Undo();
    EXPECT_EQ(Render(editor), "a\nb\nc |unit d unit\ne unit");
    editor.Redo(); // after the last replacement again, as Replace All left it
    EXPECT_EQ(Render(editor), "a\nb\nc U d U\ne U|");

    // Backwards the run starts with the occurrence nearest the caret.
    Load(editor, "a unit\nb unit c unit|");
    EXPECT_EQ(editor.SearchReplace("unit", "U", ssoReplaceAll | ssoBackwards), 3);
    editor.Undo();
    EXPECT_EQ(Render(editor), "a unit\nb unit c |unit");

    // A first change far below the caret is brought into view.
    Load(editor, "|x\n" + numberedLines(100));
    editor.SetLinesInWindow(10);
    EXPECT_EQ(editor.SearchReplace("line 70", "row", ssoReplaceAll), 1);
    editor.SetTopLine(1);
    editor.SetCaretXY({1, 1});
    editor.Undo();
    EXPECT_EQ(editor.CaretXY(), (TBufferCoord{1, 71}));
    EXPECT_LE(editor.TopLine(), 71);
    EXPECT_GT(editor.TopLine() + editor.LinesInWindow(), 71);
}

TEST(SearchReplace, ReplaceAllRepaintsOnce)
{
    TSynEdit editor;
    editor.SetText(numberedLines(50));
    int repaints = 0;
    int everything = 0;
    int statusCalls = 0;
    const TConnection repaint = editor.OnInvalidate.Connect([&](int first, int last) {
        ++repaints;
        everything += first == 0 && last == 0;
    });
    const TConnection status = editor.OnStatusChange.Connect([&](std::uint16_t) { ++statusCalls; });
    EXPECT_EQ(editor.SearchReplace("line", "row", ssoReplaceAll), 50);
    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(everything, 1);
    EXPECT_EQ(statusCalls, 1);
}

struct Dialogs : ::testing::Test
{
    TSynEdit editor;
    FakeBeep beep;
};

TEST_F(Dialogs, FindNextDownWalksThroughTheOccurrencesThenBeeps)
{
    Load(editor, "|unit a unit\nb unit");
    const char* steps[] = {"^unit| a unit\nb unit", "unit a ^unit|\nb unit",
                           "unit a unit\nb ^unit|", "unit a unit\nb unit|"};
    for (const char* expected : steps) {
        FindDialogFind(editor, "unit", frDown, beep);
        EXPECT_EQ(Render(editor), Canonical(expected));
    }
    EXPECT_EQ(beep.beeps, (std::vector<unsigned>{64}));
}

TEST_F(Dialogs, FindNextUpGoesFromTheLastToTheFirst)
{
    Load(editor, "unit a unit\nb unit|");
    const char* steps[] = {"unit a unit\nb ^|unit>", "unit a ^|unit>\nb unit",
                           "^|unit> a unit\nb unit", "|unit a unit\nb unit"};
    for (const char* expected : steps) {
        FindDialogFind(editor, "unit", 0, beep);
        EXPECT_EQ(Render(editor), Canonical(expected));
    }
    EXPECT_EQ(beep.beeps.size(), 1u);
}

TEST_F(Dialogs, NotFoundCollapsesTheSelectionOnTheSearchSide)
{
    Load(editor, "a^bc|d");
    EXPECT_EQ(FindDialogFind(editor, "zz", frDown, beep), 0);
    EXPECT_EQ(Render(editor), "abc|d");

    Load(editor, "a^bc|d");
    FindDialogFind(editor, "zz", 0, beep);
    EXPECT_EQ(Render(editor), "a|bcd");

    Load(editor, "ab |xy^z"); // a selection made backwards, then Up: it stays
    FindDialogFind(editor, "zz", 0, beep);
    EXPECT_EQ(Render(editor), Canonical("ab |xy^z"));

    Load(editor, "a^bc|d");
    FindDialogFind(editor, "", frDown, beep); // an empty text is Not found too
    EXPECT_EQ(Render(editor), "abc|d");
    EXPECT_EQ(beep.beeps, (std::vector<unsigned>{64, 64, 64, 64}));
}

TEST_F(Dialogs, FindMapsMatchCaseAndWholeWord)
{
    Load(editor, "|units Unit unit");
    FindDialogFind(editor, "unit", frDown | frWholeWord | frMatchCase, beep);
    EXPECT_EQ(Render(editor), "units Unit ^unit|");
    Load(editor, "|units Unit unit");
    FindDialogFind(editor, "unit", frDown | frWholeWord, beep);
    EXPECT_EQ(Render(editor), "units ^Unit| unit");
    EXPECT_TRUE(beep.beeps.empty());
}

TEST_F(Dialogs, ReplaceActsOnWhatFindNextSelected)
{
    Load(editor, "|x unit y unit z unit");
    FindDialogFind(editor, "unit", frDown, beep);
    EXPECT_EQ(ReplaceDialogReplace(editor, "unit", "UNITS", frDown | frReplace, beep), 1);
    EXPECT_EQ(Render(editor), "x UNITS| y unit z unit");
    // No selection now: the next occurrence is replaced without being shown first.
    ReplaceDialogReplace(editor, "unit", "UNITS", frDown | frReplace, beep);
    EXPECT_EQ(Render(editor), "x UNITS y UNITS| z unit");
    // Find Next in the replace dialog only selects.
    ReplaceDialogReplace(editor, "unit", "UNITS", frDown, beep);
    EXPECT_EQ(Render(editor), "x UNITS y UNITS z ^unit|");
    ReplaceDialogReplace(editor, "unit", "UNITS", frDown | frReplace, beep);
    ReplaceDialogReplace(editor, "unit", "UNITS", frDown | frReplace, beep);
    EXPECT_EQ(Render(editor), "x UNITS y UNITS z UNITS|");
    EXPECT_EQ(beep.beeps, (std::vector<unsigned>{64}));
    editor.Undo(); // Replace presses in a row group like typing, Find Next between them or not
    EXPECT_EQ(Render(editor), Canonical("x ^unit| y unit z unit"));
}

TEST_F(Dialogs, ReplaceNeedsTheExactBytesSelected)
{
    Load(editor, "x ^Unit| y unit");
    ReplaceDialogReplace(editor, "unit", "Z", frDown | frReplace, beep);
    EXPECT_EQ(Render(editor), "x Unit y Z|");
}

TEST_F(Dialogs, ReplaceAllStartsAtTheSelectedOccurrence)
{
    Load(editor, "unit ^unit| unit\nunit");
    EXPECT_EQ(ReplaceDialogReplace(editor, "unit", "u", frDown | frReplaceAll, beep), 3);
    EXPECT_EQ(Render(editor), "unit u u\nu|");
    editor.Undo(); // back to the text, the caret at the first occurrence replaced
    EXPECT_EQ(Render(editor), "unit |unit unit\nunit");
    EXPECT_TRUE(beep.beeps.empty());
}

} // namespace
} // namespace syn::test
