// The JASS lexer: normal code, comments, strings and rawcodes.
#include "Lexer.h"

#include "JassLexicon.h"

#include <array>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace jass {

namespace lx = lexicon;

namespace {

// KeywordKind adds a table index to this and TokenSpelling subtracts it again, so moving a keyword
// in Tok or in lexicon::kKeywords without moving its partner gives wrong kinds and wrong
// spellings.
constexpr std::uint8_t kFirstKeyword = static_cast<std::uint8_t>(Tok::And);

// The keywords by a hash of their length and three of their letters, which no two share: a
// name is compared with one keyword at most.
constexpr std::size_t KeywordSlot(const unsigned char* p, std::size_t length)
{
    // Reads p[1], so the length must be at least 2; the mask keeps the result inside the 64 slots.
    // For `if` the sum is 6 + 1785 + 102 + 2346 = 4239, and 4239 & 63 is slot 15.
    return (length * 3 + p[0] * 17u + p[1] + p[length - 1] * 23u) & 63;
}

// An entry is the keyword's index plus one, so that 0 can mean an empty slot; KeywordKind takes
// the one off again.
constexpr std::array<std::uint8_t, 64> MakeKeywordSlots()
{
    std::array<std::uint8_t, 64> slots{};
    for (std::size_t i = 0; i < lx::kKeywords.size(); ++i) {
        const std::string_view k = lx::kKeywords[i];
        // KeywordSlot wants unsigned bytes, and a reinterpret_cast is not allowed in a constant
        // expression, so the letters are copied. A keyword longer than 16 bytes would stop the
        // build here.
        std::array<unsigned char, 16> bytes{};
        for (std::size_t j = 0; j < k.size(); ++j)
            bytes[j] = static_cast<unsigned char>(k[j]);
        slots[KeywordSlot(bytes.data(), k.size())] = static_cast<std::uint8_t>(i + 1);
    }
    return slots;
}

constexpr std::array<std::uint8_t, 64> kKeywordSlots = MakeKeywordSlots();

// A keyword that hashes to a taken slot overwrites the one there, so a clash shows as fewer filled
// slots than keywords.
constexpr bool EveryKeywordHasItsSlot()
{
    std::size_t placed = 0;
    for (std::uint8_t s : kKeywordSlots)
        placed += s != 0;
    return placed == lx::kKeywords.size();
}
static_assert(EveryKeywordHasItsSlot(), "two keywords share a slot: change KeywordSlot");

// Turns a name, already stripped of its trailing underscores, into a keyword's kind or Tok::Name.
// A filled slot proves nothing by itself, as any name may hash to it, so length and bytes are
// still compared. Keywords are lower case: `If` is a plain name.
Tok KeywordKind(const unsigned char* p, std::size_t length)
{
    // The lower bound also protects KeywordSlot, which reads the second byte. The upper one is the
    // length of `endfunction`: a longer keyword would need it raised.
    if (length < 2 || length > 11 || p[0] < 'a')
        return Tok::Name;
    const std::uint8_t k = kKeywordSlots[KeywordSlot(p, length)];
    if (k == 0)
        return Tok::Name;
    const std::string_view word = lx::kKeywords[k - 1];
    if (word.size() != length)
        return Tok::Name;
    for (std::size_t i = 0; i < length; ++i)
        if (static_cast<unsigned char>(word[i]) != p[i])
            return Tok::Name;
    return static_cast<Tok>(kFirstKeyword + k - 1);
}

// Where the run of name bytes (letters, digits, '_') that goes on at `j` ends; sixteen bytes at
// a time where the processor allows.
std::size_t NameEnd(const unsigned char* data, std::size_t j, std::size_t size)
{
#if defined(__SSE2__)
    const __m128i lowerA = _mm_set1_epi8('a' - 1);
    const __m128i lowerZ = _mm_set1_epi8('z' + 1);
    const __m128i digit0 = _mm_set1_epi8('0' - 1);
    const __m128i digit9 = _mm_set1_epi8('9' + 1);
    const __m128i under = _mm_set1_epi8('_');
    // Setting this bit folds upper case onto lower case for the letter test. Digits are tested on
    // the unfolded bytes, because folding would turn control bytes 0x10 to 0x19 into '0' to '9'.
    const __m128i caseBit = _mm_set1_epi8(0x20);
    // A block is loaded only when all sixteen bytes lie inside the text; the byte loop below
    // finishes the tail. A name with 20 bytes left takes one block and then four single steps, if
    // the text ends there.
    while (j + 16 <= size) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + j));
        // Signed comparisons: bytes from 0x80 up are below every bound, and no name byte.
        const __m128i lower = _mm_or_si128(v, caseBit);
        const __m128i letter =
            _mm_and_si128(_mm_cmpgt_epi8(lower, lowerA), _mm_cmplt_epi8(lower, lowerZ));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, digit0), _mm_cmplt_epi8(v, digit9));
        const __m128i name = _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(v, under));
        // Bit n is set when byte n of the block is no name byte, so the lowest set bit gives the
        // distance to the end of the name. The zero case must be taken apart, since
        // __builtin_ctz(0) is undefined.
        const auto other = ~static_cast<unsigned>(_mm_movemask_epi8(name)) & 0xFFFFu;
        if (other != 0)
            return j + static_cast<std::size_t>(__builtin_ctz(other));
        j += 16;
    }
