// The word left of the caret and the match of a typed word against an entry.
#include "CompletionMatch.h"
#include "CompletionList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct WordCase
{
    std::string line;
    int caretX;
    std::string word;
};

TEST(WordLeftOfCaret, StopsAtSpaceControlCharactersAndBrackets)
{
    const std::vector<WordCase> cases = {
        {"call CreateUnit", 16, "CreateUnit"},
        {"call Cre", 9, "Cre"},
        {"call Cre", 8, "Cr"},     // caret inside the word: only what is left of it
        {"call ", 6, ""},          // after a space
        {"CreateUnit", 1, ""},     // at the start of the line
        {"foo(", 5, ""},           // after '('
        {"abc", 10, ""},           // right of the end of the line
        {"abc", 4, "abc"},         // right at the end
        {"x=Cre", 6, "x=Cre"},     // '=' belongs to the word
        {"a,b+c-d", 8, "a,b+c-d"}, // so do ',', '+' and '-'
        {"a.b", 4, "b"},
        {"a[b", 4, "b"},
        {"a]b", 4, "b"},
        {"a)b", 4, "b"},
        {"\tname", 6, "name"}, // TAB is a control character
        {"a\x01z", 4, "z"},
        {"\x7F\xE9t\xE9", 5, "\x7F\xE9t\xE9"}, // DEL and bytes above 0x7F belong to it
        {"", 1, ""},
        {"", 0, ""},
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(syn::WordLeftOfCaret(c.line, c.caretX), c.word)
            << "line '" << c.line << "' caret " << c.caretX;
    }
}

struct MatchCase
{
    std::string entry;
    std::string word;
    bool matches;
};

TEST(MatchesWord, FoldsOnlyAsciiLettersAndComparesTheTextAfterTheFirstTab)
{
    const std::vector<MatchCase> cases = {
        {"ABC", "ab", true},
        {"abx", "ab", true},
        {"a", "ab", false},     // shorter than the word
        {"xab", "ab", false},   // not at the start
        {"anything", "", true}, // the empty word matches every entry
        {"", "", true},
        {"", "a", false},
        {"first\tSecond", "se", true}, // match text is after the first TAB
        {"first\tSecond", "fi", false},
        {"k\tName\tparams", "name\tp", true}, // the rest of the entry, TABs included
        {"k\tName\tparams", "namep", false},
        {"\x03"
         "Bbold",
         "", true}, // a code is compared like any other byte
        {"\x03"
         "Bbold",
         "b", false},
        {"\x03"
         "Bbold",
         "\x03"
         "B",
         true},
        {"\x03"
         "Bbold",
         "\x03"
         "b",
         true}, // the code's letter folds like any letter
        {"\x03"
         "Bbold",
         "\x02"
         "B",
         false},
        {"{x", "[", false}, // '[' and '{' differ by the case bit but are no letters
        {"`x", "@", false},
        {"\xC9t\xE9", "\xE9", false}, // accented letters are not folded
        {"\xE9t\xE9", "\xC9", false},
        {"\xE9t\xE9", "\xE9T", true},
        {"x=CreateUnit", "X=cre", true},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(syn::MatchesWord(syn::MatchText(c.entry), c.word), c.matches)
            << "entry '" << c.entry << "' word '" << c.word << "'";
    }
}

TEST(MatchText, WithoutPrettyTextTheWholeEntryIsMatched)
{
    EXPECT_EQ(syn::MatchText("first\tSecond", false), "first\tSecond");
    EXPECT_EQ(syn::MatchText("plain"), "plain");
}

TEST(Filter, KeepsFileOrderAndPairsEveryShownEntryWithItsLineNumber)
{
    const std::vector<std::string> items = {
        "unit\tCreateUnit",
        "item\tCreateItem",
        "nothing\tKillUnit",
        "unit\tCreateUnit",
        "\x03"
        "Bcreate",
        "x\tcreateTimer",
    };
    syn::CompletionList list;
    list.Filter(items, "cre");
    EXPECT_EQ(list.LineNumbers(), (std::vector<int>{0, 1, 3, 5}));
    EXPECT_EQ(list.Selection(), 0);
    EXPECT_EQ(list.TopRow(), 0);
    // The two identical entries each keep their own line.
    EXPECT_EQ(list.LineNumber(2), 3);
    EXPECT_EQ(list.LineNumber(4), -1);

    list.Filter(items, "");
    EXPECT_EQ(list.Count(), 6);
}

