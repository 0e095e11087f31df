// Scanning a whole text: the editor's line order against single lines, and against one long line.
#include "LineCutter.h"
#include "TokenRender.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace std::string_view_literals;
using jass_test::RenderTokens;

namespace {

// Lines that end in the middle of a literal or comment, lone CRs and LFs, a NUL, high bytes.
constexpr std::string_view kScript = "globals\r\n"
                                     "    constant integer MAX_UNITS = 12 // cap\r\n"
                                     "    string s = \"unclosed\r\n"
                                     "endglobals\n"
                                     "function Foo takes unit u returns nothing\r"
                                     "    local integer i = 'hfoo\r\n"
                                     "    if i >= 3.5 and not(u == null) then\r\n"
                                     "        call DisplayText(\"a \\\" b\", i)\r\n"
                                     "    endif\r\n"
                                     "\r\n"
                                     "    set i = i + 1 /* no block */ ..5\r\n"
                                     "    loop\0 exitwhen true\xe9\x80\r\n"
                                     "endfunction"sv;

using Token = std::pair<int, std::string>;

std::vector<Token> Tokens(syn::TSynJASSSyn& hl, std::string_view line, int index)
{
    std::vector<Token> tokens;
    for (hl.StartLine(line, index); !hl.AtLineEnd(); hl.NextToken())
        tokens.emplace_back(hl.TokenKindCode(), std::string(hl.TokenView()));
    return tokens;
}

std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    syn::ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

TEST(FullText, EditorOrderEqualsFreshScansOfEachLine)
{
    for (const std::string_view text : {kScript, "'a\r\n'b\r\n\"c\r\n// d\r\n"sv}) {
        const auto lines = Lines(text);
        ASSERT_GT(lines.size(), 3u);
        // One instance in the editor's attach order, storing each line's start range.
        syn::TSynJASSSyn editor;
        editor.ClearRange();
        std::vector<std::string> walked;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(editor.CurrentRange(), 0) << "start range of line " << i;
            editor.StartLine(lines[i], static_cast<int>(i));
            editor.ScanToLineEnd();
            walked.push_back(RenderTokens(editor, lines[i], static_cast<int>(i)));
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            syn::TSynJASSSyn fresh;
            EXPECT_EQ(walked[i], RenderTokens(fresh, lines[i], 0)) << "line " << i;
        }
    }
}

// Drops CR and LF bytes, drops what becomes empty, and merges neighbouring blanks, so that the
// text scanned as one line can be compared with its lines scanned one by one.
std::vector<Token> WithoutBreaks(const std::vector<Token>& tokens)
{
    std::vector<Token> out;
    for (auto [kind, text] : tokens) {
        std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
        if (text.empty())
            continue;
        if (kind == syn::jtSpace && !out.empty() && out.back().first == syn::jtSpace)
            out.back().second += text;
        else
            out.emplace_back(kind, std::move(text));
    }
    return out;
}

TEST(FullText, WholeTextAsOneLineEqualsItsLines)
{
    syn::TSynJASSSyn hl;
    const auto whole = Tokens(hl, kScript, 0);
    std::vector<Token> byLine;
    int index = 0;
    for (const auto line : Lines(kScript)) {
        for (auto& t : Tokens(hl, line, index++))
            byLine.push_back(std::move(t));
    }
    EXPECT_EQ(WithoutBreaks(whole), WithoutBreaks(byLine));
    // The comparison is not trivially empty: every kind but the line end shows up.
    std::array<bool, 9> seen{};
    for (const auto& t : whole)
        seen[static_cast<std::size_t>(t.first)] = true;
    for (int kind = 0; kind < 9; ++kind)
        EXPECT_EQ(seen[static_cast<std::size_t>(kind)], kind != syn::jtLineEnd) << kind;
}

} // namespace