#endif
    while (j < size && lx::Is(data[j], lx::kIdentContinue))
        ++j;
    return j;
}

// What the first byte of a token says it is.
enum class Start : std::uint8_t
{
    // Has to stay the first value: MakeStartTables zero-fills its table, and a byte it assigns no
    // class is stray by that alone.
    Stray,
    Space,
    Letter,
    Digit,
    LineBreak,
    Quote,
    Slash,
    Dot,
    Dollar,
    Operator, // one byte, or two with a following '='
    Bang,
    // Only a candidate: next() still checks for BB BF after the EF and otherwise treats the byte
    // as stray.
    ByteOrderMark,
};

struct StartTables
{
    std::array<Start, 256> start{};
    std::array<Tok, 256> single{};     // the operator a byte is alone
    std::array<Tok, 256> withEquals{}; // the operator a byte is before '=', or End
};

// Classes come first from the lexicon's character classes, then single characters override them,
// so the later assignments win. Tok::End marks a byte that has no operator of that form.
constexpr StartTables MakeStartTables()
{
    StartTables t{};
    for (std::size_t c = 0; c < 256; ++c) {
        t.single[c] = Tok::End;
        t.withEquals[c] = Tok::End;
        const auto b = static_cast<unsigned char>(c);
        if (lx::Is(b, lx::kIdentStart))
            t.start[c] = Start::Letter;
        else if (lx::Is(b, lx::kDigit))
            t.start[c] = Start::Digit;
        else if (lx::Is(b, lx::kWhitespace))
            t.start[c] = Start::Space;
        else if (lx::Is(b, lx::kLineBreak))
            t.start[c] = Start::LineBreak;
    }
    t.start['"'] = Start::Quote;
    t.start['\''] = Start::Quote;
    t.start['/'] = Start::Slash;
    t.start['.'] = Start::Dot;
    t.start['$'] = Start::Dollar;
    t.start['!'] = Start::Bang;
    t.start[0xEF] = Start::ByteOrderMark;
    constexpr std::array<std::pair<char, Tok>, 13> ops = {{
        {'+', Tok::Plus},
        {'-', Tok::Minus},
        {'*', Tok::Star},
        {'%', Tok::Percent},
        {'(', Tok::LParen},
        {')', Tok::RParen},
        {'[', Tok::LBracket},
        {']', Tok::RBracket},
        {',', Tok::Comma},
        {'=', Tok::Assign},
        {'<', Tok::Lt},
        {'>', Tok::Gt},
        {'/', Tok::Slash},
    }};
    for (const auto& [c, tok] : ops) {
        const auto b = static_cast<unsigned char>(c);
        // A slash keeps its own class because next() must first see whether it opens a comment.
        if (c != '/')
            t.start[b] = Start::Operator;
        t.single[b] = tok;
    }
    t.withEquals['='] = Tok::Eq;
    t.withEquals['<'] = Tok::Le;
    t.withEquals['>'] = Tok::Ge;
    t.withEquals['!'] = Tok::Ne;
    return t;
}

