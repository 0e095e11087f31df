// The vJASS highlighter. A token starts by the range it begins in: inside a "/* */" comment,
// after a placeholder that interrupted a literal, or in the rest of a directive line; otherwise
// its first byte picks the rule, as in JASS, with vJASS's rules for "/", ".", ":", "$" and the
// quotes. Words are JASS's reserved words (as JASS colours them) and vJASS's, case-sensitive.
#include "SynHighlighterVJASS.h"

#include "JassLexicon.h"
#include "SynHighlighterJASSBlocks.h"
#include "SynHighlighterJASSRules.h"
#include "SynHighlighterJASSStrings.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

namespace syn {
namespace {

using namespace vjass_range;
using blocks::TIdentifierRun;
using blocks::WalkIdentifierRuns;

// The words vJASS adds, compared with letter case: its block and declaration words, the
// keywords of JASS that the JASS colouring leaves plain, and the predeclared constants (shown
// as reserved words, as "true" and "false" are). "LIBRARY_" followed by a name is one too.
constexpr std::string_view kVJassWords[] = {
    "library",       "library_once", "endlibrary", "scope",       "endscope",     "requires",
    "needs",         "uses",         "optional",   "initializer", "private",      "public",
    "static",        "struct",       "endstruct",  "interface",   "endinterface", "method",
    "endmethod",     "module",       "endmodule",  "implement",   "readonly",     "stub",
    "operator",      "delegate",     "defaults",   "keyword",     "hook",         "key",
    "thistype",      "this",         "super",      "alias",       "array",        "debug",
    "extends",       "native",       "not",        "null",        "type",         "SCOPE_PREFIX",
    "SCOPE_PRIVATE", "DEBUG_MODE",
};
constexpr std::size_t kWordCount = std::size(kVJassWords);
constexpr std::string_view kLibraryPrefix = "LIBRARY_";

constexpr int MaxWordHash()
{
    int most = 0;
    for (std::size_t i = 0; i < kWordCount; ++i)
        most = std::max(most, WordHash(kVJassWords[i]));
    return most;
}
constexpr int kMaxWordHash = MaxWordHash();

// The words by hash: those of hash h are kByHash.words[kByHash.start[h] .. kByHash.start[h + 1]).
struct TWordBuckets
{
    std::array<std::uint8_t, kMaxWordHash + 2> start{};
    std::array<std::uint8_t, kWordCount> words{};
};

constexpr TWordBuckets BuildWordBuckets()
{
    TWordBuckets b;
    std::size_t next = 0;
    for (int h = 0; h <= kMaxWordHash; ++h) {
        b.start[static_cast<std::size_t>(h)] = static_cast<std::uint8_t>(next);
        for (std::size_t i = 0; i < kWordCount; ++i)
            if (WordHash(kVJassWords[i]) == h)
                b.words[next++] = static_cast<std::uint8_t>(i);
    }
    b.start[static_cast<std::size_t>(kMaxWordHash + 1)] = static_cast<std::uint8_t>(next);
    return b;
}
constexpr TWordBuckets kByHash = BuildWordBuckets();

constexpr bool IsDescribedReservedWord(std::string_view word)
{
    for (const auto& check : kKeywordChecks)
        if (word == check.first || word == check.second)
            return true;
    return false;
}

// Every vJASS word is made of identifier bytes (so one identifier token holds it) and none is
// already a reserved word; with them, every keyword of the language is coloured.
constexpr bool WordsFitTheScanner()
{
    for (std::size_t i = 0; i < kWordCount; ++i) {
        for (const char c : kVJassWords[i])
            if (!IdentCharFlags[static_cast<unsigned char>(c)])
                return false;
        if (IsDescribedReservedWord(kVJassWords[i]))
            return false;
    }
    for (const std::string_view keyword : jass::lexicon::kKeywords) {
        if (IsDescribedReservedWord(keyword))
            continue;
        if (std::find(std::begin(kVJassWords), std::end(kVJassWords), keyword) ==
            std::end(kVJassWords))
            return false;
    }
    return kByHash.start.back() == kWordCount;
}
static_assert(WordsFitTheScanner());

// The directive words after "//!", and what each does to the regions.
enum class TDirective : std::uint8_t
{
    TextMacro,
    EndTextMacro,
    RunTextMacro,
    Novjass,
    EndNovjass,
    Zinc,
    EndZinc,
    Other, // a directive of one line, or one that opens no region the colours depend on
};

struct TDirectiveWord
{
    std::string_view word;
    TDirective directive;
};

constexpr std::array<TDirectiveWord, 16> kDirectiveWords = {{
    {"textmacro", TDirective::TextMacro},
    {"textmacro_once", TDirective::TextMacro},
    {"endtextmacro", TDirective::EndTextMacro},
    {"runtextmacro", TDirective::RunTextMacro},
    {"novjass", TDirective::Novjass},
    {"endnovjass", TDirective::EndNovjass},
    {"zinc", TDirective::Zinc},
    {"endzinc", TDirective::EndZinc},
    {"import", TDirective::Other},
    {"inject", TDirective::Other},
    {"endinject", TDirective::Other},
    {"dovjassinit", TDirective::Other},
    {"loaddata", TDirective::Other},
    {"external", TDirective::Other},
    {"externalblock", TDirective::Other},
    {"endexternalblock", TDirective::Other},
}};

// The rules of vJASS by a token's first byte.
enum class TVJassRule : std::uint8_t
{
    Other,
    Space,
    LineFeed,
    CarriageReturn,
    Symbol,
    Slash,
    Dot,
    Digit,
    Colon,
    Dollar,
    Identifier,
    SingleQuote,
    DoubleQuote,
};

constexpr std::array<TVJassRule, 256> BuildVJassRules()
{
    std::array<TVJassRule, 256> table{};
    table.fill(TVJassRule::Other);
    for (int b = 0x01; b <= 0x20; ++b)
        table[static_cast<std::size_t>(b)] = TVJassRule::Space;
    table['\n'] = TVJassRule::LineFeed;
    table['\r'] = TVJassRule::CarriageReturn;
    for (const char c : {'!', '*', '<', '=', '>', '+', '-', '(', ')', ','})
        table[static_cast<unsigned char>(c)] = TVJassRule::Symbol;
    table['/'] = TVJassRule::Slash;
    table['.'] = TVJassRule::Dot;
    for (int b = '0'; b <= '9'; ++b)
        table[static_cast<std::size_t>(b)] = TVJassRule::Digit;
    table[':'] = TVJassRule::Colon;
    table['$'] = TVJassRule::Dollar;
    table['\''] = TVJassRule::SingleQuote;
    table['"'] = TVJassRule::DoubleQuote;
    for (int b = 0; b < 256; ++b)
        if (IdentCharFlags[static_cast<std::size_t>(b)])
            table[static_cast<std::size_t>(b)] = TVJassRule::Identifier;
    return table;
}
constexpr std::array<TVJassRule, 256> kVJassRules = BuildVJassRules();

// The bytes of a directive word and of a placeholder's name.
constexpr bool IsNameByte(unsigned char c)
{
    return IdentCharFlags[c] || rules::IsDigit(c);
}

constexpr bool IsBlank(unsigned char c)
{
    return c == ' ' || c == '\t';
}

// A textmacro body's placeholders count outside "//! novjass" regions, whose text is dropped.
constexpr bool MacroBody(std::uint32_t range)
{
    return (range & kTextMacro) != 0 && NovjassDepth(range) == 0;
}

constexpr std::uint32_t WithCommentDepth(std::uint32_t range, std::uint32_t depth)
{
    return (range & ~kCommentDepth) | depth;
}

constexpr std::uint32_t WithNovjassDepth(std::uint32_t range, std::uint32_t depth)
{
    return (range & ~kNovjassDepth) | (depth << kNovjassShift);
}

// Where nothing but a quote or a slash starts a token that holds identifier bytes: not at the
// start of a line (a directive may follow), not inside a comment, a literal or the rest of a
// directive line, and not in a textmacro body (placeholders).
constexpr bool PlainState(std::uint32_t range)
{
    return (range & (kLineStart | kRest | kResume | kCommentDepth)) == 0 && !MacroBody(range);
}

// A placeholder's "$" and the first byte of its name.
bool PlaceholderAt(const char* text, std::int32_t pos, std::int32_t length)
{
    return pos + 1 < length && text[pos] == '$' &&
           IsNameByte(static_cast<unsigned char>(text[pos + 1]));
}

// The first of Cs at or after pos, or the line's length; in a textmacro body, "$" as well.
template <bool Macro, char... Cs>
std::int32_t FindStop(const char* text, std::int32_t pos, std::int32_t length)
{
    if constexpr (Macro)
        return blocks::FindFirstOf<Cs..., '$'>(text, pos, length);
    else
        return blocks::FindFirstOf<Cs...>(text, pos, length);
}

// The ends of literals and comments, from pos inside them. Each reads sixteen bytes at a time;
// in a textmacro body each stops before a placeholder and sets atPlaceholder.

// A "//" comment ends before a line break or NUL.
template <bool Macro>
std::int32_t LineCommentEnd(const char* text, std::int32_t pos, std::int32_t length,
                            bool& atPlaceholder)
{
    for (;;) {
        pos = FindStop<Macro, '\r', '\n', '\0'>(text, pos, length);
        if (pos >= length || text[pos] != '$')
            return pos;
        if (PlaceholderAt(text, pos, length)) {
            atPlaceholder = true;
            return pos;
        }
        ++pos;
    }
}

// A string ends after its closing quote, or before a line break or NUL; a backslash escapes the
// next byte, so that \" does not close it.
template <bool Macro>
std::int32_t StringEnd(const char* text, std::int32_t pos, std::int32_t length, bool& atPlaceholder)
{
    for (;;) {
        pos = FindStop<Macro, '"', '\\', '\r', '\n', '\0'>(text, pos, length);
        if (pos >= length)
            return pos;
        switch (text[pos]) {
        case '"':
            return pos + 1;
        case '\\': {
            const bool escapes = pos + 1 < length &&
                                 !rules::EndsLiteral(static_cast<unsigned char>(text[pos + 1])) &&
                                 !(Macro && PlaceholderAt(text, pos + 1, length));
            pos += escapes ? 2 : 1;
            break;
        }
        case '$':
            if (PlaceholderAt(text, pos, length)) {
                atPlaceholder = true;
                return pos;
            }
            ++pos;
            break;
        default:
            return pos;
        }
    }
}

// A rawcode has no escapes, as in JASS. The preprocessor protects only strings, so a rawcode
// ends before a "/*" inside it, which opens a comment.
template <bool Macro>
std::int32_t RawcodeEnd(const char* text, std::int32_t pos, std::int32_t length,
                        bool& atPlaceholder)
{
    for (;;) {
        pos = FindStop<Macro, '\'', '/', '\r', '\n', '\0'>(text, pos, length);
        if (pos >= length)
            return pos;
        switch (text[pos]) {
        case '\'':
            return pos + 1;
        case '/':
            if (pos + 1 < length && text[pos + 1] == '*')
                return pos;
            ++pos;
            break;
        case '$':
            if (PlaceholderAt(text, pos, length)) {
                atPlaceholder = true;
                return pos;
            }
            ++pos;
            break;
        default:
            return pos;
        }
    }
}

// A "/* */" comment ends after the "*/" that closes the outermost one; "/*" nests, and every
// other byte, a line break and a NUL too, is comment text. At the line's end depth is what is
// still open.
template <bool Macro>
std::int32_t BlockCommentEnd(const char* text, std::int32_t pos, std::int32_t length,
                             std::uint32_t& depth, bool& atPlaceholder)
{
    for (;;) {
        pos = FindStop<Macro, '*', '/'>(text, pos, length);
        if (pos >= length)
            return pos;
        const char c = text[pos];
        const char next = pos + 1 < length ? text[pos + 1] : '\0';
        if (c == '*' && next == '/') {
            pos += 2;
            if (--depth == 0)
                return pos;
        } else if (c == '/' && next == '*') {
            pos += 2;
            depth = std::min<std::uint32_t>(depth + 1, kCommentDepth);
        } else if (c == '$' && PlaceholderAt(text, pos, length)) {
            atPlaceholder = true;
            return pos;
        } else {
            ++pos;
        }
    }
}

// The end of what the quote or slash at pos opens, outside a textmacro body; a "/*" comment
// leaves depth at what is open where it stops.
std::int32_t SkipOpened(const char* text, std::int32_t pos, std::int32_t length,
                        std::uint32_t& depth)
{
    bool atPlaceholder = false;
    const char next = pos + 1 < length ? text[pos + 1] : '\0';
    switch (text[pos]) {
    case '"':
        return StringEnd<false>(text, pos + 1, length, atPlaceholder);
    case '\'':
        return RawcodeEnd<false>(text, pos + 1, length, atPlaceholder);
    default:
        break;
    }
    if (next == '/')
        return LineCommentEnd<false>(text, pos + 2, length, atPlaceholder);
    if (next != '*')
        return pos + 1;
    depth = 1;
    return BlockCommentEnd<false>(text, pos + 2, length, depth, atPlaceholder);
}

// A library with a struct, a textmacro and its use, a nested comment and a region the
// preprocessor drops; every line ends in CR LF.
constexpr std::string_view kSampleText =
    "library Sample initializer Init requires Base /* a /* nested */ comment */\r\n"
    "    private struct Point extends array\r\n"
    "        real x\r\n"
    "        static method operator [] takes integer i returns thistype\r\n"
    "            return thistype(i) // a struct is an integer\r\n"
    "        endmethod\r\n"
    "    endstruct\r\n"
    "    //! textmacro GETTER takes NAME\r\n"
    "    private function Get$NAME$ takes nothing returns string\r\n"
    "        return \"$NAME$ in \" + SCOPE_PREFIX\r\n"
    "    endfunction\r\n"
    "    //! endtextmacro\r\n"
    "    //! runtextmacro GETTER(\"Point\")\r\n"
    "    private function Init takes nothing returns nothing\r\n"
    "        call BJDebugMsg(GetPoint() + R2S(Point[3].x))\r\n"
    "    endfunction\r\n"
    "endlibrary\r\n"
    "//! novjass\r\n"
    "Notes for the reader, which the preprocessor drops.\r\n"
    "//! endnovjass\r\n";

std::unique_ptr<TSynHighlighterAttributes> MakeAttribute(TJassText name)
{
    return std::make_unique<TSynHighlighterAttributes>(std::string(JassText(name)));
}

// The looks of the two vJASS attributes: a directive bold dark orange, a placeholder on pale
// yellow, so that it stands out inside a string or a name as well.
constexpr TColor kDirectiveColour = 0x0060C0;
constexpr TColor kPlaceholderBackground = 0xC0FFFF;

} // namespace

TSynVJASSSyn::TSynVJASSSyn()
{
    auto directive = MakeAttribute(TJassText::AttrDirective);
    directive->SetStyle(fsBold);
    directive->SetForeground(kDirectiveColour);
    m_directiveAttri = RegisterAttribute(std::move(directive));

    auto placeholder = MakeAttribute(TJassText::AttrPlaceholder);
    placeholder->SetBackground(kPlaceholderBackground);
    m_placeholderAttri = RegisterAttribute(std::move(placeholder));

    // The defaults of the two new attributes are remembered; the others' are unchanged.
    ConnectAttributeChanges();
}

std::string TSynVJASSSyn::SampleText() const
{
    return std::string(kSampleText);
}

std::string TSynVJASSSyn::LanguageTitle() const
{
    return std::string(JassText(TJassText::VJassLanguageTitle));
}

TSynHighlighterAttributes* TSynVJASSSyn::AttributeOfToken() const
{
    switch (FTokenKind) {
    case jtDirective:
        return m_directiveAttri;
    case jtPlaceholder:
        return m_placeholderAttri;
    default:
        return TSynJASSSyn::AttributeOfToken();
    }
}

void TSynVJASSSyn::StartLine(std::string_view lineText, int lineIndex)
{
    constexpr auto kMaxLength = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    FLineText = lineText.substr(0, kMaxLength);
    m_lineLength = static_cast<std::int32_t>(FLineText.size());
    FScanPos = 0;
    FLineIndex = lineIndex;
    m_range = (m_range & kBetweenLines) | kLineStart;
    NextToken();
}

TSynScanState TSynVJASSSyn::SaveScanState() const
{
    TSynScanState state = TSynJASSSyn::SaveScanState();
    state.Range = static_cast<std::intptr_t>(m_range);
    return state;
}

void TSynVJASSSyn::RestoreScanState(const TSynScanState& state)
{
    TSynJASSSyn::RestoreScanState(state);
    m_range = static_cast<std::uint32_t>(state.Range);
}

void TSynVJASSSyn::NextToken()
{
    Step<true>();
}

// The state at the line's end does not depend on which words are reserved: no word is looked
// up. Once the scan stands where only quotes and slashes can open anything, the rest of the line
// is read sixteen bytes at a time.
void TSynVJASSSyn::ScanToLineEnd()
{
    while (FTokenKind != jtLineEnd) {
        if (PlainState(m_range)) {
            QuickToLineEnd();
            return;
        }
        Step<false>();
    }
}

template <bool Classify> [[gnu::always_inline]] inline void TSynVJASSSyn::Step()
{
    FTokenStart = FScanPos;
    if (FScanPos >= m_lineLength) {
        m_range &= kBetweenLines;
        FTokenKind = jtLineEnd;
        return;
    }
    const std::uint32_t before = m_range;
    // A token keeps "line start" only when it is blank or a "/* */" comment, and "after a dot"
    // only when it is the dot; the rules that keep them set them again.
    m_range &= ~(kLineStart | kAfterDot);
    const TJassTokenKind kind = ScanVJassToken<Classify>(FScanPos, before);
    // The text of a "//! novjass" region is dropped by the preprocessor: all of it is comment,
    // but for the directives that open and close the region.
    FTokenKind = NovjassDepth(before) > 0 && kind != jtDirective ? jtComment : kind;
}

template <bool Classify>
[[gnu::always_inline]] inline TJassTokenKind TSynVJASSSyn::ScanVJassToken(std::int32_t& pos,
                                                                          std::uint32_t before)
{
    if (CommentDepth(before) > 0) {
        if (MacroBody(before) && ByteAt(pos) == '$') {
            if (const std::int32_t length = PlaceholderLength(pos)) {
                pos += length;
                return jtPlaceholder;
            }
            ++pos; // a "$" that starts no placeholder is comment text
        }
        BlockCommentBody(pos, MacroBody(before));
        m_range |= before & kLineStart;
        return jtComment;
    }
    TJassTokenKind resumed = jtLineEnd;
    if ((before & kResume) != 0 && ResumeRule(pos, before, resumed))
        return resumed;
    const unsigned char c = ByteAt(pos);
    if ((before & kRest) != 0) {
        // A line break inside the line ends the rest of a directive, as it ends a comment.
        if (rules::EndsLiteral(c)) {
            m_range &= ~kRest;
        } else if ((before & kRest) == kRestMacroArguments) {
            return MacroArgumentRule(pos);
        } else {
            m_range &= ~kRest;
            LineCommentBody(pos, false);
            return jtComment;
        }
    }
    switch (kVJassRules[c]) {
    case TVJassRule::Identifier:
        if constexpr (!Classify) {
            FIdentStart = pos;
            HashIdentifier(pos);
            pos += FIdentLen;
            return jtIdentifier;
        }
        return VJassIdentifierRule(pos, before);
    case TVJassRule::Space:
        m_range |= before & kLineStart;
        return SpaceRule(pos);
    case TVJassRule::LineFeed:
        m_range |= before & kLineStart;
        ++pos;
        return jtSpace;
    case TVJassRule::CarriageReturn:
        m_range |= before & kLineStart;
        return CarriageReturnRule(pos);
    case TVJassRule::Symbol:
        return SymbolRule(pos);
    case TVJassRule::Slash:
        return VJassSlashRule(pos, before);
    case TVJassRule::Dot:
        // A real literal wins: ".5" is a number; any other "." is member access.
        if (rules::IsDigit(ByteAt(pos + 1)))
            return NumberRule(pos);
        ++pos;
        m_range |= kAfterDot;
        return jtSymbol;
    case TVJassRule::Digit:
        return NumberRule(pos);
    case TVJassRule::Colon:
        ++pos;
        return jtSymbol;
    case TVJassRule::Dollar:
        if (MacroBody(before))
            return DollarRule(pos);
        return OtherRule(pos);
    case TVJassRule::SingleQuote:
        ++pos;
        RawcodeBody(pos, MacroBody(before));
        return jtComment;
    case TVJassRule::DoubleQuote:
        ++pos;
        StringBody(pos, MacroBody(before));
        return jtString;
    case TVJassRule::Other:
        break;
    }
    return OtherRule(pos);
}

// JASS's reserved words as JASS colours them, then vJASS's. A word after the member-access
// "." names a member, which may be any word; Zinc's words are not vJASS's.
[[gnu::always_inline]] inline TJassTokenKind TSynVJASSSyn::VJassIdentifierRule(std::int32_t& pos,
                                                                               std::uint32_t before)
{
    FIdentStart = pos;
    const std::int32_t hash = HashIdentifier(pos);
    pos += FIdentLen;
    if ((before & (kAfterDot | kZinc)) != 0)
        return jtIdentifier;
    if (hash < kKeywordTableSize &&
        (this->*FKeywordTable[static_cast<std::size_t>(hash)])() == jtKeyword)
        return jtKeyword;
    if (hash <= kMaxWordHash) {
        const char* const ident = FLineText.data() + FIdentStart;
        const auto h = static_cast<std::size_t>(hash);
        for (std::size_t i = kByHash.start[h]; i < kByHash.start[h + 1]; ++i) {
            const std::string_view word = kVJassWords[kByHash.words[i]];
            if (static_cast<std::int32_t>(word.size()) == FIdentLen &&
                std::memcmp(word.data(), ident, word.size()) == 0)
                return jtKeyword;
        }
    }
    if (FIdentLen > static_cast<std::int32_t>(kLibraryPrefix.size()) &&
        std::memcmp(FLineText.data() + FIdentStart, kLibraryPrefix.data(), kLibraryPrefix.size()) ==
            0)
        return jtKeyword;
    return jtIdentifier;
}

TJassTokenKind TSynVJASSSyn::VJassSlashRule(std::int32_t& pos, std::uint32_t before)
{
    const unsigned char next = ByteAt(pos + 1);
    if (next == '*') {
        pos += 2;
        m_range = WithCommentDepth(m_range, 1);
        BlockCommentBody(pos, MacroBody(before));
        m_range |= before & kLineStart;
        return jtComment;
    }
    if (next != '/') {
        ++pos;
        return jtSymbol;
    }
    if ((before & kLineStart) != 0 && ByteAt(pos + 2) == '!' && DirectiveRule(pos, before))
        return jtDirective;
    pos += 2;
    LineCommentBody(pos, MacroBody(before));
    return jtComment;
}

// "//!", blanks, and a directive word that counts where the line stands: inside a novjass
// region only novjass and endnovjass do, inside a Zinc region only endzinc. Anything else after
// "//!" is an ordinary comment.
bool TSynVJASSSyn::DirectiveRule(std::int32_t& pos, std::uint32_t before)
{
    const char* const text = FLineText.data();
    std::int32_t end = pos + 3;
    while (end < m_lineLength && IsBlank(static_cast<unsigned char>(text[end])))
        ++end;
    const std::int32_t wordStart = end;
    while (end < m_lineLength && IsNameByte(static_cast<unsigned char>(text[end])))
        ++end;
    const std::string_view word(text + wordStart, static_cast<std::size_t>(end - wordStart));
    const auto found = std::find_if(kDirectiveWords.begin(), kDirectiveWords.end(),
                                    [word](const TDirectiveWord& d) { return d.word == word; });
    if (found == kDirectiveWords.end())
        return false;
    const TDirective directive = found->directive;
    const std::uint32_t novjass = NovjassDepth(before);
    if (novjass > 0 && directive != TDirective::Novjass && directive != TDirective::EndNovjass)
        return false;
    if (novjass == 0 && (before & kZinc) != 0 && directive != TDirective::EndZinc)
        return false;
    switch (directive) {
    case TDirective::TextMacro:
        m_range |= kTextMacro;
        break;
    case TDirective::EndTextMacro:
        m_range &= ~kTextMacro;
        break;
    case TDirective::Novjass:
        m_range = WithNovjassDepth(m_range, std::min<std::uint32_t>(novjass + 1, 0xFF));
        break;
    case TDirective::EndNovjass:
        if (novjass > 0)
            m_range = WithNovjassDepth(m_range, novjass - 1);
        break;
    case TDirective::Zinc:
        m_range |= kZinc;
        break;
    case TDirective::EndZinc:
        m_range &= ~kZinc;
        break;
    case TDirective::RunTextMacro:
    case TDirective::Other:
        break;
    }
    m_range |= directive == TDirective::RunTextMacro ? kRestMacroArguments : kRestComment;
    pos = end;
    return true;
}

// The rest of a runtextmacro line: its quoted arguments are strings, in which a backslash
// escapes the next byte; the text between them is comment.
TJassTokenKind TSynVJASSSyn::MacroArgumentRule(std::int32_t& pos) const
{
    const char* const text = FLineText.data();
    if (text[pos] != '"') {
        while (pos < m_lineLength && text[pos] != '"' &&
               !rules::EndsLiteral(static_cast<unsigned char>(text[pos])))
            ++pos;
        return jtComment;
    }
    for (++pos; pos < m_lineLength;) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c == '"') {
            ++pos;
            break;
        }
        if (rules::EndsLiteral(c))
            break;
        pos += c == '\\' && !rules::EndsLiteral(ByteAt(pos + 1)) ? 2 : 1;
    }
    return jtString;
}

