// The vJASS highlighter's scanner: texts (lines cut at LF, scanned in order as the editor scans
// them) and their expected "{kind}text" renderings, and the same texts in the JASS highlighter.
#include "SynHighlighterVJASS.h"
#include "TokenRender.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;
using jass_test::RenderLines;
using jass_test::RenderTokens;

namespace {

struct ScanCase
{
    std::string_view text;
    std::string_view expected;
};

void ExpectVJassScans(std::initializer_list<ScanCase> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "text: \"" << std::string(c.text) << '"');
        syn::TSynVJASSSyn hl;
        EXPECT_EQ(RenderLines(hl, c.text), std::string(c.expected));
    }
}

std::string RenderJass(std::string_view text)
{
    syn::TSynJASSSyn hl;
    return RenderLines(hl, text);
}

std::string RenderVJass(std::string_view text)
{
    syn::TSynVJASSSyn hl;
    return RenderLines(hl, text);
}

// The words vJASS colours beyond JASS's reserved words, with their letter case.
const std::vector<std::string_view> kVJassWords = {
    "library",       "library_once", "endlibrary",   "scope",       "endscope",     "requires",
    "needs",         "uses",         "optional",     "initializer", "private",      "public",
    "static",        "struct",       "endstruct",    "interface",   "endinterface", "method",
    "endmethod",     "module",       "endmodule",    "implement",   "readonly",     "stub",
    "operator",      "delegate",     "defaults",     "keyword",     "hook",         "key",
    "thistype",      "this",         "super",        "alias",       "array",        "debug",
    "extends",       "native",       "not",          "null",        "type",         "SCOPE_PREFIX",
    "SCOPE_PRIVATE", "DEBUG_MODE",   "LIBRARY_Base", "LIBRARY_x",
};

TEST(VJassKeywords, AreReservedWordsInVJassAndIdentifiersInJass)
{
    for (const std::string_view word : kVJassWords) {
        SCOPED_TRACE(std::string(word));
        EXPECT_EQ(RenderVJass(word), "{2}" + std::string(word));
        EXPECT_EQ(RenderJass(word), "{1}" + std::string(word));
    }
    EXPECT_EQ(RenderVJass("library Foo initializer Init requires optional Bar"),
              "{2}library{5} {1}Foo{5} {2}initializer{5} {1}Init{5} {2}requires{5} "
              "{2}optional{5} {1}Bar");
    EXPECT_EQ(RenderJass("library Foo initializer Init requires optional Bar"),
              "{1}library{5} {1}Foo{5} {1}initializer{5} {1}Init{5} {1}requires{5} "
              "{1}optional{5} {1}Bar");
}

TEST(VJassKeywords, VJassWordsHaveTheirCaseAndJassWordsKeepTheirs)
{
    ExpectVJassScans({
        // vJASS's words only in their own case.
        {"Library STRUCT Scope_Prefix Debug_Mode", "{1}Library{5} {1}STRUCT{5} {1}Scope_Prefix{5} "
                                                   "{1}Debug_Mode"},
        {"libraryx LIBRARY_ library_ Library_Foo", "{1}libraryx{5} {1}LIBRARY_{5} {1}library_{5} "
                                                   "{1}Library_Foo"},
        // JASS's reserved words as JASS colours them: letter case does not matter.
        {"IF x THEN", "{2}IF{5} {1}x{5} {2}THEN"},
        {"endfunction ENDFUNCTION", "{2}endfunction{5} {2}ENDFUNCTION"},
        // A digit ends a word, as in JASS.
        {"LIBRARY_A1 struct2", "{2}LIBRARY_A{4}1{5} {2}struct{4}2"},
    });
}

TEST(VJassKeywords, AWordAfterTheMemberDotNamesAMember)
{
    ExpectVJassScans({
        {"set this.x = thistype.key", "{2}set{5} {2}this{7}.{1}x{5} {7}={5} {2}thistype{7}.{1}key"},
        {"a.if.struct.integer", "{1}a{7}.{1}if{7}.{1}struct{7}.{1}integer"},
        {"call .destroy()", "{2}call{5} {7}.{1}destroy{7}({7})"},
        // Only directly after the dot.
        {"a. if", "{1}a{7}.{5} {2}if"},
        {"x.\nstruct", "{1}x{7}.\n{2}struct"},
    });
}

