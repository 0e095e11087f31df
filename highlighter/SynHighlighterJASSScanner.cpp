// The line scanner: the first byte of a token picks its rule from a 256-entry table.
#include "SynHighlighterJASSRules.h"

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

[[gnu::always_inline]] inline TJassTokenKind TSynJASSSyn::SlashRule(std::int32_t& pos) const
{
    if (ByteAt(pos + 1) != '/') {
        ++pos;
        return jtSymbol;
    }
    const char* const text = FLineText.data();
    pos += 2;
    while (pos < m_lineLength && !rules::EndsLiteral(static_cast<unsigned char>(text[pos])))
        ++pos;
    return jtComment;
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
        if (rules::EndsLiteral(c))
            break;
    }
    return kind;
}

} // namespace syn
