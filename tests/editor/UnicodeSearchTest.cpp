// Search without match case in UTF-8: characters compare by Unicode's simple case folding, also
// where a folding changes a character's length in bytes; whole word looks at the characters
// around an occurrence; Replace and Replace All act on what was found. Windows-1252 keeps its
// code page's folding.
#include "EditorScript.h"

#include "SynEditSearchDialogs.h"
#include "SynEditSearchEngine.h"

#include "CodePage.h"
#include "UnicodeTables.h"

#include <gtest/gtest.h>

#include <random>

namespace syn::test {
namespace {

using Matches = std::vector<TSearchMatch>;

const TTextCodec kUtf8(TTextEncoding::Utf8);

// A few words in several scripts, spelled out in bytes.
const std::string kPrivet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";      // Привет
const std::string kPrivetLower = "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"; // привет
const std::string kPrivetUpper = "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"; // ПРИВЕТ
const std::string kSophos = "\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x82";              // σοφος
const std::string kSophosUpper = "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x9F\xCE\xA3";         // ΣΟΦΟΣ
const std::string kSophosSigma = "\xCF\x83\xCE\xBF\xCF\x86\xCE\xBF\xCF\x83";         // σοφοσ
const std::string kKelvin = "\xE2\x84\xAA";        // K, three bytes, folds to k
const std::string kCapitalSharpS = "\xE1\xBA\x9E"; // ẞ, three bytes, folds to ß (two)
const std::string kSharpS = "\xC3\x9F";            // ß
const std::string kAStroke = "\xC8\xBA";           // Ⱥ, two bytes, folds to ⱥ (three)
const std::string kAStrokeLower = "\xE2\xB1\xA5";  // ⱥ

TEST(UnicodeFolding, TheGeneratedTableFoldsAsUnicodeSays)
{
    struct FoldCase
    {
        char32_t from;
        char32_t to;
    };
    const FoldCase cases[] = {
        {U'A', U'a'},       {U'a', U'a'}, {U'1', U'1'}, {0x041F, 0x043F}, // П → п
        {0x0401, 0x0451},                                                 // Ё → ё
        {0x03A3, 0x03C3},                                                 // Σ → σ
        {0x03C2, 0x03C3},                                                 // final ς → σ
        {0x00C9, 0x00E9},                                                 // É → é
        {0x0100, 0x0101},   // Ā → ā, one of a run of pairs
        {0x0101, 0x0101},   // ā stays
        {0x212A, U'k'},     // Kelvin sign
        {0x017F, U's'},     // long s
        {0x1E9E, 0x00DF},   // ẞ → ß (simple folding; the full one would give "ss")
        {0x00DF, 0x00DF},   // ß has no simple folding
        {0x0130, 0x0130},   // İ has none either
        {0x023A, 0x2C65},   // Ⱥ → ⱥ
        {0x10400, 0x10428}, // Deseret, beyond the first plane
        {0x4E2D, 0x4E2D},   // 中 has no case
    };
    for (const FoldCase& c : cases)
        EXPECT_EQ(unicode::SimpleFold(c.from), c.to) << std::hex << static_cast<int>(c.from);

    EXPECT_TRUE(unicode::FoldsFromBeyondAscii(U'k'));
    EXPECT_TRUE(unicode::FoldsFromBeyondAscii(U's'));
    EXPECT_TRUE(unicode::FoldsFromBeyondAscii(0x03C3));  // σ
    EXPECT_TRUE(unicode::FoldsFromBeyondAscii(0x043F));  // п
    EXPECT_FALSE(unicode::FoldsFromBeyondAscii(U'a'));   // only A folds to it
    EXPECT_FALSE(unicode::FoldsFromBeyondAscii(0x041F)); // П folds away
    EXPECT_FALSE(unicode::FoldsFromBeyondAscii(0x4E2D));
}

TEST(UnicodeFolding, FindFoldsEveryScriptInUtf8)
{
    struct FindCase
    {
        const char* name;
        std::string line;
        std::string pattern;
        bool wholeWord;
        Matches expected;
    };
    const FindCase cases[] = {
        {"Cyrillic",
         kPrivet + " " + kPrivetLower + " " + kPrivetUpper,
         kPrivetLower,
         false,
         {{0, 12}, {13, 12}, {26, 12}}},
        {"Cyrillic, upper-case pattern",
         kPrivetLower + "!" + kPrivet,
         kPrivetUpper,
         false,
         {{0, 12}, {13, 12}}},
        {"Greek with final sigma",
         kSophosUpper + " " + kSophos + " " + kSophosSigma,
         kSophos,
         false,
         {{0, 10}, {11, 10}, {22, 10}}},
        {"accented Latin",
         "\xC3\x89lan \xC3\xA9lan \xC3\x89LAN elan",
         "\xC3\xA9lan",
         false,
         {{0, 5}, {6, 5}, {12, 5}}},
        {"ASCII", "CALL call Call", "cAlL", false, {{0, 4}, {5, 4}, {10, 4}}},
        {"the Kelvin sign is longer than the k it folds to",
         kKelvin + "elvin kelvin",
         "KELVIN",
         false,
         {{0, 8}, {9, 6}}},
        {"a pattern with the Kelvin sign",
         "k " + kKelvin + " K",
         kKelvin,
         false,
         {{0, 1}, {2, 3}, {6, 1}}},
        {"capital sharp s folds to the shorter sharp s",
         "STRA" + kCapitalSharpS + "E stra" + kSharpS + "e STRASSE",
         "stra" + kSharpS + "e",
         false,
         {{0, 8}, {9, 7}}},
        {"a stroke folds to a longer letter",
         kAStroke + " " + kAStrokeLower,
         kAStrokeLower,
         false,
         {{0, 2}, {3, 3}}},
        {"places after a moved character stay right",
         kKelvin + " " + kPrivet + " " + kKelvin,
         kPrivetLower + " k",
         false,
         {{4, 16}}},
        {"a byte that is no character stays itself",
         "\xFF" + kPrivet + "\xFF",
         kPrivetLower,
         false,
         {{1, 12}}},
        {"characters without case match as they are",
         "\xE4\xB8\xAD \xE4\xB8\xAD",
         "\xE4\xB8\xAD",
         false,
         {{0, 3}, {4, 3}}},
        // Whole word: letters of any script join a word, digits too; '_' and punctuation part.
        {"whole word beside Cyrillic letters",
         kPrivet + "\xD0\xB8\xD0\xBA " + kPrivet,
         kPrivetLower,
         true,
         {{17, 12}}},
        {"whole word beside accented letters",
         "x\xC3\xA9lan \xC3\xA9lan\xC3\xA9 _\xC3\x89LAN.",
         "\xC3\xA9lan",
         true,
         {{16, 5}}},
        {"whole word beside a digit", kPrivet + "2 " + kPrivet, kPrivetLower, true, {{14, 12}}},
        {"whole word with a moved character", kKelvin + "elvin " + kKelvin, "k", true, {{9, 3}}},
        {"whole word in Greek", kSophos + "\xCE\xB9 " + kSophosUpper, kSophos, true, {{13, 10}}},
    };
    TSynEditSearch search;
    Matches found;
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        search.SetPattern(c.pattern, false, c.wholeWord, kUtf8);
        search.FindAll(c.line, found);
        EXPECT_EQ(found, c.expected);
        // The starts alone are the same occurrences.
        std::vector<int> starts;
        search.FindAll(c.line, starts);
        ASSERT_EQ(starts.size(), c.expected.size());
        for (std::size_t i = 0; i < starts.size(); ++i)
            EXPECT_EQ(starts[i], c.expected[i].Start);
    }
}

TEST(UnicodeFolding, MatchCaseAndWindows1252KeepTheirRules)
{
    TSynEditSearch search;
    Matches found;
    search.SetPattern(kPrivetLower, true, false, kUtf8);
    search.FindAll(kPrivet + " " + kPrivetLower, found);
    EXPECT_EQ(found, (Matches{{13, 12}}));
    search.SetPattern("k", true, false, kUtf8);
    search.FindAll(kKelvin + "k", found);
    EXPECT_EQ(found, (Matches{{3, 1}}));

    // Windows-1252 folds by its code page: é and É, and the bytes of other characters as bytes.
    search.SetPattern("caf\xE9", false, false, TTextCodec(TTextEncoding::Windows1252));
    search.FindAll("CAF\xC9 caf\xE9", found);
    EXPECT_EQ(found, (Matches{{0, 4}, {5, 4}}));
}

// Characters of a text, each a code point folded, or a byte that is no character.
struct Unit
{
    std::size_t start;
    std::size_t length;
    bool valid;
    char32_t value;
};

std::vector<Unit> units(std::string_view text)
{
    std::vector<Unit> out;
    for (std::size_t pos = 0; pos < text.size();) {
        const TDecodedChar ch = kUtf8.Decode(text, pos);
        out.push_back({pos, static_cast<std::size_t>(ch.Length), ch.Valid,
                       ch.Valid ? unicode::SimpleFold(ch.CodePoint) : ch.CodePoint});
        pos += static_cast<std::size_t>(ch.Length);
    }
    return out;
}

bool wordCharacter(const Unit& u)
{
    if (!u.valid)
        return false;
    return u.value < 0x80 ? codepage::IsAlphaNumeric(static_cast<unsigned char>(u.value))
                          : unicode::IsWordCharacter(u.value);
}

// The occurrences the slow way: character by character, left to right, no overlap.
Matches naiveFolded(std::string_view line, std::string_view pattern, bool wholeWord)
{
    const std::vector<Unit> text = units(line);
    const std::vector<Unit> pat = units(pattern);
    auto same = [](const Unit& a, const Unit& b) {
        return a.valid == b.valid && a.value == b.value;
    };
    Matches out;
    std::size_t i = 0;
    while (!pat.empty() && i + pat.size() <= text.size()) {
        bool match = true;
        for (std::size_t j = 0; j < pat.size() && match; ++j)
            match = same(text[i + j], pat[j]);
        const std::size_t after = i + pat.size();
        if (match && wholeWord)
            match = (i == 0 || !wordCharacter(text[i - 1])) &&
                    (after == text.size() || !wordCharacter(text[after]));
        if (match) {
            const std::size_t end = after == text.size() ? line.size() : text[after].start;
            out.push_back({static_cast<int>(text[i].start), static_cast<int>(end - text[i].start)});
            i = after;
        } else {
            ++i;
        }
    }
    return out;
}

TEST(UnicodeFolding, AgreesWithASlowSearch)
{
    const std::vector<std::string> alphabet = {"a",           "A",
                                               "k",           "K",
                                               "s",           " ",
                                               "_",           "1",
                                               "\xFF",        "\xD0",
                                               kKelvin,       "\xC5\xBF" /* ſ */,
                                               kSharpS,       kCapitalSharpS,
                                               "\xCF\x83",    "\xCE\xA3",
                                               "\xCF\x82",    "\xD0\xBF",
                                               "\xD0\x9F",    kAStroke,
                                               kAStrokeLower, "\xE4\xB8\xAD"};
    std::mt19937 rng(22);
    auto randomText = [&](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += alphabet[rng() % alphabet.size()];
        return s;
    };
    TSynEditSearch search;
    Matches found;
    for (int round = 0; round < 4000; ++round) {
        const std::string line = randomText(rng() % 24);
        const std::string pattern = randomText(1 + rng() % 3);
        const bool wholeWord = rng() % 2 == 0;
        search.SetPattern(pattern, false, wholeWord, kUtf8);
        search.FindAll(line, found);
        ASSERT_EQ(found, naiveFolded(line, pattern, wholeWord))
            << "line '" << line << "' pattern '" << pattern << "' word " << wholeWord;
    }
}

TEST(UnicodeFolding, ReplaceActsOnWhatFoldingFound)
{
    struct ReplaceCase
    {
        const char* name;
        std::string start; // marked: '|' the caret
        std::string search;
        std::string replace;
        TSynSearchOptions options;
        int count;
        std::string expected;
    };
    const std::string mir = "\xD0\xBC\xD0\xB8\xD1\x80"; // мир
    const ReplaceCase cases[] = {
        {"Replace All in Cyrillic", "|" + kPrivet + ", " + kPrivetUpper + " " + kPrivetLower,
         kPrivetLower, mir, ssoReplaceAll, 3, mir + ", " + mir + " " + mir + "|"},
        {"Replace All over characters that fold to another length",
         "|STRA" + kCapitalSharpS + "E " + kKelvin + " stra" + kSharpS + "e k",
         "stra" + kSharpS + "e", "x", ssoReplaceAll, 2, "x " + kKelvin + " x| k"},
        {"Replace All of the Kelvin sign's k", "|" + kKelvin + "m km", "k", "K", ssoReplaceAll, 2,
         "Km K|m"},
        {"Replace All backwards", kSophosUpper + " " + kSophos + "|", kSophosSigma, "x",
         ssoReplaceAll | ssoBackwards, 2, "|x x"},
        {"Replace one", "|" + kKelvin + "elvin kelvin", "kelvin", "K", ssoReplace, 1, "K| kelvin"},
        {"Find selects the longer occurrence", "|ab" + kKelvin + "c", "K", "", 0, 1,
         "ab^" + kKelvin + "|c"},
        {"Whole word beside letters of another script", "|" + kPrivet + "\xD0\xB8 " + kPrivet,
         kPrivetLower, "x", ssoReplaceAll | ssoWholeWord, 1, kPrivet + "\xD0\xB8 x|"},
    };
    for (const ReplaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        TSynEdit editor;
        editor.SetEncoding(TTextEncoding::Utf8);
        Load(editor, c.start);
        const std::string before = editor.Lines().Text();
        EXPECT_EQ(editor.SearchReplace(c.search, c.replace, c.options), c.count);
        EXPECT_EQ(Render(editor), Canonical(c.expected));
        editor.Undo();
        EXPECT_EQ(editor.Lines().Text(), before);
    }
}

TEST(UnicodeFolding, FindAgainPassesAnOccurrenceSelectedInAnyCase)
{
    // Selected backwards, so the caret stands at its start: F3 goes on after it.
    TSynEdit editor;
    editor.SetEncoding(TTextEncoding::Utf8);
    Load(editor, "|" + kPrivet + "^ " + kPrivetLower);
    FakeBeep beep;
    EXPECT_EQ(FindAgain(editor, kPrivetLower, 0, true, beep), 1);
    EXPECT_EQ(Render(editor), Canonical(kPrivet + " ^" + kPrivetLower + "|"));
}

} // namespace
} // namespace syn::test
