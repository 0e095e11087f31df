// The JASS lexer: normal code, comments, strings and rawcodes.
#include "Lexer.h"

#include "JassLexicon.h"

#include <array>

namespace jass {

namespace lx = lexicon;

namespace {

constexpr std::size_t kKeywordCount = lx::kKeywords.size();
constexpr std::uint8_t kFirstKeyword = static_cast<std::uint8_t>(Tok::And);

// Keyword indices grouped by first letter, so a name is compared with a handful at most.
struct KeywordBuckets
{
    std::array<std::array<std::uint8_t, 9>, 26> index{};
    std::array<std::uint8_t, 26> count{};
};

constexpr KeywordBuckets MakeBuckets()
{
    KeywordBuckets b{};
    for (std::size_t i = 0; i < kKeywordCount; ++i) {
        const auto letter = static_cast<std::size_t>(lx::kKeywords[i][0] - 'a');
        b.index[letter][b.count[letter]++] = static_cast<std::uint8_t>(i);
    }
    return b;
}

constexpr KeywordBuckets kBuckets = MakeBuckets();

Tok KeywordKind(std::string_view word)
{
    const auto c = static_cast<unsigned char>(word[0]);
    if (c < 'a' || c > 'z' || word.size() > 11)
        return Tok::Name;
    const std::size_t letter = c - 'a';
    for (std::size_t i = 0; i < kBuckets.count[letter]; ++i) {
        const std::uint8_t k = kBuckets.index[letter][i];
        if (lx::kKeywords[k] == word)
            return static_cast<Tok>(kFirstKeyword + k);
    }
    return Tok::Name;
}

constexpr std::array<std::string_view, 17> kOperatorSpellings = {
    "+", "-", "*", "/", "%", "==", "!=", "<", ">", "<=", ">=", "=", "(", ")", "[", "]", ",",
};

} // namespace

bool IsLineStartKeyword(Tok kind)
{
    switch (kind) {
    case Tok::If:
    case Tok::Type:
    case Tok::Globals:
    case Tok::Native:
    case Tok::Function:
    case Tok::Local:
    case Tok::Set:
    case Tok::Call:
    case Tok::Else:
    case Tok::Elseif:
    case Tok::Endif:
    case Tok::Loop:
    case Tok::Exitwhen:
    case Tok::Return:
    case Tok::Endloop:
        return true;
    default:
        return false;
    }
}

std::string_view TokenSpelling(Tok kind)
{
    const auto k = static_cast<std::uint8_t>(kind);
    if (kind >= Tok::And && kind <= Tok::Type)
        return lx::kKeywords[k - kFirstKeyword];
    if (kind >= Tok::Plus)
        return kOperatorSpellings[k - static_cast<std::uint8_t>(Tok::Plus)];
    switch (kind) {
    case Tok::End:
        return "end of file";
    case Tok::Newline:
        return "end of line";
    case Tok::Comment:
    case Tok::Annotation:
        return "comment";
    case Tok::Name:
        return "name";
    case Tok::Integer:
        return "integer";
    case Tok::Rawcode:
        return "rawcode";
    case Tok::Real:
        return "real";
    case Tok::String:
        return "string";
    default:
        return "token";
    }
}

std::size_t LineBreakLength(std::string_view text, std::size_t i)
{
    if (i >= text.size())
        return 0;
    if (text[i] == '\n')
        return 1;
    if (text[i] != '\r')
        return 0;
    std::size_t j = i;
    while (j < text.size() && text[j] == '\r')
        ++j;
    if (j < text.size() && text[j] == '\n')
        return j + 1 - i;
    return 1;
}

std::size_t Lexer::breakLength(std::size_t i) const
{
    return LineBreakLength(m_text, i);
}

void Lexer::newLine(std::size_t nextLineStart)
{
    ++m_line;
    m_lineStart = static_cast<std::uint32_t>(nextLineStart);
    m_lineStarts.push_back(m_lineStart);
}

void Lexer::report(Rule rule, std::size_t offset, std::size_t length)
{
    report(rule, offset, length, m_line, static_cast<std::uint32_t>(offset - m_lineStart + 1));
}

void Lexer::report(Rule rule, std::size_t offset, std::size_t length, std::uint32_t line,
                   std::uint32_t column)
{
    m_diags.push_back({static_cast<std::uint32_t>(offset), line, column,
                       static_cast<std::uint32_t>(length), rule});
}

Token Lexer::make(Tok kind, std::size_t start, std::uint32_t line, std::uint32_t column)
{
    Token t;
    t.offset = static_cast<std::uint32_t>(start);
    t.length = static_cast<std::uint32_t>(m_pos - start);
    t.line = line;
    t.column = column;
    t.kind = kind;
    if (kind != Tok::Newline && !m_lineHasToken) {
        t.flags |= Token::kLineStart;
        m_lineHasToken = true;
    }
    return t;
}

Token Lexer::next()
{
    for (;;) {
        const auto* data = reinterpret_cast<const unsigned char*>(m_text.data());
        const std::size_t size = m_text.size();
        std::size_t start = m_pos;
        while (start < size && (data[start] == ' ' || data[start] == '\t'))
            ++start;
        m_pos = static_cast<std::uint32_t>(start);
        if (start >= size)
            return make(Tok::End, start, m_line,
                        static_cast<std::uint32_t>(start - m_lineStart + 1));
        const unsigned char c = data[start];
        const auto column = static_cast<std::uint32_t>(start - m_lineStart + 1);
        if (c == 0xEF && at(start + 1) == 0xBB && at(start + 2) == 0xBF && more(start + 2)) {
            m_pos += 3;
            continue;
        }
        if (const std::size_t br = breakLength(start)) {
            m_pos = static_cast<std::uint32_t>(start + br);
            Token t = make(Tok::Newline, start, m_line, column);
            newLine(m_pos);
            m_lineHasToken = false;
            return t;
        }
        if (lx::Is(c, lx::kIdentStart)) {
            std::size_t j = start + 1;
            while (j < size && lx::Is(data[j], lx::kIdentContinue))
                ++j;
            std::size_t end = j;
            while (data[end - 1] == '_')
                --end;
            m_pos = static_cast<std::uint32_t>(end);
            const Token t =
                make(KeywordKind(m_text.substr(start, end - start)), start, m_line, column);
            if (end != j) {
                // A name never ends with '_': the underscores are stray bytes.
                report(Rule::L1, end, j - end);
                m_pos = static_cast<std::uint32_t>(j);
            }
            return t;
        }
        if (lx::Is(c, lx::kDigit) ||
            (c == '.' && lx::Is(at(start + 1), lx::kDigit) && more(start + 1)) || c == '$')
            return lexNumber(start);
        if (c == '/' && at(start + 1) == '/' && more(start + 1))
            return lexComment(start);
        if (c == '"' || c == '\'')
            return lexQuoted(start, static_cast<char>(c));
        Tok op = Tok::End;
        std::size_t len = 1;
        const unsigned char d = more(start + 1) ? at(start + 1) : 0;
        switch (c) {
        case '+':
            op = Tok::Plus;
            break;
        case '-':
            op = Tok::Minus;
            break;
        case '*':
            op = Tok::Star;
            break;
        case '/':
            op = Tok::Slash;
            break;
        case '%':
            op = Tok::Percent;
            break;
        case '(':
            op = Tok::LParen;
            break;
        case ')':
            op = Tok::RParen;
            break;
        case '[':
            op = Tok::LBracket;
            break;
        case ']':
            op = Tok::RBracket;
            break;
        case ',':
            op = Tok::Comma;
            break;
        case '=':
            op = d == '=' ? Tok::Eq : Tok::Assign;
            len = d == '=' ? 2 : 1;
            break;
        case '<':
            op = d == '=' ? Tok::Le : Tok::Lt;
            len = d == '=' ? 2 : 1;
            break;
        case '>':
            op = d == '=' ? Tok::Ge : Tok::Gt;
            len = d == '=' ? 2 : 1;
            break;
        case '!':
            if (d == '=') {
                op = Tok::Ne;
                len = 2;
            }
            break;
        default:
            break;
        }
        if (op != Tok::End) {
            m_pos = static_cast<std::uint32_t>(start + len);
            return make(op, start, m_line, column);
        }
        // Stray bytes: one diagnostic for a run of them.
        std::size_t j = start + 1;
        auto stray = [&](std::size_t i) {
            const unsigned char b = at(i);
            return more(i) && !lx::Is(b, lx::kIdentStart) && !lx::Is(b, lx::kDigit) &&
                   !lx::Is(b, lx::kWhitespace) && !lx::Is(b, lx::kLineBreak) &&
                   lx::kOperatorBytes.find(static_cast<char>(b)) == std::string_view::npos &&
                   b != '"' && b != '\'' && b != '$' && b != '!' && b != '.' && b != 0xEF;
        };
        while (stray(j))
            ++j;
        report(Rule::L1, start, j - start);
        m_pos = static_cast<std::uint32_t>(j);
    }
}

Token Lexer::lexNumber(std::size_t start)
{
    const auto column = static_cast<std::uint32_t>(start - m_lineStart + 1);
    std::size_t j = start;
    auto digits = [&](lx::CharClass cls) {
        while (more(j) && lx::Is(at(j), cls))
            ++j;
    };
    if (at(start) == '$') {
        j = start + 1;
        digits(lx::kHexDigit);
        if (j == start + 1) {
            m_pos = static_cast<std::uint32_t>(j);
            report(Rule::L1, start, 1);
            return next();
        }
        m_pos = static_cast<std::uint32_t>(j);
        return make(Tok::Integer, start, m_line, column);
    }
    if (at(start) == '0' && (at(start + 1) == 'x' || at(start + 1) == 'X') &&
        lx::Is(at(start + 2), lx::kHexDigit) && more(start + 2)) {
        j = start + 2;
        digits(lx::kHexDigit);
        m_pos = static_cast<std::uint32_t>(j);
        return make(Tok::Integer, start, m_line, column);
    }
    digits(lx::kDigit);
    if (more(j) && at(j) == '.') {
        ++j;
        digits(lx::kDigit);
        m_pos = static_cast<std::uint32_t>(j);
        return make(Tok::Real, start, m_line, column);
    }
    m_pos = static_cast<std::uint32_t>(j);
    if (at(start) == '0' && j - start > 1) {
        for (std::size_t i = start + 1; i < j; ++i)
            if (!lx::Is(at(i), lx::kOctalDigit)) {
                report(Rule::L4, start, j - start);
                break;
            }
    }
    return make(Tok::Integer, start, m_line, column);
}

Token Lexer::lexComment(std::size_t start)
{
    const auto column = static_cast<std::uint32_t>(start - m_lineStart + 1);
    const std::uint32_t line = m_line;
    std::size_t j = start + 2;
    // A comment ends only at LF (or a CR run that an LF ends); lone CRs inside still count as
    // lines for positions.
    for (;;) {
        if (!more(j))
            break;
        const unsigned char b = at(j);
        if (b == '\n')
            break;
        if (b == '\r') {
            const std::size_t br = breakLength(j);
            if (at(j + br - 1) == '\n')
                break;
            j += br;
            newLine(j);
            continue;
        }
        if (b == 0x00 || b == 0xFF)
            report(Rule::L2, j, 1);
        ++j;
    }
    const bool annotation = j - start >= 3 && at(start + 2) == '#';
    m_pos = static_cast<std::uint32_t>(j);
    return make(annotation ? Tok::Annotation : Tok::Comment, start, line, column);
}

Token Lexer::lexQuoted(std::size_t start, char quote)
{
    const auto column = static_cast<std::uint32_t>(start - m_lineStart + 1);
    const std::uint32_t line = m_line;
    const bool rawcode = quote == '\'';
    std::size_t j = start + 1;
    std::size_t contentBytes = 0;
    std::size_t escapes = 0;
    bool closed = false;
    while (more(j)) {
        const unsigned char b = at(j);
        if (b == static_cast<unsigned char>(quote)) {
            closed = true;
            break;
        }
        if (b == '\r' || b == '\n') {
            const std::size_t br = breakLength(j);
            contentBytes += br;
            j += br;
            newLine(j);
            continue;
        }
        if (b == 0x00 || b == 0xFF)
            report(Rule::L2, j, 1);
        if (b == '\\') {
            const unsigned char e = more(j + 1) ? at(j + 1) : 0;
            const std::string_view valid = rawcode ? lx::kRawcodeEscapes : lx::kStringEscapes;
            if (more(j + 1) && e != '\r' && e != '\n' &&
                valid.find(static_cast<char>(e)) != std::string_view::npos &&
                !(rawcode && e == '\'')) {
                ++escapes;
                ++contentBytes;
                j += 2;
                continue;
            }
            // An unknown escape is one unit like a known one; a line break after the backslash
            // stays content of its own.
            const bool pair = more(j + 1) && e != '\r' && e != '\n';
            report(Rule::L7, j, pair ? 2 : 1);
            ++contentBytes;
            j += pair ? 2 : 1;
            continue;
        }
        ++contentBytes;
        ++j;
    }
    if (!closed) {
        m_pos = static_cast<std::uint32_t>(j);
        report(Rule::S0, start, 1, line, column);
        return make(rawcode ? Tok::Rawcode : Tok::String, start, line, column);
    }
    m_pos = static_cast<std::uint32_t>(j + 1);
    const std::size_t sourceBytes = j - start - 1;
    if (rawcode) {
        if (contentBytes != 1 && contentBytes != 4)
            report(Rule::L5, start, m_pos - start, line, column);
        if (escapes > 0 && contentBytes > 1)
            report(Rule::L6, start, m_pos - start, line, column);
    } else if (sourceBytes > 1023) {
        report(Rule::L8, start, 1, line, column);
    }
    return make(rawcode ? Tok::Rawcode : Tok::String, start, line, column);
}

} // namespace jass