constexpr StartTables kStart = MakeStartTables();

// Indexed by the distance from Tok::Plus, so the order must be that of the operators in Tok:
// Tok::Ne is 6 past Tok::Plus and gives "!=".
constexpr std::array<std::string_view, 17> kOperatorSpellings = {
    "+", "-", "*", "/", "%", "==", "!=", "<", ">", "<=", ">=", "=", "(", ")", "[", "]", ",",
};

} // namespace

// False does not mean that a kind cannot open a line: `constant`, `debug`, `endfunction` and
// `endglobals` give false too.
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

// Keywords and operators give their source text, the other kinds a description for messages. The
// second test has no upper bound, so it relies on the operators being the last kinds in Tok.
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

// Looks forward only: asked at the LF of a CR LF it answers 1. Callers must therefore step by the
// returned length, or they count that break twice.
std::size_t LineBreakLength(std::string_view text, std::size_t i)
{
    if (i >= text.size())
        return 0;
    if (text[i] == '\n')
        return 1;
    if (text[i] != '\r')
        return 0;
    return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
}

namespace {

// Bytes that end a plain stretch of a comment, of a literal, or of code.
enum : std::uint8_t
{
    kStopComment = 1 << 0, // CR, LF, NUL, 0xFF
    kStopQuoted = 1 << 1,  // the same and the backslash; the quotes are compared apart
    kStopLine = 1 << 2,    // what may end a line or hide its end: CR, LF, quotes, '/'
};

// Quotes are left out of kStopQuoted because only the quote that opened a literal closes it: in
// "it's" the apostrophe is plain content.
constexpr std::array<std::uint8_t, 256> MakeStops()
{
    std::array<std::uint8_t, 256> t{};
    for (unsigned char c : {'\r', '\n', '\0', '\xFF'})
        t[c] |= kStopComment | kStopQuoted;
    t[static_cast<unsigned char>('\\')] |= kStopQuoted;
    for (unsigned char c : {'\r', '\n', '"', '\'', '/'})
        t[c] |= kStopLine;
    return t;
}

constexpr std::array<std::uint8_t, 256> kStops = MakeStops();

} // namespace

// Without an LF at its end, a run becomes one token per CR, and each of them asks where the run
// ends. Remembering the last run keeps this linear: 1000 such CRs are scanned once, not 1000 times
// over. The initial range is empty and matches nothing.
std::size_t Lexer::crRunEnd(std::size_t i)
{
    if (i >= m_crRunStart && i < m_crRunEnd)
        return m_crRunEnd;
    std::size_t j = i;
    while (j < m_text.size() && m_text[j] == '\r')
        ++j;
    m_crRunStart = i;
    m_crRunEnd = j;
    return j;
}

// Takes line and column from the current line, so the offset must lie on it. Callers that may have
// crossed a line break since the offset use the overload with an explicit position.
void Lexer::report(Rule rule, std::size_t offset, std::size_t length)
{
    report(rule, offset, length, m_line, static_cast<std::uint32_t>(offset - m_lineStart + 1));
}

// Diagnostics are appended as they are found, which is not always by offset: a bad escape inside
// an unclosed string comes before the report at its opening quote.
void Lexer::report(Rule rule, std::size_t offset, std::size_t length, std::uint32_t line,
                   std::uint32_t column)
{
    m_diags.push_back({static_cast<std::uint32_t>(offset), line, column,
                       static_cast<std::uint32_t>(length), rule});
}

