// Tokens of JASS with line and byte-column positions, read one at a time from a byte range.
#pragma once

#include "Diagnostics.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace jass {

enum class Tok : std::uint8_t
{
    End,
    Newline,
    Comment,    // `//` to the end of the line, the line break not included
    Annotation, // a comment that starts with exactly `//#`
    Name,
    Integer, // decimal, octal or hex
    Rawcode,
    Real,
    String,
    // Keywords, in the order of lexicon::kKeywords.
    And,
    Alias,
    Array,
    Call,
    Constant,
    Debug,
    Else,
    Elseif,
    Endfunction,
    Endglobals,
    Endif,
    Endloop,
    Exitwhen,
    Extends,
    False,
    Function,
    Globals,
    If,
    Local,
    Loop,
    Native,
    Not,
    Nothing,
    Null,
    Or,
    Return,
    Returns,
    Set,
    Takes,
    Then,
    True,
    Type,
    // Operators and punctuation.
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Assign,
    LParen,
    RParen,
    LBracket,
    RBracket,
    Comma,
};

struct Token
{
    enum Flag : std::uint8_t
    {
        kLineStart = 1 << 0, // the first token of its line (comments included)
    };
    std::uint32_t offset = 0; // from the start of the lexed range
    std::uint32_t length = 0;
    std::uint32_t line = 0;   // 0-based from the first line of the range
    std::uint32_t column = 0; // 1-based byte column
    Tok kind = Tok::End;
    std::uint8_t flags = 0;

    bool atLineStart() const { return (flags & kLineStart) != 0; }
    std::uint32_t end() const { return offset + length; }
};

struct LexDiag
{
    std::uint32_t offset = 0;
    std::uint32_t line = 0;
    std::uint32_t column = 0;
    std::uint32_t length = 0;
    Rule rule = Rule::L1;
};

bool IsLineStartKeyword(Tok kind);

// Length of the line break at `i` (a run of CRs that an LF ends is one break; a lone CR is one),
// or 0 when no break starts there. Breaks inside comments and literals count the same way.
std::size_t LineBreakLength(std::string_view text, std::size_t i);
std::string_view TokenSpelling(Tok kind);

// Reads tokens from `text`, which must start at the start of a line. Every line break met (also
// inside comments and literals) appends the next line's start offset to `lineStarts`.
class Lexer
{
public:
    Lexer(std::string_view text, std::vector<LexDiag>& diags,
          std::vector<std::uint32_t>& lineStarts)
        : m_text(text), m_diags(diags), m_lineStarts(lineStarts)
    {
    }

    Token next();
    std::uint32_t position() const { return m_pos; }
    std::uint32_t line() const { return m_line; }

private:
    unsigned char at(std::size_t i) const
    {
        return i < m_text.size() ? static_cast<unsigned char>(m_text[i]) : 0;
    }
    bool more(std::size_t i) const { return i < m_text.size(); }
    // Length of the line break at `i` (CR…CR LF counts as one; a lone CR is one), or 0.
    std::size_t breakLength(std::size_t i) const;
    void newLine(std::size_t nextLineStart);
    void report(Rule rule, std::size_t offset, std::size_t length);
    void report(Rule rule, std::size_t offset, std::size_t length, std::uint32_t line,
                std::uint32_t column);
    Token make(Tok kind, std::size_t start, std::uint32_t line, std::uint32_t column);
    Token lexComment(std::size_t start);
    Token lexQuoted(std::size_t start, char quote);
    Token lexNumber(std::size_t start);

    std::string_view m_text;
    std::vector<LexDiag>& m_diags;
    std::vector<std::uint32_t>& m_lineStarts;
    std::uint32_t m_pos = 0;
    std::uint32_t m_line = 0;
    std::uint32_t m_lineStart = 0;
    bool m_lineHasToken = false;
};

} // namespace jass
