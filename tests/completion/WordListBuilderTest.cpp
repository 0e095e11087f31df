// The word-list builder on small scripts: what each declaration becomes, what is left out, and
// scripts read in order.
#include "WordListBuilder.h"
#include "SynEditError.h"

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

} // namespace