// A run of CRs that an LF ends is one statement end, each CR of it one line; a CR that no LF
// follows (the rest of its run included) is a statement end of its own.
void Lexer::lexNewline(Token& t, std::size_t start, std::uint32_t column)
{
    const std::uint32_t line = m_line;
    std::size_t end = start + 1;
    std::uint32_t lines = 1;
    if (m_text[start] == '\r') {
        const std::size_t run = crRunEnd(start);
        if (run < m_text.size() && m_text[run] == '\n') {
            end = run + 1;
            // The LF shares a line with the last CR. For CR CR LF at offset 0 the run ends at 2,
            // so the token is 3 bytes long and stands for 2 lines.
            lines = static_cast<std::uint32_t>(run - start);
        }
    }
    // make() takes the token's length from m_pos, so the position has to be moved first; the same
    // holds wherever a token is made.
    m_pos = static_cast<std::uint32_t>(end);
    make(t, Tok::Newline, start, line, column);
    // newLine() adds the last line itself, hence one less here.
    m_line += lines - 1;
    newLine(end);
    // Lets make() flag the next token as the first of its line.
    m_lineHasToken = false;
}

// Tries from m_pos until a token is made; blanks, byte order marks and stray bytes only move
// `start` on and go round again. Offsets are kept in 32 bits, so the text must be shorter than 4
// GiB.
void Lexer::next(Token& t)
{
    const auto* data = reinterpret_cast<const unsigned char*>(m_text.data());
    const std::size_t size = m_text.size();
    std::size_t start = m_pos;
    for (;;) {
        while (start < size && kStart.start[data[start]] == Start::Space)
            ++start;
        // Also gives the End token length 0. The position then stays at the end, so further calls
        // return End again.
        m_pos = static_cast<std::uint32_t>(start);
        const auto column = static_cast<std::uint32_t>(start - m_lineStart + 1);
        if (start >= size) {
            make(t, Tok::End, start, m_line, column);
            return;
        }
        const unsigned char c = data[start];
        const unsigned char d = start + 1 < size ? data[start + 1] : 0;
        switch (kStart.start[c]) {
        case Start::Letter: {
            const std::size_t j = NameEnd(data, start + 1, size);
            std::size_t end = j;
            // Stops at the first byte at the latest, which relies on kIdentStart not accepting
            // '_'. The keyword test sees the trimmed name: `if_` is the keyword `if` and one stray
            // byte.
            while (data[end - 1] == '_')
                --end;
            m_pos = static_cast<std::uint32_t>(end);
            make(t, KeywordKind(data + start, end - start), start, m_line, column);
            if (end != j) {
                // A name never ends with '_': the underscores are stray bytes.
                report(Rule::L1, end, j - end);
                m_pos = static_cast<std::uint32_t>(j);
            }
            return;
        }
        case Start::Operator:
            // Only bytes with an entry in withEquals join the '=': `<=` is one token, while `+=`
            // is Plus and then Assign.
            if (d == '=' && kStart.withEquals[c] != Tok::End) {
                m_pos = static_cast<std::uint32_t>(start + 2);
                make(t, kStart.withEquals[c], start, m_line, column);
            } else {
                m_pos = static_cast<std::uint32_t>(start + 1);
                make(t, kStart.single[c], start, m_line, column);
            }
            return;
        case Start::LineBreak:
            lexNewline(t, start, column);
            return;
        case Start::Digit:
        case Start::Dollar:
            if (lexNumber(t, start))
                return;
            // A `$` without hex digits has been reported and passed over, so the search goes on in
            // the same call: `$ 5` gives one diagnostic and then the integer at offset 2.
            start = m_pos;
            continue;
        case Start::Dot:
            // `.5` is a real, while a dot without a digit after it is stray.
            if (start + 1 < size && lx::Is(d, lx::kDigit)) {
                lexNumber(t, start);
                return;
            }
            break;
        case Start::Quote:
            lexQuoted(t, start, static_cast<char>(c));
            return;
        case Start::Slash:
            if (d == '/' && start + 1 < size) {
                lexComment(t, start);
                return;
            }
            m_pos = static_cast<std::uint32_t>(start + 1);
            make(t, Tok::Slash, start, m_line, column);
            return;
        case Start::Bang:
            if (d == '=') {
                m_pos = static_cast<std::uint32_t>(start + 2);
                make(t, Tok::Ne, start, m_line, column);
                return;
            }
            break;
        case Start::ByteOrderMark:
            if (d == 0xBB && start + 2 < size && data[start + 2] == 0xBF) {
                // A mark is passed over wherever it stands, not just at the start of the text. Its
                // three bytes still count for columns, so a token right after a leading mark is at
                // column 4.
                start += 3;
                continue;
            }
            break;
        case Start::Space:
        case Start::Stray:
            break;
        }
        // Stray bytes: one diagnostic for a run of them.
        std::size_t j = start + 1;
        // The run ends at any byte of another class, even one that proves stray in its turn: `!!`
        // gives two diagnostics.
        while (j < size && kStart.start[data[j]] == Start::Stray)
            ++j;
        report(Rule::L1, start, j - start);
        start = j;
        m_pos = static_cast<std::uint32_t>(j);
    }
}

