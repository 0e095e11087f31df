// Line scanner cases: a line of JASS and its expected "{kind}text" rendering.
#include "TokenRender.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace std::string_view_literals;
using jass_test::RenderTokens;

namespace {

// Both members are views and own nothing. A case with a NUL needs the sv suffix, since a view made
// from a plain literal stops at the first NUL.
struct ScanCase
{
    std::string_view line;
    std::string_view expected;
};

void ExpectScans(std::initializer_list<ScanCase> cases)
{
    // A mismatch is recorded and the loop goes on, so one run reports all the failing cases of a
    // list, each with its line from the trace.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "line: \"" << std::string(c.line) << '"');
        EXPECT_EQ(RenderTokens(c.line), std::string(c.expected));
    }
}

TEST(Scanner, EmptyLineIsOnlyItsEnd)
{
    syn::TSynJASSSyn hl;
    hl.StartLine("", 7);
    // An empty line is at its end straight after StartLine, without a NextToken call. Kind 3 marks
    // that state, and the attribute is null there, so a caller has to test for the end before
    // using it.
    EXPECT_TRUE(hl.AtLineEnd());
    EXPECT_EQ(hl.TokenStartIndex(), 0);
    EXPECT_EQ(hl.TokenKindCode(), 3);
    EXPECT_EQ(hl.TokenText(), "");
    EXPECT_EQ(hl.AttributeOfToken(), nullptr);
    EXPECT_EQ(hl.LineIndex(), 7);
}

TEST(Scanner, SymbolsAndBlanks)
{
    // Two-byte symbols are matched greedily from the left, so "===" is "==" then "=" and "!!=" is
    // "!" then "!=". "<>" and "=>" are no pairs, and parentheses and commas stand alone even
    // before '='.
    ExpectScans({
        {"if != == >= <= == + - * / should be as well ",
         "{2}if{5} {7}!={5} {7}=={5} {7}>={5} {7}<={5} {7}=={5} {7}+{5} {7}-{5} {7}*{5} {7}/{5} "
         "{1}should{5} {1}be{5} {1}as{5} {1}well{5} "},
        {"<>", "{7}<{7}>"},
        {"=>", "{7}={7}>"},
        {"===", "{7}=={7}="},
        {"++--", "{7}++{7}--"},
        {"+=-=", "{7}+={7}-="},
        {"+-", "{7}+{7}-"},
        {"-+", "{7}-{7}+"},
        {"!!=", "{7}!{7}!="},
        {"**=", "{7}*{7}*="},
        {"((),)", "{7}({7}({7}){7},{7})"},
        {"(=", "{7}({7}="},
        {"!", "{7}!"},
        {"f(x,y)", "{1}f{7}({1}x{7},{1}y{7})"},
    });
}

TEST(Scanner, SlashCommentsAndSymbols)
{
    ExpectScans({
        {"// This style of comments is also highlighted",
         "{0}// This style of comments is also highlighted"},
        {"//", "{0}//"},
        {"x//c 'a' \"s\"", "{1}x{0}//c 'a' \"s\""},
        {"/*", "{7}/{7}*"},
        {"/*x*/", "{7}/{7}*{1}x{7}*{7}/"},
        {"/=", "{7}/{7}="},
        {"a /", "{1}a{5} {7}/"},
        {"///", "{0}///"},
    });
}

TEST(Scanner, Numbers)
{
    // Digits and dots make up a number; there is no hex or exponent form, so "0x1F" becomes 0, x,
    // 1 and F. A sign is a separate symbol, and the dot in "a.b" is a number token. Of two dots in
    // a row, the first does not join the digits before it, hence "1" and "..2".
    ExpectScans({
        {"1235 should be highlighted", "{4}1235{5} {1}should{5} {1}be{5} {1}highlighted"},
        {"a.b", "{1}a{4}.{1}b"},
        {"1.2.3", "{4}1.2.3"},
        {"1..2", "{4}1{4}..2"},
        {"...", "{4}.{4}.."},
        {".", "{4}."},
        {"1.", "{4}1."},
        {"3.14", "{4}3.14"},
        {"0x1F", "{4}0{1}x{4}1{1}F"},
        {"1e5", "{4}1{1}e{4}5"},
        {"-1", "{7}-{4}1"},
        {"unit1", "{1}unit{4}1"},
        {"x2y", "{1}x{4}2{1}y"},
    });
}

