// The word-list builder on small scripts: what each declaration becomes, what is left out, and
// scripts read in order.
#include "WordListBuilder.h"
#include "SynEditError.h"
#include "WordList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Item and insert lines of the declarations, one "item => insert" per entry.
std::vector<std::string> entries(const std::vector<wordlists::ApiScript>& scripts)
{
    std::vector<std::string> out;
    for (const wordlists::Declaration& d : wordlists::ReadDeclarations(scripts))
        out.push_back(wordlists::ItemLine(d) + " => " + d.insert);
    return out;
}

TEST(WordListBuilder, EachDeclarationBecomesOneEntry)
{
    struct Case
    {
        const char* script;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"globals\n    constant integer A = 1 +\t2 // two\nendglobals\n",
         {"constant\tA\tinteger = 1 + 2 => A"}},
        {"globals\n    constant string S = \"a  //  b\"\nendglobals\n",
         {"constant\tS\tstring = \"a // b\" => S"}},
        {"constant native GetX takes nothing returns real\n", {"real\tGetX\t() => GetX()"}},
        {"function F takes code c, integer n returns boolean\n    return true\nendfunction\n",
         {"boolean\tF\t(code c, integer n) => F("}},
        {"type unit extends handle\n", {"type\tunit\textends handle => unit"}},
        // Variables, and declarations the parser had to guess at, are nothing to complete.
        {"globals\n    integer g = 1\nendglobals\n", {}},
        {"native Broken takes integer\nnative Fine takes nothing returns nothing\n",
         {"nothing\tFine\t() => Fine()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(entries({{"api.j", c.script}}), c.expected);
    }
}

TEST(WordListBuilder, EachScriptSeesTheTypesOfThoseBefore)
{
    EXPECT_EQ(entries({{"common.j", "type unit extends handle\n"},
                       {"extra.j", "native Last takes unit u returns unit\n"}}),
              (std::vector<std::string>{"type\tunit\textends handle => unit",
                                        "unit\tLast\t(unit u) => Last("}));
}

TEST(WordListBuilder, ScriptsWithoutDeclarationsBuildNothing)
{
    EXPECT_THROW(wordlists::BuildWordLists({{"empty.j", "globals\nendglobals\n"}}), syn::ESynError);
    const wordlists::WordLists lists =
        wordlists::BuildWordLists({{"a.j", "native N takes nothing returns nothing\n"}});
    EXPECT_NE(lists.items.find("keyword\tlocal\n"), std::string::npos);
    EXPECT_NE(lists.inserts.find("\nN()\n"), std::string::npos);
}

// Tools > Build Word Lists replaces the shipped default lists: their block templates stay, each
// with its own insert line and right after the keyword of its name, as the shipped lists have it.
TEST(WordListBuilder, BuiltListsKeepTheShippedBlockTemplates)
{
    const std::string shipped = std::string(JASS_SOURCE_DIR) + "/wordlists/";
    syn::WordList shippedItems;
    syn::WordList shippedInserts;
    shippedItems.LoadFromFile(shipped + wordlists::kItemListFile);
    shippedInserts.LoadFromFile(shipped + wordlists::kInsertListFile);
    ASSERT_EQ(shippedItems.Count(), shippedInserts.Count());

    const wordlists::WordLists built =
        wordlists::BuildWordLists({{"a.j", "native N takes nothing returns nothing\n"}});
    syn::WordList items;
    syn::WordList inserts;
    items.SetText(built.items);
    inserts.SetText(built.inserts);
    ASSERT_EQ(items.Count(), inserts.Count());

    auto blocks = [](const syn::WordList& list, const syn::WordList& insertList) {
        std::vector<std::string> out;
        for (int i = 0; i < list.Count(); ++i) {
            if (list.Get(i).rfind("block\t", 0) != 0)
                continue;
            const std::string name = list.Get(i).substr(6, list.Get(i).find('\t', 6) - 6);
            const std::string keyword = "keyword\t" + name;
            const bool afterKeyword = i > 0 && (list.Get(i - 1) == keyword ||
                                                list.Get(i - 1).rfind(keyword + '\t', 0) == 0);
            out.push_back(list.Get(i) + " => " + insertList.Get(i) +
                          (afterKeyword ? "" : " (not after its keyword)"));
        }
        return out;
    };
    const std::vector<std::string> expected = blocks(shippedItems, shippedInserts);
    EXPECT_EQ(expected.size(), 12u); // if, loop, function and the other blocks
    EXPECT_EQ(blocks(items, inserts), expected);
}

} // namespace