TEST(VJassSymbols, DotAndColonAreOperators)
{
    ExpectVJassScans({
        {"i:A", "{1}i{7}:{1}A"},
        {"a.b", "{1}a{7}.{1}b"},
        {"f().x", "{1}f{7}({7}){7}.{1}x"},
        {"...", "{7}.{7}.{7}."},
        // A real literal still wins.
        {".5 + 1. + 3.25", "{4}.5{5} {7}+{5} {4}1.{5} {7}+{5} {4}3.25"},
        {"1..2", "{4}1{7}.{4}.2"},
    });
    EXPECT_EQ(RenderJass("i:A.b"), "{1}i{8}:{1}A{4}.{1}b");
}

TEST(VJassComments, DelimitedCommentsNestAndSpanLines)
{
    ExpectVJassScans({
        {"/* a */ b", "{0}/* a */{5} {1}b"},
        {"x/**/y", "{1}x{0}/**/{1}y"},
        {"/* a /* b */ c */ d", "{0}/* a /* b */ c */{5} {1}d"},
        {"x /* a\n  /* b */\n c */ if", "{1}x{5} {0}/* a\n{0}  /* b */\n{0} c */{5} {2}if"},
        {"/* /*\n*/\nstill */ out", "{0}/* /*\n{0}*/\n{0}still */{5} {1}out"},
        // "//" means nothing inside a delimited comment, "/*" nothing inside a "//" comment.
        {"/* // */ x", "{0}/* // */{5} {1}x"},
        {"// /* no\nx", "{0}// /* no\n{1}x"},
        // Pairs are taken from the left.
        {"/*/ x */ y", "{0}/*/ x */{5} {1}y"},
        {"/* a */*/", "{0}/* a */{7}*{7}/"},
        // Unclosed: it runs to the end of the text.
        {"/* open\nendfunction\n", "{0}/* open\n{0}endfunction\n"},
        // An empty line inside a comment stays inside it.
        {"/*\n\n*/x", "{0}/*\n\n{0}*/{1}x"},
    });
    // In JASS there is no delimited comment.
    EXPECT_EQ(RenderJass("/* a */"), "{7}/{7}*{5} {1}a{5} {7}*{7}/");
}

TEST(VJassComments, StringsProtectTheOpenerAndRawcodesDoNot)
{
    ExpectVJassScans({
        {R"(s = "/*" + x)", R"({1}s{5} {7}={5} {6}"/*"{5} {7}+{5} {1}x)"},
        // A backslash escapes a quote inside a string.
        {R"("a\"/*" x)", R"({6}"a\"/*"{5} {1}x)"},
        {R"("a\\" x)", R"({6}"a\\"{5} {1}x)"},
        {"\"a\\", "{6}\"a\\"},
        // The preprocessor reads only double quotes: "/*" inside a rawcode opens a comment.
        {"'/*' x\n*/ y", "{0}'{0}/*' x\n{0}*/{5} {1}y"},
        {"'hfoo' '\\\\'", "{0}'hfoo'{5} {0}'\\\\'"},
    });
}

TEST(VJassDirectives, DirectiveWordsAtTheLineStart)
{
    ExpectVJassScans({
        {"//! textmacro Foo takes A, B", "{9}//! textmacro{0} Foo takes A, B"},
        {"  \t//!   import \"x.j\"", "{5}  \t{9}//!   import{0} \"x.j\""},
        {"//!loaddata \"a.slk\"", "{9}//!loaddata{0} \"a.slk\""},
        {"//! inject main", "{9}//! inject{0} main"},
        {"//! dovjassinit", "{9}//! dovjassinit"},
        {"//! external ObjectMerger w3a", "{9}//! external{0} ObjectMerger w3a"},
        // Unknown words, other letter case, or "//!" after code: an ordinary comment.
        {"//! foo bar", "{0}//! foo bar"},
        {"//! NOVJASS", "{0}//! NOVJASS"},
        {"//! textmacrox", "{0}//! textmacrox"},
        {"//!", "{0}//!"},
        {"// ! import", "{0}// ! import"},
        {"x //! import \"a\"", "{1}x{5} {0}//! import \"a\""},
        {"//! library A", "{0}//! library A"},
        // Delimited comments before it do not count: the usual way to hide a region from a
        // plain JASS reader.
        {"/* api *///! novjass\nx\n//! endnovjass", "{0}/* api */{9}//! novjass\n{0}x\n"
                                                    "{9}//! endnovjass"},
        {"/*\n*/ //! zinc\n//! endzinc", "{0}/*\n{0}*/{5} {9}//! zinc\n{9}//! endzinc"},
    });
    EXPECT_EQ(RenderJass("//! textmacro Foo"), "{0}//! textmacro Foo");
}

TEST(VJassDirectives, RunTextMacroArgumentsAreStrings)
{
    ExpectVJassScans({
        {R"(//! runtextmacro optional M("a", "b\"c"))",
         R"({9}//! runtextmacro{0} optional M({6}"a"{0}, {6}"b\"c"{0}))"},
        {R"(//! runtextmacro M(""))", R"({9}//! runtextmacro{0} M({6}""{0}))"},
        {R"(//! runtextmacro M("open)", R"({9}//! runtextmacro{0} M({6}"open)"},
        {"//! runtextmacro", "{9}//! runtextmacro"},
        // Only on its own line, and only the arguments.
        {R"(//! runtextmacro M("a")
x "s")",
         R"({9}//! runtextmacro{0} M({6}"a"{0})
{1}x{5} {6}"s")"},
    });
}

