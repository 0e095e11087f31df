// Token rows for tests and scripts: every token of every line, with its bytes in hex.
#include "TokenDump.h"

#include "LineCutter.h"
#include "SynHighlighterVJASS.h"

namespace jass_highlight {

// Runs every line through one highlighter, in order, and turns each token it stops at into a text
// row.
std::string DumpTokens(std::string_view script, syn::TJassDialect dialect)
{
    constexpr std::string_view kHexDigits = "0123456789abcdef";
    const auto highlighter = syn::NewJassHighlighter(dialect);
    syn::TSynJASSSyn& hl = *highlighter;
    std::string out;
    int lineIndex = 0;
    syn::ForEachLine(script, [&](std::string_view line) {
        hl.StartLine(line, lineIndex);
        // The end test comes after the row is written, so the line-end position gets a row as well
        // and an empty line still yields one.
        for (;;) {
            out += std::to_string(lineIndex);
            out += '\t';
            out += std::to_string(hl.TokenStartIndex());
            out += '\t';
            out += std::to_string(hl.TokenKindCode());
            out += '\t';
            for (const char c : hl.TokenView()) {
                // Where char is signed, a byte such as 0xE9 is negative and could not index the
                // digits; as unsigned char it gives "e9".
                const auto b = static_cast<unsigned char>(c);
                out += kHexDigits[b >> 4];
                out += kHexDigits[b & 0xF];
            }
            out += '\n';
            if (hl.AtLineEnd())
                break;
            hl.NextToken();
        }
        ++lineIndex;
    });
    return out;
}

} // namespace jass_highlight
