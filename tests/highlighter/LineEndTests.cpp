// ScanToLineEnd against stepping NextToken to the line end: the same state at the end, from
// every token of the line, in JASS and in vJASS (from every range a vJASS line may start in).
// ScanToLineEnd skips the keyword lookup and reads sixteen bytes at a time, so the lines here aim
// at block edges, literals and comments across them, and the bytes that end a literal.
#include "FileIO.h"
#include "LineCutter.h"
#include "SynHighlighterVJASS.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using syn::TSynScanState;

std::string Describe(const TSynScanState& s)
{
    return "line " + std::to_string(s.LineIndex) + " range " + std::to_string(s.Range) + " token " +
           std::to_string(s.TokenStart) + ".." + std::to_string(s.ScanPos) + " kind " +
           std::to_string(s.TokenKind) + " identifier " + std::to_string(s.Details[0]) + "+" +
           std::to_string(s.Details[1]);
}

void ExpectSameState(const TSynScanState& fast, const TSynScanState& stepped)
{
    EXPECT_EQ(fast.Line.data(), stepped.Line.data());
    EXPECT_EQ(fast.Line.size(), stepped.Line.size());
    EXPECT_EQ(Describe(fast), Describe(stepped));
}

// From the start of the line and after each of its tokens, both ways to the line end. The
// highlighter first scans an unrelated line, so that a line without identifiers must keep the
// identifier that line left; then the line starts in the given range.
void CheckLine(syn::TSynJASSSyn& hl, std::string_view line, std::intptr_t startRange)
{
    SCOPED_TRACE(testing::Message() << "line \"" << line << "\" (" << line.size()
                                    << " bytes) from range " << startRange);
    hl.ClearRange();
    hl.StartLine("local integer before_", 3);
    hl.ScanToLineEnd();
    hl.RestoreRange(startRange);
    hl.StartLine(line, 7);
    const TSynScanState first = hl.SaveScanState();
    std::vector<TSynScanState> starts{first};
    for (; !hl.AtLineEnd(); hl.NextToken())
        starts.push_back(hl.SaveScanState());
    const TSynScanState stepped = hl.SaveScanState();
    for (const TSynScanState& start : starts) {
        SCOPED_TRACE(testing::Message() << "from " << Describe(start));
        hl.RestoreScanState(start);
        hl.ScanToLineEnd();
        ExpectSameState(hl.SaveScanState(), stepped);
        hl.ScanToLineEnd(); // at the line end already: no change
        ExpectSameState(hl.SaveScanState(), stepped);
    }
}

void CheckLine(std::string_view line)
{
    syn::TSynJASSSyn hl;
    CheckLine(hl, line, 0);
}

// The ranges a vJASS line can start in: outside everything, inside one and two "/* */"
// comments, a novjass region, a textmacro body (and a comment in it), a Zinc region.
std::vector<std::intptr_t> VJassStartRanges()
{
    std::vector<std::intptr_t> ranges;
    for (const std::string_view priming :
         {"", "/*", "/* /*", "//! novjass", "//! textmacro M takes A", "//! zinc"}) {
        syn::TSynVJASSSyn hl;
        hl.StartLine(priming, 0);
        hl.ScanToLineEnd();
        ranges.push_back(hl.CurrentRange());
        if (priming.starts_with("//! textmacro")) {
            hl.StartLine("/*", 1);
            hl.ScanToLineEnd();
            ranges.push_back(hl.CurrentRange());
        }
    }
    return ranges;
}

void CheckVJassLine(std::string_view line)
{
    static const std::vector<std::intptr_t> ranges = VJassStartRanges();
    syn::TSynVJASSSyn hl;
    for (const std::intptr_t range : ranges)
        CheckLine(hl, line, range);
}

TEST(LineEndScan, HandPickedLinesEndAsTheTokensDo)
{
    using namespace std::string_literals;
    const std::vector<std::string> lines = {
        "",
        "x",
        "if",
        "_",
        "   ",
        "123",
        "call KillUnit(u)",
        "set x=x+1 // count",
        "abcdefghijklmno",   // fifteen bytes: a copy of the line
        "abcdefghijklmnop",  // one whole block
        "abcdefghijklmnopq", // a run across the block edge
        "abcdefghijklmnop qrstuvwxyz_ABCDEFGHIJKLMNOPQRSTUVWXYZ", // runs over several blocks
        "               x",  // the identifier as the block's last byte
        "                x", // and as the next block's first
        "               xy", // and across the edge
        "'hfoo'",
        "'hfoo",
        "\"text\" after",
        "\"unclosed string with words",
        "x = 'a\"b' y", // the other quote inside a literal
        "s = \"a'b\" y",
        "\"\"z",
        "''z",
        "'''z",
        "\"\"\"z",
        "// comment",
        "//",
        "/",
        "x/y",
        "a//b",
        "a / / b",
        "///x",
        "'abc\rdef'",
        "'abc\ndef'",
        "\"abc\r\ndef",
        "// note\rafter",
        "// note\nafter_",
        "// a NUL\0ends the comment"s,
        "'a\0b' c"s,
        "\"a\0b\" c"s,
        "x\0y"s,
        "\0"s,
        "abc\0"s,
        "\x80\xff word \xe9t\xe9",
        "caf\xe9",
        "\xe9x",
        "1.5x",
        "..x",
        "1..2y",
        "$FFx",
        "0x1Fz",
        "x1y2z3",
        "endfunction",
        "ENDFUNCTION",
        "endfunctions",
        "returns nothing",
        "                              // comment after a long indent, spanning blocks",
        "set s = \"a string long enough to span more than one block of sixteen\" + name",
        "x                                                       'rawcode spanning'",
        "y'0123456789abcdef'",
        "y'0123456789abcde'",
        "y'0123456789abcdefg'",
        "abcdefghijklmno/",
        "abcdefghijklmnop//",
        "abcdefghijklmno'q'",
        "abcdefghijklmnop\"q",
    };
    // StartLine scans the first token itself: the prefix hands each case to ScanToLineEnd whole.
    for (const std::string& line : lines) {
        CheckLine(line);
        CheckLine("y " + line);
        CheckVJassLine(line);
        CheckVJassLine("y " + line);
    }
}

