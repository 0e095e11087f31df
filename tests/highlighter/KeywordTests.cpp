// Keyword recognition: the character tables, the hash, and the 28 reserved words.
#include "TokenRender.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using jass_test::RenderTokens;

namespace {

// Keep the entries in lower case: Upper and Alternating only raise letters, and the plain spelling
// is used as it stands. The fixed size rejects a 29th word at compile time, while a removed word
// leaves an empty view at the end. "local" and "false" have five letters each and both sum to 43,
// so hash and length alone cannot tell them apart.
constexpr std::array<std::string_view, 28> kReservedWords = {
    "if",         "and",     "call",     "or",       "endif",    "else",    "local",
    "false",      "set",     "then",     "takes",    "elseif",   "loop",    "true",
    "boolean",    "globals", "player",   "integer",  "endloop",  "nothing", "string",
    "endglobals", "return",  "function", "constant", "exitwhen", "returns", "endfunction",
};

// The cast to unsigned char matters: std::toupper is undefined for a negative value other than
// EOF, which a plain char can hold.
std::string Upper(std::string_view s)
{
    std::string out(s);
    for (auto& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// "eNdFuNcTiOn": every other letter upper-case.
std::string Alternating(std::string_view s)
{
    std::string out(s);
    // Starting at index 1 keeps the first letter lower-case, so "if" becomes "iF", a spelling that
    // neither Upper nor a capitalised first letter yields.
    for (std::size_t i = 1; i < out.size(); i += 2)
        out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[i])));
    return out;
}

TEST(CharTables, IdentifierBytesAndTheirValues)
{
    // Counts what the test's own range check accepts, 26 + 26 + 1 = 53. Each table flag is
    // compared with that same check, so the total also fixes how many flags are set.
    int count = 0;
    for (int b = 0; b < 256; ++b) {
        const bool ident = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_';
        SCOPED_TRACE(b);
        EXPECT_EQ(syn::IdentCharFlags[static_cast<std::size_t>(b)], ident);
        if (!ident) {
            EXPECT_EQ(syn::IdentCharHash[static_cast<std::size_t>(b)], 0);
        }
        count += ident ? 1 : 0;
    }
    EXPECT_EQ(count, 53);
    // A letter's value is its place in the alphabet, equal in both cases, which is what makes the
    // hash ignore case. '_' gets 31, outside the letters' 1 to 26.
    EXPECT_EQ(syn::IdentCharHash['A'], 1);
    EXPECT_EQ(syn::IdentCharHash['a'], 1);
    EXPECT_EQ(syn::IdentCharHash['Z'], 26);
    EXPECT_EQ(syn::IdentCharHash['z'], 26);
    EXPECT_EQ(syn::IdentCharHash['m'], 13);
    EXPECT_EQ(syn::IdentCharHash['_'], 31);
}

TEST(Keywords, HashValues)
{
    struct Case
    {
        std::string_view line;
        int hash;
        int length;
    };
    // The hash is the plain sum of the byte values, so order and case do not change it: "if" and
    // "fi" both give 9 + 6 = 15, and an added '_' gives 15 + 31 = 46 at either end. Summing stops
    // at the first non-identifier byte, so "player1" counts six letters and "1abc" none.
    const Case cases[] = {
        {"if", 15, 2},
        {"fi", 15, 2},
        {"IF", 15, 2},
        {"if_", 46, 3},
        {"_if", 46, 3},
        {"_", 31, 1},
        {"lacol", 43, 5},
        {"endfunction", 125, 11},
        {"endfunctionx", 149, 12},
        {"player1", 77, 6},
        {"", 0, 0},
        {"1abc", 0, 0},
        {"a b", 1, 1},
    };
    syn::TSynJASSSyn hl;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        hl.StartLine(c.line, 0);
        EXPECT_EQ(hl.HashIdentifier(0), c.hash);
        EXPECT_EQ(hl.IdentLen(), c.length);
    }
}

TEST(Keywords, ClassifySetsStartAndLength)
{
    syn::TSynJASSSyn hl;
    hl.StartLine("  Loop2", 0);
    // The argument is an offset into the line, and the digit ends the word, leaving "Loop" at 2
    // with length 4.
    EXPECT_EQ(hl.ClassifyIdentifier(2), syn::jtKeyword);
    EXPECT_EQ(hl.IdentStart(), 2);
    EXPECT_EQ(hl.IdentLen(), 4);
    // MatchesKeyword compares with the identifier classified last, so these checks must come
    // before the next ClassifyIdentifier call. "pool" has the letters of "loop" and therefore the
    // same sum; "loops" differs in length.
    EXPECT_TRUE(hl.MatchesKeyword("loop"));
    EXPECT_FALSE(hl.MatchesKeyword("pool"));
    EXPECT_FALSE(hl.MatchesKeyword("loops"));
    EXPECT_EQ(hl.ClassifyIdentifier(3), syn::jtIdentifier); // "oop"
    EXPECT_EQ(hl.IdentLen(), 3);
}