// Takes the longest number at `start` and leaves what follows to the next call, so `12abc` is an
// integer and then a name. at() gives 0 past the end, as for a real NUL byte; more() tells the two
// apart.
bool Lexer::lexNumber(Token& t, std::size_t start)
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
            return false;
        }
        m_pos = static_cast<std::uint32_t>(j);
        make(t, Tok::Integer, start, m_line, column);
        return true;
    }
    // Without a hex digit after the x this is no hex number: `0xg` is the integer `0` followed by
    // the name `xg`.
    if (at(start) == '0' && (at(start + 1) == 'x' || at(start + 1) == 'X') &&
        lx::Is(at(start + 2), lx::kHexDigit) && more(start + 2)) {
        j = start + 2;
        digits(lx::kHexDigit);
        m_pos = static_cast<std::uint32_t>(j);
        make(t, Tok::Integer, start, m_line, column);
        return true;
    }
    digits(lx::kDigit);
    // Digits are optional on either side of the dot as far as this function goes, so `5.` is a
    // real; next() is what requires one after a leading dot. `5.5.5` reads as `5.5` and `.5`.
    if (more(j) && at(j) == '.') {
        ++j;
        digits(lx::kDigit);
        m_pos = static_cast<std::uint32_t>(j);
        make(t, Tok::Real, start, m_line, column);
        return true;
    }
    m_pos = static_cast<std::uint32_t>(j);
    // Only integers get here, so `09.5` is not checked, and a single `0` is exempt. `08` is
    // reported once over its whole length and still becomes an integer token.
    if (at(start) == '0' && j - start > 1) {
        for (std::size_t i = start + 1; i < j; ++i)
            if (!lx::Is(at(i), lx::kOctalDigit)) {
                report(Rule::L4, start, j - start);
                break;
            }
    }
    make(t, Tok::Integer, start, m_line, column);
    return true;
}

// `start` must be at a `//`, which both callers have checked. The line break that ends the comment
// is not consumed, so that it becomes a token, or a line's end, of its own.
std::size_t Lexer::commentEnd(std::size_t start, bool diagnose)
{
    const auto* data = reinterpret_cast<const unsigned char*>(m_text.data());
    const std::size_t size = m_text.size();
    std::size_t j = start + 2;
    // A comment ends at an LF, or at a run of CRs that an LF ends; the CRs of a run that no LF
    // ends are lines of the comment.
    while (j < size) {
        const unsigned char b = data[j];
        if (!(kStops[b] & kStopComment)) {
            ++j;
            continue;
        }
        if (b == '\n')
            break;
        if (b == '\r') {
            const std::size_t run = crRunEnd(j);
            if (run < size && data[run] == '\n')
                break;
            // For `//a` CR CR `b` at offset 0, j is 3 and run is 5: two lines are added and the
            // line now starts at 5, so `b` is at column 1. Reports further on in the comment rely
            // on this.
            m_line += static_cast<std::uint32_t>(run - j);
            m_lineStart = static_cast<std::uint32_t>(run);
            j = run;
            continue;
        }
        if (diagnose)
            report(Rule::L2, j, 1);
        ++j;
    }
    return j;
}

