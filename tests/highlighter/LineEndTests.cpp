// ScanToLineEnd against stepping NextToken to the line end: the same state at the end, from
// every token of the line. ScanToLineEnd skips the keyword lookup and reads sixteen bytes at a
// time, so the lines here aim at block edges, literals and comments across them, and the bytes
// that end a literal.
#include "FileIO.h"
#include "LineCutter.h"
#include "SynHighlighterJASS.h"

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
// identifier that line left.
void CheckLine(std::string_view line)
{
    SCOPED_TRACE(testing::Message() << "line \"" << line << "\" (" << line.size() << " bytes)");
    syn::TSynJASSSyn hl;
    hl.StartLine("local integer before_", 3);
    hl.ScanToLineEnd();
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

// The scanner fuzz target's seed scripts, line by line and each whole file as one line (with its
// CR and LF bytes inside literals and comments).
TEST(LineEndScan, FuzzSeedScriptsEndAsTheTokensDo)
{
    for (const char* name :
         {"breaks.j", "bytes.bin", "function.j", "keywords.j", "literals.j", "symbols_numbers.j"}) {
        SCOPED_TRACE(name);
        const std::string text =
            syn::ReadFileText(std::string(JASS_SOURCE_DIR) + "/fuzz/corpus/scanner/" + name);
        ASSERT_FALSE(text.empty());
        syn::ForEachLine(text, [](std::string_view line) { CheckLine(line); });
        CheckLine(text);
    }
}

// The view may end inside a longer buffer: the bytes after it are no part of the line.
TEST(LineEndScan, BytesPastTheViewAreNotRead)
{
    const std::string buffer = "word 'rawc' // words words words words words";
    for (std::size_t length = 0; length <= buffer.size(); ++length)
        CheckLine(std::string_view(buffer).substr(0, length));
    const std::string letters(64, 'k');
    for (std::size_t length = 0; length <= 40; ++length)
        CheckLine(std::string_view(letters).substr(0, length));
}

} // namespace
