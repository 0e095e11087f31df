// Renders a scanned line as "{kind}text{kind}text…" and checks the scan's invariants on the way.
#pragma once

#include "SynHighlighterJASS.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace jass_test {

// Walks the line the way the painter does. Tokens must follow each other without gaps, and the
// line end must sit at the end of the line and stay there.
inline std::string RenderTokens(syn::TSynJASSSyn& hl, std::string_view line, int lineIndex = 0)
{
    std::string out;
    hl.StartLine(line, lineIndex);
    int expectedStart = 0;
    for (std::size_t guard = 0; !hl.AtLineEnd(); ++guard) {
        if (guard > line.size()) {
            ADD_FAILURE() << "the scan does not reach the line end";
            break;
        }
        const std::string_view text = hl.TokenView();
        EXPECT_EQ(hl.TokenStartIndex(), expectedStart);
        EXPECT_FALSE(text.empty()) << "an empty token before the line end";
        EXPECT_EQ(hl.TokenText(), std::string(text));
        EXPECT_EQ(text, line.substr(static_cast<std::size_t>(hl.TokenStartIndex()), text.size()));
        out += '{';
        out += std::to_string(hl.TokenKindCode());
        out += '}';
        out += text;
        expectedStart = hl.TokenStartIndex() + static_cast<int>(text.size());
        hl.NextToken();
    }
    EXPECT_EQ(hl.TokenKindCode(), syn::jtLineEnd);
    EXPECT_EQ(hl.TokenStartIndex(), static_cast<int>(line.size()));
    EXPECT_TRUE(hl.TokenText().empty());
    hl.NextToken();
    EXPECT_TRUE(hl.AtLineEnd()) << "a further NextToken left the line end";
    EXPECT_EQ(hl.TokenStartIndex(), static_cast<int>(line.size()));
    return out;
}

inline std::string RenderTokens(std::string_view line)
{
    syn::TSynJASSSyn hl;
    return RenderTokens(hl, line);
}

// The lines of a text cut at LF, scanned one after another as the editor scans them (each
// starting in the range the line before ended in), rendered with LF between them.
inline std::string RenderLines(syn::TSynJASSSyn& hl, std::string_view text)
{
    std::string out;
    int index = 0;
    for (;;) {
        const std::size_t end = text.find('\n');
        out += RenderTokens(hl, text.substr(0, end), index++);
        if (end == std::string_view::npos)
            return out;
        out += '\n';
        text.remove_prefix(end + 1);
    }
}

} // namespace jass_test