TEST(VJassRegions, NovjassRegionsAreCommentsAndNest)
{
    ExpectVJassScans({
        {"//! novjass\ncall f(\"x\")\n//! endnovjass\ncall f()",
         "{9}//! novjass\n{0}call{0} {0}f{0}({0}\"x\"{0})\n{9}//! endnovjass\n"
         "{2}call{5} {1}f{7}({7})"},
        {"//! novjass\n//! novjass\n//! endnovjass\nx\n//! endnovjass\nx",
         "{9}//! novjass\n{9}//! novjass\n{9}//! endnovjass\n{0}x\n{9}//! endnovjass\n{1}x"},
        // Delimited comments are taken out first: a directive inside one is comment text.
        {"//! novjass\n/*\n//! endnovjass\n*/\n//! endnovjass\nx",
         "{9}//! novjass\n{0}/*\n{0}//! endnovjass\n{0}*/\n{9}//! endnovjass\n{1}x"},
        // The region's text is dropped, directives and all.
        {"//! novjass\n//! textmacro M\n//! endnovjass\n$A$",
         "{9}//! novjass\n{0}//! textmacro M\n{9}//! endnovjass\n{8}${1}A{8}$"},
        // A closer without its opener is still a directive, and changes nothing.
        {"//! endnovjass\nx", "{9}//! endnovjass\n{1}x"},
        {"//! novjass trailing words\nx", "{9}//! novjass{0} trailing words\n{0}x"},
    });
}

TEST(VJassRegions, ZincRegionsShowNoVJassWords)
{
    ExpectVJassScans({
        {"//! zinc\nlibrary L { function f() -> integer { return 1; } } // c\n//! endzinc\nlibrary",
         "{9}//! zinc\n{1}library{5} {1}L{5} {8}{{5} {1}function{5} {1}f{7}({7}){5} {7}-{7}>{5} "
         "{1}integer{5} {8}{{5} {1}return{5} {4}1{8};{5} {8}}{5} {8}}{5} {0}// c\n"
         "{9}//! endzinc\n{2}library"},
        // Inside Zinc only its closer is a directive.
        {"//! zinc\n//! novjass\nx\n//! endzinc\nx",
         "{9}//! zinc\n{0}//! novjass\n{1}x\n{9}//! endzinc\n{1}x"},
    });
}

TEST(VJassMacros, PlaceholdersInsideATextmacroBody)
{
    ExpectVJassScans({
        {"//! textmacro M takes A, B2\n"
         "function Get$A$ takes nothing returns $B2$\n"
         "return \"$A$ x\" + '$A$'\n"
         "// $A$ c\n"
         "/* $A$ */\n"
         "//! endtextmacro\n"
         "$A$",
         "{9}//! textmacro{0} M takes A, B2\n"
         "{2}function{5} {1}Get{10}$A${5} {2}takes{5} {2}nothing{5} {2}returns{5} {10}$B2$\n"
         "{2}return{5} {6}\"{10}$A${6} x\"{5} {7}+{5} {0}'{10}$A${0}'\n"
         "{0}// {10}$A${0} c\n"
         "{0}/* {10}$A${0} */\n"
         "{9}//! endtextmacro\n"
         "{8}${1}A{8}$"},
        // What is no placeholder keeps its place in the code, literal or comment.
        {"//! textmacro M\n$5 $ab $$ $\n\"cost $5\" x\n\"$A$$B$\"\n\"a\\$A$\"\n/*$\n*/",
         "{9}//! textmacro{0} M\n{8}$5{5} {8}$ab{5} {8}${8}${5} {8}$\n"
         "{6}\"cost {6}$5\"{5} {1}x\n{6}\"{10}$A${10}$B${6}\"\n{6}\"a\\{10}$A${6}\"\n{0}/*$\n"
         "{0}*/"},
        // A placeholder followed by the end of its literal.
        {"//! textmacro M\n\"$A$\n'$A$/* c */", "{9}//! textmacro{0} M\n{6}\"{10}$A$\n"
                                                "{0}'{10}$A${0}/* c */"},
    });
}