TEST(Scanner, Literals)
{
    // Each literal ends at the next quote of its own sort, and the other quote is plain text
    // inside it. Neither doubling nor a backslash escapes a quote: in the raw-string case the
    // literal closes right after the backslash, b is an identifier and the last quote opens an
    // unclosed literal.
    ExpectScans({
        {"x = 'abc' + y", "{1}x{5} {7}={5} {0}'abc'{5} {7}+{5} {1}y"},
        {"player as keywords. It will also highlight \"Strings\".",
         "{2}player{5} {1}as{5} {1}keywords{4}.{5} {1}It{5} {1}will{5} {1}also{5} "
         "{1}highlight{5} {6}\"Strings\"{4}."},
        {"'abc", "{0}'abc"},
        {"\"abc", "{6}\"abc"},
        {"'", "{0}'"},
        {"\"", "{6}\""},
        {"''", "{0}''"},
        {"'a''b'", "{0}'a'{0}'b'"},
        {"\"a\"\"b\"", "{6}\"a\"{6}\"b\""},
        {R"("a\"b")", R"({6}"a\"{1}b{6}")"},
        {"'hfoo'", "{0}'hfoo'"},
        {"\"it's\"", "{6}\"it's\""},
        {"'say \"hi\"'", "{0}'say \"hi\"'"},
        {"\"// no comment\"", "{6}\"// no comment\""},
    });
}

TEST(Scanner, OtherBytes)
{
    // Bytes of kind 8 never merge, so a row of them gives one token per byte.
    ExpectScans({
        {"[i]", "{8}[{1}i{8}]"},
        {"a;b:c", "{1}a{8};{1}b{8}:{1}c"},
        {"#$%&?@\\^`{|}~\x7f", "{8}#{8}${8}%{8}&{8}?{8}@{8}\\{8}^{8}`{8}{{8}|{8}}{8}~{8}\x7f"},
    });
}

TEST(Scanner, BlanksTabsAndControlBytes)
{
    // All bytes from 0x01 to 0x20 other than CR and LF can open a blank run, control bytes
    // included, and mixed ones stay in one token.
    ExpectScans({
        {"a\tb", "{1}a{5}\t{1}b"},
        {" \t  x \t", "{5} \t  {1}x{5} \t"},
        {"\x01\x1f\x0b\x0c x", "{5}\x01\x1f\x0b\x0c {1}x"},
    });
}

TEST(Scanner, LineBreakBytesInsideALine)
{
    // A break that starts a token is "\r\n", "\r" or "\n" alone, so "\n\r" is two tokens; one that
    // follows a blank is swallowed by the run. Literals and comments stop in front of a break, and
    // the text after it is scanned afresh.
    ExpectScans({
        {"a\r\nb", "{1}a{5}\r\n{1}b"},
        {"a\rb", "{1}a{5}\r{1}b"},
        {"a\nb", "{1}a{5}\n{1}b"},
        {"\r\r\n", "{5}\r{5}\r\n"},
        {"\n\r", "{5}\n{5}\r"},
        {"\n \n", "{5}\n{5} \n"},
        {"a \r\n b", "{1}a{5} \r\n {1}b"},
        {"// c\r\nx", "{0}// c{5}\r\n{1}x"},
        {"// c\rx", "{0}// c{5}\r{1}x"},
        {"'ab\ncd'", "{0}'ab{5}\n{1}cd{0}'"},
        {"\"ab\r\ncd\"", "{6}\"ab{5}\r\n{1}cd{6}\""},
        {"1\r\n.5", "{4}1{5}\r\n{4}.5"},
    });
}

// A NUL inside a line is an ordinary byte of its own; literals and comments stop before it.
TEST(Scanner, NulInsideALine)
{
    // The NUL also keeps pairs apart: '<' and '=' around it stay single symbols, and CR and LF
    // become two tokens. In "'\0'" the first quote is an unclosed literal and the second opens
    // another.
    ExpectScans({
        {"\0"sv, "{8}\0"sv},
        {"a\0b"sv, "{1}a{8}\0{1}b"sv},
        {"//x\0y"sv, "{0}//x{8}\0{1}y"sv},
        {"\"ab\0c\""sv, "{6}\"ab{8}\0{1}c{6}\""sv},
        {"'\0'"sv, "{0}'{8}\0{0}'"sv},
        {" \0 "sv, "{5} {8}\0{5} "sv},
        {"1.\0"sv, "{4}1.{8}\0"sv},
        {"if\0if"sv, "{2}if{8}\0{2}if"sv},
        {"<\0="sv, "{7}<{8}\0{7}="sv},
        {"/\0/"sv, "{7}/{8}\0{7}/"sv},
        {"\r\0\n"sv, "{5}\r{8}\0{5}\n"sv},
    });
}