// In a textmacro body: a placeholder, or "$" and the name after it when no "$" closes it.
TJassTokenKind TSynVJASSSyn::DollarRule(std::int32_t& pos)
{
    if (const std::int32_t length = PlaceholderLength(pos)) {
        pos += length;
        return jtPlaceholder;
    }
    ++pos;
    while (pos < m_lineLength && IsNameByte(ByteAt(pos)))
        ++pos;
    return jtOther;
}

// After a placeholder that interrupted a literal or a "//" comment: the next placeholder, or
// the rest of that literal. False, with the literal ended, when the byte at pos would end it.
bool TSynVJASSSyn::ResumeRule(std::int32_t& pos, std::uint32_t before, TJassTokenKind& kind)
{
    const std::uint32_t resume = before & kResume;
    const bool macro = MacroBody(before);
    const unsigned char c = ByteAt(pos);
    m_range &= ~kResume;
    if (rules::EndsLiteral(c) || (resume == kResumeRawcode && c == '/' && ByteAt(pos + 1) == '*'))
        return false;
    if (macro && c == '$') {
        if (const std::int32_t length = PlaceholderLength(pos)) {
            pos += length;
            m_range |= resume;
            kind = jtPlaceholder;
            return true;
        }
        ++pos;
    }
    switch (resume) {
    case kResumeString:
        StringBody(pos, macro);
        kind = jtString;
        break;
    case kResumeRawcode:
        RawcodeBody(pos, macro);
        kind = jtComment;
        break;
    default:
        LineCommentBody(pos, macro);
        kind = jtComment;
        break;
    }
    return true;
}