TEST(LineEndScan, VJassLinesEndAsTheTokensDo)
{
    using namespace std::string_literals;
    const std::vector<std::string> lines = {
        "/* a */ b",
        "x /* a /* b */ c */ y",
        "x /* open",
        "x /* /* open twice",
        "/* /* */ still open",
        "close */ after",
        "*/ */ */",
        "abcdefghijklmno/* block edge */ident",
        "abcdefghijklmnop/*",
        "                /* sixteen blanks first */ x",
        "'ab/*c' d",
        "'abc' /* */ 'def'",
        "\"a\\\"/*\" x",
        "\"abcdefghijklmn\\\"op\" z",
        "\"\\",
        "// /* c",
        "//! textmacro M takes A, B",
        "   //! endtextmacro",
        "/* c *///! novjass",
        "//! novjass",
        "//! endnovjass",
        "//! zinc",
        "//! endzinc",
        "//! runtextmacro M(\"a\", \"b\\\"c\")",
        "//! runtextmacro M(\"open",
        "//! import \"x.j\" trailing",
        "x //! novjass",
        "function Get$A$ takes $B$ returns $C",
        "return \"$A$ x\" + '$A$' // $A$",
        "$ab $ $$ $1$",
        "/* $A$ */ $A$",
        "set this.x = thistype.create().y:z",
        "LIBRARY_Foo and SCOPE_PREFIX",
        "a.b.c.d.e.f.g.h.i.j.k.l.m.n.o.p",
        ".5 + 1. + a.b",
        "/*\r\n*/ x\0y"s,
        "\"a\0b\" /*\0*/ c"s,
    };
    for (const std::string& line : lines) {
        CheckVJassLine(line);
        CheckVJassLine("y " + line);
    }
}

TEST(LineEndScan, RandomLinesEndAsTheTokensDo)
{
    // Bytes that matter to a token's end, and plain ones, in runs of random length.
    const std::string alphabet = std::string("aZ_q '\"/\r\n\t.19=+-(\x80\xff\x7f@[`{") + '\0';
    std::mt19937 rng(20261216);
    for (int n = 0; n < 4000; ++n) {
        std::string line;
        const auto pieces = rng() % 16;
        for (unsigned i = 0; i < pieces; ++i) {
            const char c = alphabet[rng() % alphabet.size()];
            line.append(1 + rng() % (rng() % 4 == 0 ? 20 : 3), c);
        }
        CheckLine(line);
    }
}

TEST(LineEndScan, RandomVJassLinesEndAsTheTokensDo)
{
    // The bytes vJASS adds to those that end tokens, among some of JASS's, and a few words.
    const std::vector<std::string> pieces = {
        "a",
        "Zq_",
        " ",
        "'",
        "\"",
        "/",
        "*",
        "!",
        "$",
        "\\",
        ":",
        ".",
        "1",
        "\r",
        "\n",
        std::string(1, '\0'),
        "\xe9",
        "//!",
        "/*",
        "*/",
        "$A$",
        "struct",
        "novjass",
        "textmacro",
        "endnovjass",
        "endtextmacro",
        "zinc",
        "endzinc",
        "runtextmacro",
    };
    std::mt19937 rng(20261217);
    for (int n = 0; n < 3000; ++n) {
        std::string line;
        const auto count = rng() % 14;
        for (unsigned i = 0; i < count; ++i) {
            const std::string& piece = pieces[rng() % pieces.size()];
            const unsigned repeat = 1 + (rng() % 5 == 0 ? rng() % 20 : 0);
            for (unsigned r = 0; r < repeat; ++r)
                line += piece;
        }
        CheckVJassLine(line);
    }
}

// The scanner fuzz target's seed scripts, line by line and each whole file as one line (with its
// CR and LF bytes inside literals and comments).
TEST(LineEndScan, FuzzSeedScriptsEndAsTheTokensDo)
{
    for (const char* name : {"breaks.j", "bytes.bin", "function.j", "keywords.j", "literals.j",
                             "symbols_numbers.j", "vjass.j"}) {
        SCOPED_TRACE(name);
        const std::string text =
            syn::ReadFileText(std::string(JASS_SOURCE_DIR) + "/fuzz/corpus/scanner/" + name);
        ASSERT_FALSE(text.empty());
        syn::ForEachLine(text, [](std::string_view line) {
            CheckLine(line);
            CheckVJassLine(line);
        });
        CheckLine(text);
        CheckVJassLine(text);
    }
}

// The view may end inside a longer buffer: the bytes after it are no part of the line.
TEST(LineEndScan, BytesPastTheViewAreNotRead)
{
    const std::string buffer = "word 'rawc' // words words words words words";
    for (std::size_t length = 0; length <= buffer.size(); ++length) {
        CheckLine(std::string_view(buffer).substr(0, length));
        CheckVJassLine(std::string_view(buffer).substr(0, length));
    }
    const std::string vjass = "x /* c /* d */ e */ \"s\\\"t\" '/*' $A$ //! x";
    for (std::size_t length = 0; length <= vjass.size(); ++length)
        CheckVJassLine(std::string_view(vjass).substr(0, length));
    const std::string letters(64, 'k');
    for (std::size_t length = 0; length <= 40; ++length)
        CheckLine(std::string_view(letters).substr(0, length));
}

} // namespace
