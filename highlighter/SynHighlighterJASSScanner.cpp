// The line scanner: the first byte of a token picks its rule from a 256-entry table.
#include "SynHighlighterJASS.h"

#include "CodePage.h"

#include <limits>

namespace syn {
namespace {

constexpr std::array<TScanRule, 256> BuildRuleClasses()
{
    std::array<TScanRule, 256> rules{};
    rules.fill(TScanRule::Other);
    for (int b = 0x01; b <= 0x20; ++b)
        rules[static_cast<std::size_t>(b)] = TScanRule::Space;
    rules[0x00] = TScanRule::LineEnd;
    rules['\n'] = TScanRule::LineFeed;
    rules['\r'] = TScanRule::CarriageReturn;
    rules['\''] = TScanRule::SingleQuote;
    rules['"'] = TScanRule::DoubleQuote;
    for (const char c : {'!', '*', '<', '=', '>', '+', '-', '(', ')', ','})
        rules[static_cast<unsigned char>(c)] = TScanRule::Symbol;
    rules['/'] = TScanRule::Slash;
    rules['.'] = TScanRule::Number;
    for (int b = '0'; b <= '9'; ++b)
        rules[static_cast<std::size_t>(b)] = TScanRule::Number;
    for (int b = 0; b < 256; ++b)
        if (IdentCharFlags[static_cast<std::size_t>(b)])
            rules[static_cast<std::size_t>(b)] = TScanRule::Identifier;
    return rules;
}

constexpr std::array<TScanRule, 256> kRuleClasses = BuildRuleClasses();

// Which second byte makes a symbol two bytes long.
constexpr std::uint8_t kPairsWithEquals = 1;
constexpr std::uint8_t kPairsWithItself = 2;

constexpr std::array<std::uint8_t, 256> BuildSymbolPairs()
{
    std::array<std::uint8_t, 256> pairs{};
    for (const char c : {'!', '*', '<', '=', '>'})
        pairs[static_cast<unsigned char>(c)] = kPairsWithEquals;
    for (const char c : {'+', '-'})
        pairs[static_cast<unsigned char>(c)] = kPairsWithEquals | kPairsWithItself;
    return pairs;
}

constexpr std::array<std::uint8_t, 256> kSymbolPairs = BuildSymbolPairs();

constexpr bool EndsLiteral(unsigned char c)
{
    return c == 0 || c == '\r' || c == '\n';
}

constexpr bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

void TSynJASSSyn::BuildRuleTable()
{
    FRuleTable = kRuleClasses;
}

void TSynJASSSyn::StartLine(std::string_view lineText, int lineIndex)
{
    // Positions are 32-bit; a longer line is scanned up to that length.
    constexpr auto kMaxLength = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    FLineText = lineText.substr(0, kMaxLength);
    m_lineLength = static_cast<std::int32_t>(FLineText.size());
    FScanPos = 0;
    FLineIndex = lineIndex;
    NextToken();
}

TSynScanState TSynJASSSyn::SaveScanState() const
{
    TSynScanState state;
    state.Line = FLineText;
    state.Range = FRangeState;
    state.LineIndex = FLineIndex;
    state.TokenStart = FTokenStart;
    state.ScanPos = FScanPos;
    state.TokenKind = FTokenKind;
    state.Details = {FIdentStart, FIdentLen};
    return state;
}

void TSynJASSSyn::RestoreScanState(const TSynScanState& state)
{
    FLineText = state.Line;
    m_lineLength = static_cast<std::int32_t>(FLineText.size());
    FRangeState = static_cast<std::uint8_t>(state.Range & 0xFF);
    FLineIndex = state.LineIndex;
    FTokenStart = state.TokenStart;
    FScanPos = state.ScanPos;
    FTokenKind = static_cast<TJassTokenKind>(state.TokenKind);
    FIdentStart = state.Details[0];
    FIdentLen = state.Details[1];
}

void TSynJASSSyn::NextToken()
{
    FTokenStart = FScanPos;
    FRangeState = 0;
    FTokenKind = ScanToken(FScanPos);
}

[[gnu::always_inline]] inline TJassTokenKind TSynJASSSyn::ScanToken(std::int32_t& pos)
{
    const TScanRule rule = FRuleTable[ByteAt(pos)];
    // Identifiers and blanks make up most of a script's tokens. Testing for them first gives each
    // its own well-predicted branch ahead of the jump through the rule's code.
    if (rule == TScanRule::Identifier)
        return IdentifierRule(pos);
    if (rule == TScanRule::Space)
        return SpaceRule(pos);
    switch (rule) {
    case TScanRule::LineEnd:
        // A NUL inside the line is a byte like any other; only the end of the line ends it.
        return pos < m_lineLength ? OtherRule(pos) : jtLineEnd;
    case TScanRule::Space:
        return SpaceRule(pos);
    case TScanRule::LineFeed:
        ++pos;
        return jtSpace;
    case TScanRule::CarriageReturn:
        return CarriageReturnRule(pos);
    case TScanRule::Symbol:
        return SymbolRule(pos);
    case TScanRule::Slash:
        return SlashRule(pos);
    case TScanRule::Number:
        return NumberRule(pos);
    case TScanRule::Identifier:
        return IdentifierRule(pos);
    case TScanRule::SingleQuote:
        return LiteralRule(pos, '\'', jtComment);
    case TScanRule::DoubleQuote:
        return LiteralRule(pos, '"', jtString);
    case TScanRule::Other:
        break;
    }
    return OtherRule(pos);
}

[[gnu::always_inline]] inline TJassTokenKind TSynJASSSyn::SpaceRule(std::int32_t& pos) const
{
    const char* const text = FLineText.data();
    ++pos;
    // Eight bytes at a time while they fit in the line: an indent ends inside the first word,
    // where a byte loop would leave at a different count on every line.
    while (pos + 8 <= m_lineLength) {
        const std::uint64_t blanks = wordscan::BlankBytes(wordscan::LoadWord(text + pos));
        if (blanks != wordscan::kHigh) {
            pos += std::countr_zero(~blanks & wordscan::kHigh) / 8;
            return jtSpace;
        }
        pos += 8;
    }
    // Bytes 0x01..0x20; NUL is not one of them.
    while (pos < m_lineLength && static_cast<unsigned char>(text[pos]) - 1u < 0x20u)
        ++pos;
    return jtSpace;
}

[[gnu::always_inline]] inline TJassTokenKind
TSynJASSSyn::CarriageReturnRule(std::int32_t& pos) const
{
    ++pos;
    if (ByteAt(pos) == '\n')
        ++pos;
    return jtSpace;
}

[[gnu::always_inline]] inline TJassTokenKind TSynJASSSyn::SymbolRule(std::int32_t& pos) const
{
    const unsigned char c = ByteAt(pos);
    const unsigned char next = ByteAt(pos + 1);
    const std::uint8_t pairs = kSymbolPairs[c];
    const bool twoBytes =
        (next == '=' && (pairs & kPairsWithEquals)) || (next == c && (pairs & kPairsWithItself));
    pos += twoBytes ? 2 : 1;
    return jtSymbol;
}

[[gnu::always_inline]] inline TJassTokenKind TSynJASSSyn::SlashRule(std::int32_t& pos) const
{
    if (ByteAt(pos + 1) != '/') {
        ++pos;
        return jtSymbol;
    }
    const char* const text = FLineText.data();
    pos += 2;
    while (pos < m_lineLength && !EndsLiteral(static_cast<unsigned char>(text[pos])))
        ++pos;
    return jtComment;
}

[[gnu::always_inline]] inline TJassTokenKind TSynJASSSyn::NumberRule(std::int32_t& pos) const
{
    ++pos;
    for (;;) {
        const unsigned char c = ByteAt(pos);
        if (IsDigit(c) || (c == '.' && ByteAt(pos + 1) != '.'))
            ++pos;
        else
            return jtNumber;
    }
}

[[gnu::always_inline]] inline TJassTokenKind TSynJASSSyn::IdentifierRule(std::int32_t& pos)
{
    const TJassTokenKind kind = ClassifyIdentifier(pos);
    pos += FIdentLen;
    return kind;
}

// No escapes: the next quote closes the literal; an unclosed one ends with its line.
[[gnu::always_inline]] inline TJassTokenKind TSynJASSSyn::LiteralRule(std::int32_t& pos, char quote,
                                                                      TJassTokenKind kind) const
{
    const char* const text = FLineText.data();
    for (++pos; pos < m_lineLength; ++pos) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c == static_cast<unsigned char>(quote)) {
            ++pos;
            break;
        }
        if (EndsLiteral(c))
            break;
    }
    return kind;
}

[[gnu::always_inline]] inline TJassTokenKind TSynJASSSyn::OtherRule(std::int32_t& pos) const
{
    const unsigned char c = ByteAt(pos);
    ++pos;
    // A double-byte character stays whole, unless its second byte would be the line's end.
    if (codepage::IsLeadByte(c) && pos < m_lineLength && ByteAt(pos) != 0)
        ++pos;
    return jtOther;
}

} // namespace syn