// The range the editor stores for a line holds only what crosses lines; a highlighter given a
// line's stored range scans it as the scan of the whole text did.
TEST(VJassRange, StoredRangesReproduceTheScanOfEachLine)
{
    const std::vector<std::string_view> lines = {
        "library A /* open",
        "  /* nested */ still",
        "*/ //! textmacro M takes X",
        "set $X$.y = \"$X$ a /* b\" // $X$",
        "//! endtextmacro",
        "//! novjass",
        "/* x */ //! novjass",
        "//! endnovjass",
        "call f() //! endnovjass",
        "//! endnovjass",
        "//! zinc",
        "function f() -> integer",
        "//! endzinc",
        "//! runtextmacro M(\"q\")",
        "x.",
        "struct",
    };
    syn::TSynVJASSSyn editor;
    editor.ClearRange();
    std::vector<std::intptr_t> stored;
    std::vector<std::string> walked;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        stored.push_back(editor.CurrentRange());
        EXPECT_EQ(stored.back() & ~static_cast<std::intptr_t>(syn::vjass_range::kBetweenLines), 0)
            << "line " << i;
        walked.push_back(RenderTokens(editor, lines[i], static_cast<int>(i)));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        syn::TSynVJASSSyn fresh;
        fresh.RestoreRange(stored[i]);
        EXPECT_EQ(RenderTokens(fresh, lines[i], 0), walked[i]) << "line " << i;
    }
    // The walk went through every kind of region.
    EXPECT_NE(stored[1], 0);
    EXPECT_NE(syn::vjass_range::CommentDepth(static_cast<std::uint32_t>(stored[2])), 0u);
    EXPECT_NE(stored[3] & syn::vjass_range::kTextMacro, 0);
    EXPECT_EQ(syn::vjass_range::NovjassDepth(static_cast<std::uint32_t>(stored[7])), 2u);
    EXPECT_NE(stored[11] & syn::vjass_range::kZinc, 0);
    EXPECT_EQ(stored.back(), 0);
    EXPECT_EQ(walked.back(), "{2}struct");
}

TEST(VJassRange, ClearAndRestore)
{
    syn::TSynVJASSSyn hl;
    hl.StartLine("/* /* open", 0);
    hl.ScanToLineEnd();
    EXPECT_EQ(hl.CurrentRange(), 2);
    hl.ClearRange();
    EXPECT_EQ(hl.CurrentRange(), 0);
    EXPECT_EQ(RenderTokens(hl, "x */"), "{1}x{5} {7}*{7}/");
    hl.RestoreRange(1);
    EXPECT_EQ(RenderTokens(hl, "x */"), "{0}x */");
    EXPECT_EQ(hl.CurrentRange(), 0);
}

// Deep nesting is counted up to a limit and stays there.
TEST(VJassRange, DeepNestingSaturates)
{
    syn::TSynVJASSSyn hl;
    std::string openers;
    for (int i = 0; i < 70000; ++i)
        openers += "/*";
    hl.StartLine(openers, 0);
    hl.ScanToLineEnd();
    EXPECT_EQ(syn::vjass_range::CommentDepth(static_cast<std::uint32_t>(hl.CurrentRange())),
              syn::vjass_range::kCommentDepth);
    hl.ClearRange();
    for (int i = 0; i < 300; ++i) {
        hl.StartLine("//! novjass", i);
        hl.ScanToLineEnd();
    }
    EXPECT_EQ(syn::vjass_range::NovjassDepth(static_cast<std::uint32_t>(hl.CurrentRange())), 255u);
}

} // namespace