void Lexer::lexComment(Token& t, std::size_t start)
{
    const auto column = static_cast<std::uint32_t>(start - m_lineStart + 1);
    // Saved first because commentEnd moves m_line on when the comment holds CRs that no LF ends.
    const std::uint32_t line = m_line;
    const std::size_t j = commentEnd(start, true);
    // The length test keeps a `//` at the very end of the text from reading past it.
    const bool annotation = j - start >= 3 && m_text[start + 2] == '#';
    m_pos = static_cast<std::uint32_t>(j);
    make(t, annotation ? Tok::Annotation : Tok::Comment, start, line, column);
}

// Has to find the same closing quote as lexQuoted, or skipped and read lines would fall out of
// step. The caller steps over the quote itself.
std::size_t Lexer::skipQuoted(std::size_t start)
{
    const auto* data = reinterpret_cast<const unsigned char*>(m_text.data());
    const std::size_t size = m_text.size();
    const unsigned char q = data[start];
    std::size_t j = start + 1;
    while (j < size) {
        const unsigned char b = data[j];
        if (b == q)
            return j;
        if (b == '\r' || b == '\n') {
            j += LineBreakLength(m_text, j);
            newLine(j);
            continue;
        }
        // A backslash takes the byte after it, unless that is a line break.
        j += b == '\\' && j + 1 < size && data[j + 1] != '\r' && data[j + 1] != '\n' ? 2 : 1;
    }
    return size;
}

// Passes over just what next() passes over silently, and leaves m_pos alone. Blanks and marks may
// alternate, hence the loop.
std::size_t Lexer::firstSignificant() const
{
    const auto* data = reinterpret_cast<const unsigned char*>(m_text.data());
    const std::size_t size = m_text.size();
    std::size_t p = m_pos;
    for (;;) {
        while (p < size && kStart.start[data[p]] == Start::Space)
            ++p;
        if (p + 2 < size && data[p] == 0xEF && data[p + 1] == 0xBB && data[p + 2] == 0xBF)
            p += 3;
        else
            return p;
    }
}

// The end of the text counts as a line without tokens. A single `/` is an operator, so a comment
// needs both slashes.
bool Lexer::peekLineHoldsNoToken() const
{
    const std::size_t p = firstSignificant();
    const std::size_t size = m_text.size();
    if (p >= size || m_text[p] == '\n' || m_text[p] == '\r')
        return true;
    return m_text[p] == '/' && p + 1 < size && m_text[p + 1] == '/';
}

// Underscores at the end are trimmed as in next(), so `call__` gives `call`. The result is a view
// into the lexer's text and is valid only as long as that text.
std::string_view Lexer::peekFirstWord() const
{
    const auto* data = reinterpret_cast<const unsigned char*>(m_text.data());
    const std::size_t size = m_text.size();
    const std::size_t p = firstSignificant();
    if (p >= size || !lx::Is(data[p], lx::kIdentStart))
        return {};
    std::size_t end = p + 1;
    while (end < size && lx::Is(data[end], lx::kIdentContinue))
        ++end;
    while (data[end - 1] == '_')
        --end;
    return m_text.substr(p, end - p);
}

// Skips literals and comments as wholes, since a quote or a slash can hide what looks like a
// line's end. A literal may hold line breaks, so the skip can cover several lines. The position
// must not be inside a literal or a comment.
bool Lexer::skipRestOfLine()
{
    const auto* data = reinterpret_cast<const unsigned char*>(m_text.data());
    const std::size_t size = m_text.size();
    std::size_t p = m_pos;
    while (p < size) {
        while (p < size && !(kStops[data[p]] & kStopLine))
            ++p;
        if (p >= size)
            break;
        const unsigned char c = data[p];
        if (c == '\n' || c == '\r') {
            // The line's end, as lexNewline reads it.
            std::size_t end = p + 1;
            if (c == '\r') {
                const std::size_t run = crRunEnd(p);
                if (run < size && data[run] == '\n') {
                    // newLine() below adds one more: CR CR LF adds 2 - 1 here and 1 there, the
                    // same two lines as in lexNewline.
                    m_line += static_cast<std::uint32_t>(run - p - 1);
                    end = run + 1;
                }
            }
            m_pos = static_cast<std::uint32_t>(end);
            newLine(end);
            m_lineHasToken = false;
            return true;
        }
        if (c == '"' || c == '\'') {
            p = skipQuoted(p);
            // An unclosed literal has already brought p to the end of the text, where there is no
            // quote to step over.
            if (p < size)
                ++p;
            continue;
        }
        if (c == '/' && p + 1 < size && data[p + 1] == '/') {
            p = commentEnd(p, false);
            continue;
        }
        ++p;
    }
    m_pos = static_cast<std::uint32_t>(size);
    return false;
}

