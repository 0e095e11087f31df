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

// Length of the line break at `i` as the editor counts lines (CR LF is one break; a lone CR and
// a lone LF are one each), or 0 when no break starts there. So CR CR LF is two lines, though
// the grammar reads it as one statement end (see Lexer).
std::size_t LineBreakLength(std::string_view text, std::size_t i);
std::string_view TokenSpelling(Tok kind);

// Reads tokens from `text`, which must start at the start of a line. A run of CRs that an LF
// ends is one Newline token, a lone CR another; lines are counted as the editor counts them
// (LineBreakLength), also inside comments and literals, so a Newline token of CR CR LF moves
// two lines on. Every run of CRs is measured once, however it is split into tokens.
class Lexer
{
public:
    Lexer(std::string_view text, std::vector<LexDiag>& diags) : m_text(text), m_diags(diags) {}

    // Writes the next token into `t`.
    void next(Token& t);
    Token next()
    {
        Token t;
        next(t);
        return t;
    }
    // For lines nobody reads: the first word of the line at the position (blanks before it
    // passed over) as next() would read it, or empty when the line starts otherwise; and a move
    // past the rest of the line to where next() would start the next one, reporting nothing
    // (false at the end of the text).
    std::string_view peekFirstWord() const;
    bool skipRestOfLine();
    // Whether the line at the position holds no token: it is blank or a comment. A line that
    // starts with no word but holds tokens (say a stray byte, then `function`) must be read.
    bool peekLineHoldsNoToken() const;
    std::uint32_t position() const { return m_pos; }
    // The 0-based line of position().
    std::uint32_t line() const { return m_line; }

private:
    // The position of the first byte of the line ahead that is neither a blank nor a BOM.
    std::size_t firstSignificant() const;
    unsigned char at(std::size_t i) const
    {
        return i < m_text.size() ? static_cast<unsigned char>(m_text[i]) : 0;
    }
    bool more(std::size_t i) const { return i < m_text.size(); }
    // The end of the run of CRs that starts at `i`, measured once for the whole run.
    std::size_t crRunEnd(std::size_t i);
    void newLine(std::size_t nextLineStart)
    {
        ++m_line;
        m_lineStart = static_cast<std::uint32_t>(nextLineStart);
    }
    void report(Rule rule, std::size_t offset, std::size_t length);
    void report(Rule rule, std::size_t offset, std::size_t length, std::uint32_t line,
                std::uint32_t column);
    void make(Token& t, Tok kind, std::size_t start, std::uint32_t line, std::uint32_t column)
    {
        t.offset = static_cast<std::uint32_t>(start);
        t.length = static_cast<std::uint32_t>(m_pos - start);
        t.line = line;
        t.column = column;
        t.kind = kind;
        t.flags = 0;
        if (kind != Tok::Newline && !m_lineHasToken) {
            t.flags = Token::kLineStart;
            m_lineHasToken = true;
        }
    }
    void lexNewline(Token& t, std::size_t start, std::uint32_t column);
    // The end of the comment that starts at `start`, lines counted; with `diagnose`, its NUL
    // and 0xFF bytes are reported.
    std::size_t commentEnd(std::size_t start, bool diagnose);
    // The end of a quoted literal whose opening quote is at `start`, lines counted, nothing
    // reported: the closing quote's position, or the text's end.
    std::size_t skipQuoted(std::size_t start);
    void lexComment(Token& t, std::size_t start);
    void lexQuoted(Token& t, std::size_t start, char quote);
    // False when the text there is no number after all (a `$` alone): then nothing is made.
    bool lexNumber(Token& t, std::size_t start);

    std::string_view m_text;
    std::vector<LexDiag>& m_diags;
    std::uint32_t m_pos = 0;
    std::uint32_t m_line = 0;
    std::uint32_t m_lineStart = 0;
    // The last run of CRs measured: [m_crRunStart, m_crRunEnd).
    std::size_t m_crRunStart = 0;
    std::size_t m_crRunEnd = 0;
    bool m_lineHasToken = false;
};

} // namespace jass
