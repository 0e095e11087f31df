// The scanner against a plain byte-by-byte reading of the rules, on many random lines. This
// guards the scanner's fast paths (word-at-a-time identifiers, the dispatch loop).
#include "TokenRender.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Must stay in lower case, as IsReserved lowers the word before comparing.
const std::vector<std::string_view> kReservedWords = {
    "if",         "and",     "call",     "or",       "endif",    "else",    "local",
    "false",      "set",     "then",     "takes",    "elseif",   "loop",    "true",
    "boolean",    "globals", "player",   "integer",  "endloop",  "nothing", "string",
    "endglobals", "return",  "function", "constant", "exitwhen", "returns", "endfunction"};

// Spelled out as ranges instead of using the scanner's own tables, so an error in those tables
// shows up as a difference.
bool IsIdentByte(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Lowers A to Z by adding 0x20 ('F' 0x46 becomes 'f' 0x66), then compares whole words one after
// another. No hash is involved, so colliding words cannot be confused here.
bool IsReserved(std::string_view word)
{
    std::string lower(word);
    for (auto& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 0x20);
    for (const auto w : kReservedWords)
        if (w == lower)
            return true;
    return false;
}

// The rules read one byte at a time; past the end of the line reads as NUL.
std::string ReferenceRender(std::string_view line)
{
    // Lets the rules below look one byte ahead without a length check: at the last byte the next
    // one reads as 0, which matches no second half of a symbol.
    const auto at = [&](std::size_t i) -> unsigned char {
        return i < line.size() ? static_cast<unsigned char>(line[i]) : 0;
    };
    // Because at() gives 0 past the end, this one test also stops literals and comments at the end
    // of the line.
    const auto endsLiteral = [](unsigned char c) { return c == 0 || c == '\r' || c == '\n'; };
    std::string out;
    std::size_t pos = 0;
    // Each branch moves pos on by at least one byte, so the loop ends, and the token texts joined
    // together give back the whole line.
    while (pos < line.size()) {
        const std::size_t start = pos;
        const unsigned char c = at(pos);
        int kind = 8;
        // CR and LF cannot open a run, yet the inner loop accepts them once a blank has. So " \r\n
        // " is one token, while "\r\r\n" is split into "\r" and "\r\n".
        if (c >= 0x01 && c <= 0x20 && c != '\r' && c != '\n') {
            kind = 5;
            ++pos;
            while (pos < line.size() && at(pos) >= 0x01 && at(pos) <= 0x20)
                ++pos;
        } else if (c == '\n') {
            kind = 5;
            ++pos;
        } else if (c == '\r') {
            kind = 5;
            pos += at(pos + 1) == '\n' ? 2 : 1;
        } else if (c == '\'' || c == '"') {
            kind = c == '\'' ? 0 : 6;
            ++pos;
            // The closing quote is taken into the token, but a NUL, CR or LF is left for the next
            // one. Thus "'ab\ncd'" gives 'ab, the line feed, cd and a lone quote that opens a new
            // literal. A backslash has no special meaning.
            while (true) {
                if (at(pos) == c) {
                    ++pos;
                    break;
                }
                if (endsLiteral(at(pos)))
                    break;
                ++pos;
            }
        } else if (std::string_view("!*<=>").find(static_cast<char>(c)) != std::string_view::npos) {
            kind = 7;
            // At most one '=' is joined, so "===" reads as "==" and "=", and "<>" stays two
            // tokens.
            pos += at(pos + 1) == '=' ? 2 : 1;
        } else if (c == '+' || c == '-') {
            kind = 7;
            // A sign joins '=' or its own double only: "++" and "+=" are one token, "+-" is two.
            pos += (at(pos + 1) == '=' || at(pos + 1) == c) ? 2 : 1;
        } else if (c == '(' || c == ')' || c == ',') {
            kind = 7;
            ++pos;
        } else if (c == '/') {
            if (at(pos + 1) == '/') {
                kind = 0;
                pos += 2;
                while (!endsLiteral(at(pos)))
                    ++pos;
            } else {
                kind = 7;
                ++pos;
            }
        } else if (c == '.' || (c >= '0' && c <= '9')) {
            kind = 4;
            ++pos;
            // A dot is taken only if no other dot follows it. In "1..2" the first token stops
            // after "1"; the next starts at the first dot without that check, then takes the
            // second dot, since '2' follows, giving "..2".
            while ((at(pos) >= '0' && at(pos) <= '9') || (at(pos) == '.' && at(pos + 1) != '.'))
                ++pos;
        } else if (IsIdentByte(c)) {
            while (IsIdentByte(at(pos)))
                ++pos;
            // The lookup needs the whole run, so "ifif" is an identifier although it begins with a
            // keyword.
            kind = IsReserved(line.substr(start, pos - start)) ? 2 : 1;
        } else {
            // Takes a single byte and keeps the default kind 8; a NUL inside the line, '[' and
            // bytes from 0x80 up end here.
            ++pos;
        }
        out += '{' + std::to_string(kind) + '}';
        out += line.substr(start, pos - start);
    }
    return out;
}

TEST(ReferenceScan, RandomLinesMatchTheRules)
{
    // Mostly JASS-like pieces, with any byte now and then.
    const std::vector<std::string_view> pieces = {"if",
                                                  "IF",
                                                  "endfunction",
                                                  "player",
                                                  "Player1",
                                                  "_",
                                                  "x",
                                                  "unit_group",
                                                  "lacol",
                                                  " ",
                                                  "    ",
                                                  "\t",
                                                  "\r",
                                                  "\n",
                                                  "\r\n",
                                                  "'",
                                                  "\"",
                                                  "//",
                                                  "/",
                                                  "=",
                                                  "==",
                                                  "!=",
                                                  "<",
                                                  ">=",
                                                  "+",
                                                  "++",
                                                  "-",
                                                  "--",
                                                  "*",
                                                  "(",
                                                  ")",
                                                  ",",
                                                  ".",
                                                  "..",
                                                  "1",
                                                  "23",
                                                  "4.5",
                                                  "[",
                                                  ";",
                                                  "\\",
                                                  "abcdefghijklmnopqrstuvwxyz",
                                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ_",
                                                  "returns",
                                                  "ifif"};
    // std::mt19937 yields the same sequence for a given seed on every platform, so a failing line
    // comes back on the next run. Adding or reordering pieces changes the lines that follow from
    // the seed.
    std::mt19937 rng(12345);
    // Shared by all the lines, so state left over from one line would show as a difference in a
    // later one.
    syn::TSynJASSSyn hl;
    for (int n = 0; n < 3000; ++n) {
        std::string line;
        // From 0 to 11 pieces, so empty lines occur too.
        const int count = static_cast<int>(rng() % 12);
        for (int i = 0; i < count; ++i) {
            if (rng() % 6 == 0)
                line += static_cast<char>(rng() % 256);
            else
                line += pieces[rng() % pieces.size()];
        }
        SCOPED_TRACE(testing::Message() << "line: \"" << line << '"');
        // ASSERT_EQ leaves the test at the first difference, which keeps one fault from printing
        // thousands of lines.
        ASSERT_EQ(jass_test::RenderTokens(hl, line), ReferenceRender(line));
    }
}

// An identifier ends exactly at the first byte that is not an identifier byte, wherever that
// byte falls in the line and whatever it is.
TEST(ReferenceScan, IdentifierEndsAtEveryNonIdentifierByte)
{
    syn::TSynJASSSyn hl;
    for (std::size_t length = 1; length <= 20; ++length) {
        // Lengths 1 to 20 take prefixes of the alphabet, which put the end of the word at every
        // offset within eight bytes and past two full groups of eight. None of the prefixes is a
        // reserved word.
        const std::string word = std::string("abcdefghijklmnopqrstuvwxyz_Z").substr(0, length);
        for (int b = 0; b < 256; ++b) {
            // The first form ends the line with the tested byte; the second has nine more bytes
            // behind it, so the end is found both with and without further text to read. When the
            // byte is itself a letter or '_', the word just grows, and the reference gives the
            // right split.
            for (const std::string& line :
                 {word + static_cast<char>(b), word + static_cast<char>(b) + "q12345678"}) {
                SCOPED_TRACE(testing::Message() << "length " << length << " byte " << b);
                ASSERT_EQ(jass_test::RenderTokens(hl, line), ReferenceRender(line));
            }
        }
    }
}

// A space run, measured eight bytes at a time, ends exactly at the first byte outside
// 0x01..0x20, wherever that byte falls and whatever it is; blanks of every kind mix in the run.
TEST(ReferenceScan, SpaceRunEndsAtEveryOtherByte)
{
    syn::TSynJASSSyn hl;
    // The explicit length 8 must match the first literal, whose CR and LF land inside the run,
    // where they count as blanks. The whole string is 21 bytes, enough for the longest prefix of
    // 20.
    const std::string blanks = std::string(" \t\x01\x1f \x20\r\n", 8) + " \t\x0b\x0c        \x01";
    for (std::size_t length = 1; length <= 20; ++length) {
        for (int b = 0; b < 256; ++b) {
            // The leading "x" makes the run start at offset 1, as a second token, and not at the
            // start of the line.
            const std::string run = "x" + blanks.substr(0, length);
            for (const std::string& line :
                 {run + static_cast<char>(b), run + static_cast<char>(b) + "  q1234567"}) {
                SCOPED_TRACE(testing::Message() << "length " << length << " byte " << b);
                ASSERT_EQ(jass_test::RenderTokens(hl, line), ReferenceRender(line));
            }
        }
    }
}

} // namespace