// Look-ahead at the last byte sees the end of the line, never the bytes behind the view.
TEST(Scanner, LookAheadStopsAtTheViewEnd)
{
    // Every view is cut where the byte behind it would change the result: "<" is followed by '=',
    // "/" by another slash, and "'a" by its closing quote. The string has to outlive the views
    // into it.
    const std::string backing = "<=//x'a'";
    const std::string_view buffer = backing;
    ExpectScans({
        {buffer.substr(0, 1), "{7}<"},
        {buffer.substr(2, 1), "{7}/"},
        {buffer.substr(2, 3), "{0}//x"},
        {buffer.substr(5, 2), "{0}'a"},
    });
    // The view holds "1." with one more dot behind it. Reading that dot would stop the number
    // after "1" and give two tokens.
    const std::string digits = "1..";
    ExpectScans({{std::string_view(digits).substr(0, 2), "{4}1."}});
}

TEST(Scanner, HighBytesAreOneOtherTokenEach)
{
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char c = static_cast<char>(b);
        // The byte stands twice in a row to show that equal neighbours are not joined into one
        // token.
        const std::string line = std::string("a") + c + c + "b";
        SCOPED_TRACE(b);
        EXPECT_EQ(RenderTokens(line), std::string("{1}a{8}") + c + "{8}" + c + "{1}b");
    }
    // Inside a literal such bytes are ordinary text and do not split it.
    ExpectScans({{"caf\xe9s", "{1}caf{8}\xe9{1}s"}, {"'\xe9t\xe9'", "{0}'\xe9t\xe9'"}});
}

// Every first byte, alone on a line, gives the kind of its class.
TEST(Scanner, EveryByteValueHasAKind)
{
    // The order of the tests matters: NUL has to be ruled out before the check for 0x20 and below,
    // or it would count as a blank. An apostrophe shares its kind with comments, and a lone '/' is
    // a symbol because no second slash follows.
    auto expectedKind = [](int b) {
        const std::string_view symbols = "!*<=>+-(),/";
        if (b == 0)
            return syn::jtOther;
        if (b <= 0x20)
            return syn::jtSpace;
        if (b == '\'')
            return syn::jtComment;
        if (b == '"')
            return syn::jtString;
        if (symbols.find(static_cast<char>(b)) != std::string_view::npos)
            return syn::jtSymbol;
        if (b == '.' || (b >= '0' && b <= '9'))
            return syn::jtNumber;
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_')
            return syn::jtIdentifier;
        return syn::jtOther;
    };
    syn::TSynJASSSyn hl;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // The view refers to the local c, which stays alive until NextToken has run.
        hl.StartLine(std::string_view(&c, 1), 0);
        SCOPED_TRACE(b);
        EXPECT_EQ(hl.TokenKindCode(), expectedKind(b));
        EXPECT_EQ(hl.TokenView().size(), 1u);
        hl.NextToken();
        EXPECT_TRUE(hl.AtLineEnd());
    }
}

TEST(Scanner, RangeIsAlwaysZeroAfterAToken)
{
    syn::TSynJASSSyn hl;
    EXPECT_EQ(hl.CurrentRange(), 0);
    hl.RestoreRange(0x1234);
    // Only the low byte of a restored range is kept, so 0x1234 reads back as 0x34.
    EXPECT_EQ(hl.CurrentRange(), 0x34);
    hl.StartLine("'unclosed", 0);
    // StartLine already scans the first token, and that alone sets the range to 0, even for an
    // unclosed literal.
    EXPECT_EQ(hl.CurrentRange(), 0);
    // A nonzero value is put back before each step, otherwise the 0 left by the step before would
    // let the check pass by itself.
    hl.RestoreRange(9);
    hl.ScanToLineEnd();
    EXPECT_EQ(hl.CurrentRange(), 0);
    hl.RestoreRange(9);
    hl.ClearRange();
    EXPECT_EQ(hl.CurrentRange(), 0);
}

TEST(Scanner, UnclosedLiteralDoesNotReachTheNextLine)
{
    syn::TSynJASSSyn hl;
    EXPECT_EQ(RenderTokens(hl, "'abc", 0), "{0}'abc");
    EXPECT_EQ(RenderTokens(hl, "x'", 1), "{1}x{0}'");
    EXPECT_EQ(RenderTokens(hl, "\"abc", 2), "{6}\"abc");
    EXPECT_EQ(RenderTokens(hl, "abc\"", 3), "{1}abc{6}\"");
    EXPECT_EQ(RenderTokens(hl, "// c", 4), "{0}// c");
    EXPECT_EQ(RenderTokens(hl, "c", 5), "{1}c");
}

} // namespace