std::int32_t TSynVJASSSyn::PlaceholderLength(std::int32_t pos) const
{
    std::int32_t end = pos + 1;
    while (end < m_lineLength && IsNameByte(ByteAt(end)))
        ++end;
    if (end == pos + 1 || ByteAt(end) != '$')
        return 0;
    return end + 1 - pos;
}

void TSynVJASSSyn::BlockCommentBody(std::int32_t& pos, bool macro)
{
    std::uint32_t depth = CommentDepth(m_range);
    bool atPlaceholder = false;
    pos = macro ? BlockCommentEnd<true>(FLineText.data(), pos, m_lineLength, depth, atPlaceholder)
                : BlockCommentEnd<false>(FLineText.data(), pos, m_lineLength, depth, atPlaceholder);
    m_range = WithCommentDepth(m_range, depth);
}

void TSynVJASSSyn::StringBody(std::int32_t& pos, bool macro)
{
    bool atPlaceholder = false;
    pos = macro ? StringEnd<true>(FLineText.data(), pos, m_lineLength, atPlaceholder)
                : StringEnd<false>(FLineText.data(), pos, m_lineLength, atPlaceholder);
    if (atPlaceholder)
        m_range |= kResumeString;
}

void TSynVJASSSyn::RawcodeBody(std::int32_t& pos, bool macro)
{
    bool atPlaceholder = false;
    pos = macro ? RawcodeEnd<true>(FLineText.data(), pos, m_lineLength, atPlaceholder)
                : RawcodeEnd<false>(FLineText.data(), pos, m_lineLength, atPlaceholder);
    if (atPlaceholder)
        m_range |= kResumeRawcode;
}

