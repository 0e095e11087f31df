// The jass-wordlists program, run on a small API script of our own.
#include "CompletionMatch.h"
#include "JassLexicon.h"
#include "RunProgram.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "WordList.h"
#include "WordListBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Absolute, so that a tool started in another folder finds it too.
const std::string kData = testfiles::Utf8Of(std::filesystem::absolute(
    testfiles::PathOf(std::string(JASS_SOURCE_DIR) + "/tests/completion/data/")));

using RunResult = testfiles::ProgramResult;

RunResult runTool(const std::vector<std::string>& args)
{
    return testfiles::RunProgram(JASS_WORDLISTS_TOOL, args);
}

// Splits at line feeds. A final line feed adds no empty entry, but an empty line inside the text
// does: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // With no further line feed, end is npos and the count is huge, which substr cuts to what
        // is left.
        out.push_back(text.substr(start, end - start));
        // npos + 1 would wrap to 0 and start the loop over for ever, so after the last piece start
        // moves to the end of the text instead.
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

// Whether an item line is one of the language's own words rather than a declaration.
bool isLanguageWord(const std::string& item)
{
    if (item.rfind("keyword\t", 0) == 0)
        return true;
    // A basic type's line ends after its name, so the whole line must match; a declared type goes
    // on with a tab and its parent, as in "type\tagent\textends handle", and is not taken for one.
    for (const std::string_view type : jass::lexicon::kBuiltinTypes) {
        if (item == "type\t" + std::string(type))
            return true;
    }
    return false;
}

TEST(JassWordlists, BuildsTheTwoListsFromApiScripts)
{
    const TempDir out;
    const RunResult run = runTool({"-o", out.path().string(), kData + "api.j", kData + "extra.ai"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::vector<std::string> items = lines(TempDir::read(out.file("unitsItemList.txt")));
    const std::vector<std::string> inserts = lines(TempDir::read(out.file("unitsInsertList.txt")));
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(items.size(), inserts.size());
    std::string declaredItems;
    std::string declaredInserts;
    std::vector<std::string> words;
    std::size_t templates = 0;
    // Puts each pair of lines into one of three groups: block templates are counted, language
    // words collected, and declarations joined in file order for the two literal comparisons.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].rfind("block\t", 0) == 0) {
            ++templates; // the builder's own test compares them with the shipped lists
        } else if (isLanguageWord(items[i])) {
            // A keyword or basic type inserts itself.
            EXPECT_EQ(items[i].substr(items[i].find('\t') + 1), inserts[i]);
            words.push_back(inserts[i]);
        } else {
            declaredItems += items[i] + '\n';
            declaredInserts += inserts[i] + '\n';
        }
    }
    // An item holds a kind or return type, the name and a detail, parted by tabs. The order
    // ignores case, so ARENA_SIZE comes after AiThink.
    EXPECT_EQ(declaredItems, "type\tagent\textends handle\n"
                             "nothing\tAiSleep\t(real seconds)\n"
                             "nothing\tAiThink\t()\n"
                             "constant\tARENA_SIZE\treal = 2048.0\n"
                             "nothing\tClearArena\t()\n"
                             "hero\tCurrentHero\t()\n"
                             "constant\tGREETING\tstring = \"hi // not a comment\"\n"
                             "type\thero\textends widget\n"
                             "integer\tHeroCount\t()\n"
                             "constant\tHERO_CODE\tinteger = 'Hpal'\n"
                             "constant\tMAX_HEROES\tinteger = 12\n"
                             "nothing\tMoveHero\t(hero h, real x, real y)\n"
                             "hero\tSpawnHero\t(integer kind, real x, real y)\n"
                             "type\twidget\textends agent\n");
    // One insert for each item above, in the same order: a function without parameters gets "()",
    // one with parameters stops at "(", and types and constants are the bare name.
    EXPECT_EQ(declaredInserts,
              "agent\nAiSleep(\nAiThink()\nARENA_SIZE\nClearArena()\nCurrentHero()\nGREETING\n"
              "hero\nHeroCount()\nHERO_CODE\nMAX_HEROES\nMoveHero(\nSpawnHero(\nwidget\n");

    // Every keyword and basic type is there once, sorted in among the declarations, so that
    // "loc" offers "local".
    std::vector<std::string> expectedWords(jass::lexicon::kKeywords.begin(),
                                           jass::lexicon::kKeywords.end());
    expectedWords.insert(expectedWords.end(), jass::lexicon::kBuiltinTypes.begin(),
                         jass::lexicon::kBuiltinTypes.end());
    // Both sides are sorted, so the comparison ignores order but still fails on a missing, extra
    // or doubled word.
    std::sort(expectedWords.begin(), expectedWords.end());
    std::vector<std::string> sortedWords = words;
    std::sort(sortedWords.begin(), sortedWords.end());
    EXPECT_EQ(sortedWords, expectedWords);
    const auto local = std::find(items.begin(), items.end(), "keyword\tlocal");
    ASSERT_NE(local, items.end());
    EXPECT_TRUE(syn::MatchesWord(syn::MatchText(*local), "loc"));
    // The sort key of an item: its name up to the tab, in upper case. The direction of folding
    // matters for the underscore, which lies between the two cases in ASCII: HEROCOUNT sorts
    // before HERO_CODE, while in lower case it would come after.
    const auto foldedName = [](const std::string& item) {
        std::string name = std::string(syn::MatchText(item));
        name = name.substr(0, name.find('\t'));
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    // Covers the whole list, templates included; neighbours with equal names pass.
    EXPECT_TRUE(
        std::is_sorted(items.begin(), items.end(), [&](const std::string& a, const std::string& b) {
            return foldedName(a) < foldedName(b);
        }));

    // The pair loads as the editor loads it, line for line, and no temporary file is left.
    syn::WordList itemList;
    syn::WordList insertList;
    itemList.LoadFromFile(out.file("unitsItemList.txt"));
    insertList.LoadFromFile(out.file("unitsInsertList.txt"));
    EXPECT_EQ(templates, wordlists::BlockTemplates().size());
    // 14 is the number of declarations in the literal above.
    EXPECT_EQ(itemList.Count(), 14 + static_cast<int>(expectedWords.size() + templates));
    EXPECT_EQ(insertList.Count(), itemList.Count());
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(out.path()))
        ++files;
    EXPECT_EQ(files, 2);
}

