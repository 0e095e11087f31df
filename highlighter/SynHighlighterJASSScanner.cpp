// The line scanner: the first byte of a token picks its rule from a 256-entry table.
#include "SynHighlighterJASS.h"

#include "CodePage.h"

#include <limits>

namespace syn {
namespace {

enum class TRule : std::uint8_t
{
    LineEnd,
    Space,
    LineFeed,
    CarriageReturn,
    Symbol,
    Slash,
    Number,
    Identifier,
    SingleQuote,
    DoubleQuote,
    Other,
};

constexpr std::array<TRule, 256> BuildRuleClasses()
{
    std::array<TRule, 256> rules{};
    rules.fill(TRule::Other);
    for (int b = 0x01; b <= 0x20; ++b)
        rules[static_cast<std::size_t>(b)] = TRule::Space;
    rules[0x00] = TRule::LineEnd;
    rules['\n'] = TRule::LineFeed;
    rules['\r'] = TRule::CarriageReturn;
    rules['\''] = TRule::SingleQuote;
    rules['"'] = TRule::DoubleQuote;
    for (const char c : {'!', '*', '<', '=', '>', '+', '-', '(', ')', ','})
        rules[static_cast<unsigned char>(c)] = TRule::Symbol;
    rules['/'] = TRule::Slash;
    rules['.'] = TRule::Number;
    for (int b = '0'; b <= '9'; ++b)
        rules[static_cast<std::size_t>(b)] = TRule::Number;
    for (int b = 0; b < 256; ++b)
        if (IdentCharFlags[static_cast<std::size_t>(b)])
            rules[static_cast<std::size_t>(b)] = TRule::Identifier;
    return rules;
}

constexpr std::array<TRule, 256> kRuleClasses = BuildRuleClasses();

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
    // In the order of TRule.
    constexpr std::array<TScanRule, 11> procs = {
        &TSynJASSSyn::LineEndRule,     &TSynJASSSyn::SpaceRule,
        &TSynJASSSyn::LineFeedRule,    &TSynJASSSyn::CarriageReturnRule,
        &TSynJASSSyn::SymbolRule,      &TSynJASSSyn::SlashRule,
        &TSynJASSSyn::NumberRule,      &TSynJASSSyn::IdentifierRule,
        &TSynJASSSyn::SingleQuoteRule, &TSynJASSSyn::DoubleQuoteRule,
        &TSynJASSSyn::OtherRule,
    };
    for (std::size_t b = 0; b < FRuleTable.size(); ++b)
        FRuleTable[b] = procs[static_cast<std::size_t>(kRuleClasses[b])];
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

void TSynJASSSyn::NextToken()
{
    FTokenStart = FScanPos;
    FRangeState = 0;
    (this->*FRuleTable[ByteAt(FScanPos)])();
}

void TSynJASSSyn::LineEndRule()
{
    // A NUL inside the line is a byte like any other; only the end of the line ends it.
    if (FScanPos < m_lineLength) {
        OtherRule();
        return;
    }
    FTokenKind = jtLineEnd;
}

void TSynJASSSyn::SpaceRule()
{
    FTokenKind = jtSpace;
    ++FScanPos;
    while (FScanPos < m_lineLength) {
        const unsigned char c = ByteAt(FScanPos);
        if (c == 0 || c > 0x20)
            break;
        ++FScanPos;
    }
}

void TSynJASSSyn::LineFeedRule()
{
    FTokenKind = jtSpace;
    ++FScanPos;
}

void TSynJASSSyn::CarriageReturnRule()
{
    FTokenKind = jtSpace;
    ++FScanPos;
    if (ByteAt(FScanPos) == '\n')
        ++FScanPos;
}

void TSynJASSSyn::SymbolRule()
{
    FTokenKind = jtSymbol;
    const unsigned char c = ByteAt(FScanPos);
    const unsigned char next = ByteAt(FScanPos + 1);
    const std::uint8_t pairs = kSymbolPairs[c];
    const bool twoBytes =
        (next == '=' && (pairs & kPairsWithEquals)) || (next == c && (pairs & kPairsWithItself));
    FScanPos += twoBytes ? 2 : 1;
}

void TSynJASSSyn::SlashRule()
{
    if (ByteAt(FScanPos + 1) != '/') {
        FTokenKind = jtSymbol;
        ++FScanPos;
        return;
    }
    FTokenKind = jtComment;
    FScanPos += 2;
    while (FScanPos < m_lineLength && !EndsLiteral(ByteAt(FScanPos)))
        ++FScanPos;
}

void TSynJASSSyn::NumberRule()
{
    FTokenKind = jtNumber;
    ++FScanPos;
    for (;;) {
        const unsigned char c = ByteAt(FScanPos);
        if (IsDigit(c) || (c == '.' && ByteAt(FScanPos + 1) != '.'))
            ++FScanPos;
        else
            break;
    }
}

void TSynJASSSyn::IdentifierRule()
{
    FTokenKind = ClassifyIdentifier(FScanPos);
    FScanPos += FIdentLen;
}

void TSynJASSSyn::SingleQuoteRule()
{
    LiteralRule('\'', jtComment);
}

void TSynJASSSyn::DoubleQuoteRule()
{
    LiteralRule('"', jtString);
}

// No escapes: the next quote closes the literal; an unclosed one ends with its line.
void TSynJASSSyn::LiteralRule(char quote, TJassTokenKind kind)
{
    FTokenKind = kind;
    ++FScanPos;
    for (;;) {
        const unsigned char c = ByteAt(FScanPos);
        if (c == static_cast<unsigned char>(quote)) {
            ++FScanPos;
            return;
        }
        if (EndsLiteral(c))
            return;
        ++FScanPos;
    }
}

void TSynJASSSyn::OtherRule()
{
    FTokenKind = jtOther;
    const unsigned char c = ByteAt(FScanPos);
    ++FScanPos;
    // A double-byte character stays whole, unless its second byte would be the line's end.
    if (codepage::IsLeadByte(c) && FScanPos < m_lineLength && ByteAt(FScanPos) != 0)
        ++FScanPos;
}

} // namespace syn