void TSynVJASSSyn::LineCommentBody(std::int32_t& pos, bool macro)
{
    bool atPlaceholder = false;
    pos = macro ? LineCommentEnd<true>(FLineText.data(), pos, m_lineLength, atPlaceholder)
                : LineCommentEnd<false>(FLineText.data(), pos, m_lineLength, atPlaceholder);
    if (atPlaceholder)
        m_range |= kResumeLineComment;
}

// Outside a textmacro body, the identifier tokens are the runs of identifier bytes up to a
// quote or a slash; what that byte opens is skipped as a whole, a "/* */" comment too, which
// may stay open at the line's end.
void TSynVJASSSyn::QuickToLineEnd()
{
    const char* const text = FLineText.data();
    const std::int32_t length = m_lineLength;
    std::uint32_t depth = 0;
    TIdentifierRun lastRun;
    const std::int32_t pos = WalkIdentifierRuns(
        text, FScanPos, length, lastRun,
        [text, length, &depth](std::int32_t at) { return SkipOpened(text, at, length, depth); });
    if (lastRun.end >= 0) {
        FIdentStart = lastRun.start;
        FIdentLen = lastRun.end - lastRun.start;
    }
    FTokenStart = pos;
    FScanPos = pos;
    m_range = WithCommentDepth(m_range & kBetweenLines, depth);
    FTokenKind = jtLineEnd;
}

std::unique_ptr<TSynJASSSyn> NewJassHighlighter(TJassDialect dialect)
{
    if (dialect == TJassDialect::vJass)
        return std::make_unique<TSynVJASSSyn>();
    return std::make_unique<TSynJASSSyn>();
}

} // namespace syn