TEST(JassWordlists, CreatesTheOutputFolder)
{
    const TempDir parent;
    // Neither "new" nor "lists" exists yet, so two levels have to be created.
    const std::string folder = parent.file("new/lists");
    const RunResult run = runTool({"-o", folder, kData + "api.j"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(TempDir::read(folder + "/unitsItemList.txt").find("SpawnHero"), std::string::npos);
    EXPECT_NE(TempDir::read(folder + "/unitsInsertList.txt").find("SpawnHero("), std::string::npos);
}

TEST(JassWordlists, FailuresExitWithOneAndLeaveTheOldListsAlone)
{
    struct FailCase
    {
        const char* what;
        std::vector<std::string> args; // "OUT" stands for the output folder
        std::string message;
    };
    // The missing script stands after a good one, so a script that can be read must not lead to a
    // write on its own. In the last case OUT/unitsItemList.txt is a file written below, so no
    // folder can be made under it.
    const std::vector<FailCase> cases = {
        {"missing script",
         {"-o", "OUT", kData + "api.j", "no-such.j"},
         "Cannot open file no-such.j"},
        {"no output folder", {kData + "api.j"}, "no output folder"},
        {"no script", {"-o", "OUT"}, "no script"},
        {"unknown option", {"-x", "-o", "OUT", kData + "api.j"}, "unknown option -x"},
        {"output folder under a file",
         {"-o", "OUT/unitsItemList.txt/sub", kData + "api.j"},
         "Cannot create folder"},
    };
    for (const FailCase& c : cases) {
        const TempDir out;
        out.write("unitsItemList.txt", "old items\n");
        out.write("unitsInsertList.txt", "old inserts\n");
        std::vector<std::string> args;
        for (const std::string& arg : c.args) {
            // A leading OUT is replaced and the rest kept: "OUT/unitsItemList.txt/sub" becomes the
            // scratch path followed by "/unitsItemList.txt/sub".
            args.push_back(arg.rfind("OUT", 0) == 0 ? out.path().string() + arg.substr(3) : arg);
        }
        const RunResult run = runTool(args);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(TempDir::read(out.file("unitsItemList.txt")), "old items\n") << c.what;
        EXPECT_EQ(TempDir::read(out.file("unitsInsertList.txt")), "old inserts\n") << c.what;
    }
}

TEST(JassWordlists, AScriptWithoutDeclarationsWritesNothing)
{
    const TempDir out;
    // The script lives in a second folder, so that the output folder holds nothing but what the
    // tool puts there.
    const TempDir scratch;
    const std::string script =
        scratch.write("empty.j", "// nothing here\r\nglobals\r\nendglobals\r\n");
    // An empty globals block counts as no declaration, and the run fails instead of writing lists
    // with just the language's own words.
    const RunResult run = runTool({"-o", out.path().string(), script});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("nothing written"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out.file("unitsItemList.txt")));
}

} // namespace