TEST(SubsequenceScore, FindsTheWordFromAWordStartOfTheName)
{
    struct Case
    {
        const char* name;
        const char* word;
        bool found;
    };
    const Case cases[] = {
        {"CreateUnitAtLoc", "cua", true},  {"CreateUnitAtLoc", "CUAL", true},
        {"CreateUnitAtLoc", "unit", true}, {"CreateUnitAtLoc", "xyz", false},
        {"CreateUnitAtLoc", "rea", false}, // r starts no word
        {"BJDebugMsg", "dm", true},        // D starts Debug
        {"bj_MAX_PLAYERS", "mp", true},    {"GetUnitX", "", false},
        {"Unit2Name", "na", true},         {"abc", "abcd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(syn::SubsequenceScore(c.name, c.word).has_value(), c.found)
            << c.name << " / " << c.word;

    const auto score = [](const char* name, const char* word) {
        return syn::SubsequenceScore(name, word).value_or(-1000);
    };
    // Word starts beat characters inside words, runs beat scattered characters, and a start at
    // the name's beginning beats one further in.
    EXPECT_GT(score("CreateUnitAtLoc", "cua"), score("Cupcake", "cua"));
    EXPECT_GT(score("GetUnitX", "unit"), score("GetUniqueInteger", "unit"));
    EXPECT_GT(score("UnitAddAbility", "add"), score("UnitRemoveDoodadAbility", "add"));
    EXPECT_GT(score("CreateUnit", "cu"), score("BlzCreateUnit", "cu"));
}

TEST(Filter, NamesFollowThePrefixMatchesBestFirst)
{
    const std::vector<std::string> items = {
        "keyword\tcuanto",                   // 0: a word list's, begins with the word
        "keyword\tclearUa",                  // 1: a word list's: prefix matching only
        "unit\tCreateUnitAtLocSaveLast\t()", // 2: names from here on
        "unit\tCreateUnitAtLoc\t()",         // 3: as good as 2, and shorter
        "nothing\tCuAlly\t()",               // 4: begins with the word
        "integer\tcounta\t",                 // 5: its u and a start no words
        "real\tSetCameraField\t",            // 6: no u after the c
    };
    syn::CompletionList list;
    list.Filter(items, "cua", {}, 2);
    EXPECT_EQ(list.LineNumbers(), (std::vector<int>{0, 4, 3, 2, 5}));
    EXPECT_EQ(list.Selection(), 0);
    // Without names, and for an empty word, only prefix matching is done.
    list.Filter(items, "cua");
    EXPECT_EQ(list.LineNumbers(), (std::vector<int>{0, 4}));
    list.Filter(items, "", {}, 2);
    EXPECT_EQ(list.Count(), 7);
}

// Typing narrows: each longer word looks only at what the list shows, with Filter's result.
TEST(Filter, NarrowingAsTheWordGrowsGivesWhatFilteringGives)
{
    std::vector<std::string> items = {"keyword\tcall", "keyword\tconstant", "block\tcall\tx"};
    for (const char* name :
         {"CreateUnit", "CreateUnitAtLoc", "CountUnitsInGroup", "GetUnitX", "bj_MAX_PLAYERS",
          "BJDebugMsg", "cua", "SetUnitAbilityLevel", "UnitAddAbility", "CameraSetupApply"})
        items.push_back(std::string("nothing\t") + name + "\t()");
    for (const std::string word : {"cua", "CreateUnitA", "unitad", "bjd", "bj_m", "caa", "xyz"}) {
        for (const std::size_t namesFrom : {std::size_t{3}, syn::CompletionList::kNoNames}) {
            syn::CompletionList narrowed;
            narrowed.Filter(items, word.substr(0, 1), {}, namesFrom);
            for (std::size_t length = 2; length <= word.size(); ++length) {
                narrowed.Narrow(items, word.substr(0, length), {}, namesFrom);
                syn::CompletionList filtered;
                filtered.Filter(items, word.substr(0, length), {}, namesFrom);
                EXPECT_EQ(narrowed.LineNumbers(), filtered.LineNumbers())
                    << word.substr(0, length) << " names from " << namesFrom;
            }
        }
    }
}

TEST(Filter, AnEmptyResultKeepsTheOldSelectionIndex)
{
    std::vector<std::string> items;
    for (int i = 0; i < 12; ++i)
        items.push_back("k\tName" + std::to_string(i));
    syn::CompletionList list;
    list.Filter(items, "");
    list.Select(10);
    list.Filter(items, "zz");
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Selection(), 10);
    EXPECT_EQ(list.SelectedLineNumber(), -1);
    list.Filter(items, "name1");
    EXPECT_EQ(list.Selection(), 0);
    EXPECT_EQ(list.LineNumbers(), (std::vector<int>{1, 10, 11}));
}

TEST(Filter, WithoutCaseSensitivityAccentedLettersAreLoweredToo)
{
    const std::vector<std::string> items = {"\xC9t\xE9", "\xE9t\xE9"};
    syn::CompletionList list;
    list.Filter(items, "\xE9", syn::MatchOptions{true, false});
    EXPECT_EQ(list.LineNumbers(), (std::vector<int>{0, 1}));
    list.Filter(items, "\xE9", syn::MatchOptions{true, true});
    EXPECT_EQ(list.LineNumbers(), (std::vector<int>{1}));
}

} // namespace