// contentBytes counts an escape as one unit and decides a rawcode's length; the limit for strings
// uses the source bytes instead. Line and column of the opening quote are saved because line
// breaks inside move m_line.
void Lexer::lexQuoted(Token& t, std::size_t start, char quote)
{
    const auto column = static_cast<std::uint32_t>(start - m_lineStart + 1);
    const std::uint32_t line = m_line;
    const bool rawcode = quote == '\'';
    const auto* data = reinterpret_cast<const unsigned char*>(m_text.data());
    const std::size_t size = m_text.size();
    const auto q = static_cast<unsigned char>(quote);
    std::size_t j = start + 1;
    std::size_t contentBytes = 0;
    std::size_t escapes = 0;
    bool closed = false;
    while (j < size) {
        const std::size_t plain = j;
        while (j < size && data[j] != q && !(kStops[data[j]] & kStopQuoted))
            ++j;
        contentBytes += j - plain;
        if (j >= size)
            break;
        const unsigned char b = data[j];
        if (b == q) {
            closed = true;
            break;
        }
        if (b == '\r' || b == '\n') {
            // Content, and a line of its own as the editor counts it.
            const std::size_t br = LineBreakLength(m_text, j);
            contentBytes += br;
            j += br;
            newLine(j);
            continue;
        }
        if (b == '\\') {
            const unsigned char e = j + 1 < size ? data[j + 1] : 0;
            const std::string_view valid = rawcode ? lx::kRawcodeEscapes : lx::kStringEscapes;
            if (j + 1 < size && e != '\r' && e != '\n' &&
                valid.find(static_cast<char>(e)) != std::string_view::npos &&
                !(rawcode && e == '\'')) {
                ++escapes;
                ++contentBytes;
                j += 2;
                continue;
            }
            // An unknown escape is one unit like a known one; a line break after the backslash
            // stays content of its own.
            const bool pair = j + 1 < size && e != '\r' && e != '\n';
            report(Rule::L7, j, pair ? 2 : 1);
            ++contentBytes;
            j += pair ? 2 : 1;
            continue;
        }
        report(Rule::L2, j, 1);
        ++contentBytes;
        ++j;
    }
    // The whole text has been read by now, so the token runs to its end and the next call returns
    // End. The length rules are not applied to it.
    if (!closed) {
        m_pos = static_cast<std::uint32_t>(j);
        report(Rule::S0, start, 1, line, column);
        make(t, rawcode ? Tok::Rawcode : Tok::String, start, line, column);
        return;
    }
    m_pos = static_cast<std::uint32_t>(j + 1);
    const std::size_t sourceBytes = j - start - 1;
    if (rawcode) {
        // Four letters or a single unit pass; an empty '' has 0 and is reported.
        if (contentBytes != 1 && contentBytes != 4)
            report(Rule::L5, start, m_pos - start, line, column);
        // A known escape may stand alone but not beside other content: with three letters it makes
        // 4 units and gets this report only, with two it makes 3 and gets both.
        if (escapes > 0 && contentBytes > 1)
            report(Rule::L6, start, m_pos - start, line, column);
    } else if (sourceBytes > 1023) {
        report(Rule::L8, start, 1, line, column);
    }
    make(t, rawcode ? Tok::Rawcode : Tok::String, start, line, column);
}

} // namespace jass