TEST(Keywords, AllReservedWordsInAnyCase)
{
    for (const auto word : kReservedWords) {
        // For a two-letter word these four spellings are every mix of case: "if", "IF", "iF" and
        // "If".
        for (const std::string& spelling :
             {std::string(word), Upper(word), Alternating(word),
              Upper(word.substr(0, 1)) + std::string(word.substr(1))}) {
            SCOPED_TRACE(spelling);
            EXPECT_EQ(RenderTokens(spelling), "{2}" + spelling);
            EXPECT_EQ(RenderTokens(" " + spelling + "("), "{5} {2}" + spelling + "{7}(");
        }
    }
}

TEST(Keywords, OnlyTheReservedWordsAreKeywords)
{
    // A matching sum must not be enough: "lacol" adds up to 43 just as "local" does. Entries may
    // hold only letters and '_', because a digit would split the line into several tokens and the
    // single "{1}" expected below would no longer fit.
    for (const std::string_view line :
         {// Same hash as a reserved word: anagrams, and other lengths.
          "fi", "lacol", "eslaf", "gnirts", "gnihton", "nelooba", "eurt", "sekat", "fiesle", "lla",
          "ro", "dna", "tes", "neht", "pool", "reyalp", "nruter", "snruter", "noitcnufdne", "if_",
          "_if", "i_f", "ifa", "ia",
          // Longer than any word of its entry.
          "endfunctionx", "ifif", "locals", "strings", "calls",
          // JASS words that are not in the list.
          "native", "type", "extends", "array", "code", "handle", "real", "debug", "not", "null",
          "unit", "endif_", "elif", "endwhile"}) {
        SCOPED_TRACE(std::string(line));
        EXPECT_EQ(RenderTokens(line), "{1}" + std::string(line));
    }
}

// The comparison reads the line eight bytes at a time where it can, in different ways near the
// start and the end of a line; a word must be recognised, and a look-alike refused, anywhere.
TEST(Keywords, RecognisedWhereverTheyStandInTheLine)
{
    // Pairs each spelling with the kind it must get, 2 for a keyword and 1 for an identifier. The
    // underscore look-alikes are built to collide: "_fg" is 31 + 6 + 7 = 44 in three bytes, like
    // "set", and "_jjjjjjjjjd" is 31 + 90 + 4 = 125 in eleven, like "endfunction".
    std::vector<std::pair<std::string, int>> words;
    for (const auto word : kReservedWords) {
        words.emplace_back(std::string(word), 2);
        words.emplace_back(Upper(word), 2);
        words.emplace_back(Alternating(word), 2);
    }
    // Same hash and length as a reserved word: anagrams, and '_' in place of letters.
    for (const std::string_view lookAlike :
         {"fi", "lacol", "eslaf", "tes", "gnirts", "noitcnufdne", "_fg", "_FG", "_jjjjjjjjjd",
          "noitcnuf", "snruter", "slabolgdne"})
        words.emplace_back(std::string(lookAlike), 1);
    for (const auto& [word, kind] : words) {
        // Eleven indents put the word at every offset modulo eight. The three endings leave 0, 1
        // or 18 bytes after it, so it is met both at the very end of the line and with plenty of
        // room behind.
        for (std::size_t indent = 0; indent <= 10; ++indent) {
            for (const std::string_view after : {"", "(", "(abcdefghijklmnop)"}) {
                const std::string line = std::string(indent, ' ') + word + std::string(after);
                SCOPED_TRACE(line);
                // Without an indent there is no blank token at all, so no "{5}" may be expected.
                std::string expected = indent > 0 ? "{5}" + std::string(indent, ' ') : "";
                expected += "{" + std::to_string(kind) + "}" + word;
                if (!after.empty())
                    expected += after.size() == 1 ? "{7}(" : "{7}({1}abcdefghijklmnop{7})";
                EXPECT_EQ(RenderTokens(line), expected);
            }
        }
    }
}

TEST(Keywords, DigitsEndTheIdentifier)
{
    // Digits are not identifier bytes, so a keyword before one is still recognised and a new word
    // can start right after, as in "endif9then". '_' is one, so "set_1" gives the identifier
    // "set_" and not the keyword.
    for (const auto& [line, expected] : {
             std::pair<std::string_view, std::string_view>{"player1", "{2}player{4}1"},
             {"player2", "{2}player{4}2"},
             {"if2", "{2}if{4}2"},
             {"unit1", "{1}unit{4}1"},
             {"endif9then", "{2}endif{4}9{2}then"},
             {"set_1", "{1}set_{4}1"},
         }) {
        SCOPED_TRACE(std::string(line));
        EXPECT_EQ(RenderTokens(line), expected);
    }
}

} // namespace
