// Loading the word-list files: line breaks, NUL, the final break, and a missing file.
#include "WordList.h"
#include "TempDir.h"

#include "SynEditError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct LoadCase
{
    // Becomes part of the test's name through the generator below, so it must be unique and use
    // only letters, digits and underscores.
    const char* name;
    std::string bytes;
    Lines expected;
};

class WordListLoad : public ::testing::TestWithParam<LoadCase>
{
};

TEST_P(WordListLoad, CutsTheFileIntoEntries)
{
    const TempDir dir;
    syn::WordList list;
    // Loading must replace this entry, also where the file yields no entries at all, as in
    // empty_file and nul_first.
    list.Add("left over from before");
    list.LoadFromFile(dir.write("list.txt", GetParam().bytes));
    EXPECT_EQ(list.Lines(), GetParam().expected);
}

// CR LF counts as one break, so "a\r\r\nb" has two breaks and one empty entry between them. A
// final break ends the last entry without adding another, which is why "\r\n" gives one empty
// entry and an empty file none. The NUL cases pass a length, because a string built from the bare
// literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, WordListLoad,
    ::testing::Values(LoadCase{"crlf", "alpha\r\nbeta\r\n", {"alpha", "beta"}},
                      LoadCase{"lone_cr", "alpha\rbeta\rgamma", {"alpha", "beta", "gamma"}},
                      LoadCase{"lone_lf", "alpha\nbeta\n", {"alpha", "beta"}},
                      LoadCase{"mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
                      LoadCase{"no_final_break", "alpha", {"alpha"}},
                      LoadCase{"cr_then_crlf", "a\r\r\nb", {"a", "", "b"}},
                      LoadCase{"empty_middle", "a\n\n\nb\n", {"a", "", "", "b"}},
                      LoadCase{"only_break", "\r\n", {""}}, LoadCase{"empty_file", "", {}},
                      LoadCase{"nul_ends_text", std::string("a\nb\0c\nd\n", 8), {"a", "b"}},
                      LoadCase{"nul_first", std::string("\0a\nb", 4), {}},
                      LoadCase{"tabs_codes_and_high_bytes_kept",
                               "int\t\x03"
                               "BName\t(x)\n\xE9t\xE9 \n",
                               {"int\t\x03"
                                "BName\t(x)",
                                "\xE9t\xE9 "}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(WordList, MissingFileNamesTheFileAsPassedAndKeepsTheList)
{
    const TempDir dir;
    syn::WordList list;
    list.Add("kept");
    try {
        list.LoadFromFile("no-such-folder/unitsItemList.txt");
        FAIL() << "no error for a missing file";
    } catch (const syn::ESynError& e) {
        EXPECT_STREQ(e.what(), "Cannot open file no-such-folder/unitsItemList.txt");
    }
    // The failed load must not have cleared the list first.
    EXPECT_EQ(list.Lines(), Lines{"kept"});

    // A folder of that name cannot be opened as a list either.
    std::filesystem::create_directory(dir.path() / "unitsItemList.txt");
    EXPECT_THROW(list.LoadFromFile(dir.file("unitsItemList.txt")), syn::ESynError);
}

TEST(WordList, RelativeNamesAreLookedUpInTheWorkingDirectory)
{
    const TempDir dir;
    dir.write("unitsInsertList.txt", "CreateUnit(\r\n");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    syn::WordList list;
    list.LoadFromFile("unitsInsertList.txt");
    // The working directory belongs to the whole process, so it is put back before dir removes the
    // folder and before other tests look up relative names.
    std::filesystem::current_path(previous);
    EXPECT_EQ(list.Lines(), Lines{"CreateUnit("});
}

} // namespace

namespace {

TEST(ShippedWordLists, PairLineForLineAndEveryEntryHasANameColumn)
{
    const std::string folder = std::string(JASS_SOURCE_DIR) + "/wordlists/";
    syn::WordList items;
    syn::WordList inserts;
    items.LoadFromFile(folder + "unitsItemList.txt");
    inserts.LoadFromFile(folder + "unitsInsertList.txt");
    // Two empty lists would pass everything below, as the loop would never run.
    ASSERT_GT(items.Count(), 0);
    EXPECT_EQ(items.Count(), inserts.Count());
    // The count check above does not stop the test, so the loop is bounded by both lists.
    for (int i = 0; i < items.Count() && i < inserts.Count(); ++i) {
        const std::string& entry = items.Get(i);
        const auto tab = entry.find('\t');
        // Must stop here: without a TAB, tab + 1 would wrap to 0 and the name would be cut from
        // the wrong place.
        ASSERT_NE(tab, std::string::npos) << "line " << i + 1;
        // The insert line starts with the name the entry is matched on.
        const auto nameEnd = entry.find('\t', tab + 1);
        // For "nothing\tAiSleep\t(real seconds)" the TABs are at 7 and 15, giving 15 - 7 - 1 = 7
        // bytes. Without a second TAB nameEnd is npos, the length is huge, and substr stops at the
        // end of the entry.
        const std::string name = entry.substr(tab + 1, nameEnd - tab - 1);
        EXPECT_EQ(inserts.Get(i).rfind(name, 0), 0u) << "line " << i + 1 << ": " << name;
    }
}

} // namespace
