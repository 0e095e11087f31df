// The JASS highlighter: splits one line of script at a time into classified tokens.
#pragma once

#include "SynEditHighlighter.h"
#include "SynHighlighterJASSCharTables.h"
#include "SynHighlighterJASSKeywords.h"
#include "SynHighlighterJASSWordScan.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace syn {

// The kinds of token, with the values the editor reads through TokenKindCode.
enum TJassTokenKind : std::uint8_t
{
    jtComment = 0,    // a "//" comment or a single-quoted literal
    jtIdentifier = 1, // an identifier that is not a reserved word
    jtKeyword = 2,    // a reserved word
    jtLineEnd = 3,    // the end of the line; no text
    jtNumber = 4,
    jtSpace = 5,  // blanks, control bytes, CR and LF
    jtString = 6, // a double-quoted literal
    jtSymbol = 7, // an operator or punctuation
    jtOther = 8,  // any other byte
    // Only the vJASS highlighter gives these two.
    jtDirective = 9,    // "//!" and the directive word after it
    jtPlaceholder = 10, // a $NAME$ placeholder inside a textmacro body
};

// The language a highlighter colours; a highlighter is made for one and keeps it.
enum class TJassDialect : std::uint8_t
{
    Jass,
    vJass,
};

// The scanning rules; the rule table gives one for every first byte of a token.
enum class TScanRule : std::uint8_t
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

class TSynJASSSyn : public TSynCustomHighlighter
{
public:
    TSynJASSSyn();

    TSynHighlighterAttributes* AttributeForRole(int role) const override;
    TSynIdentChars IdentifierCharSet() const override;
    std::string SampleText() const override;
    bool FilterDiffersFromDefault() const override;
    std::string LanguageTitle() const override;

    bool AtLineEnd() const override { return FTokenKind == jtLineEnd; }
    std::intptr_t CurrentRange() const override { return FRangeState; }
    std::string TokenText() const override { return std::string(TokenView()); }
    std::string_view TokenView() const override
    {
        return FLineText.substr(static_cast<std::size_t>(FTokenStart),
                                static_cast<std::size_t>(FScanPos - FTokenStart));
    }
    TSynHighlighterAttributes* AttributeOfToken() const override;
    int TokenKindCode() const override { return FTokenKind; }
    int TokenStartIndex() const override { return FTokenStart; }
    void NextToken() override;
    void ScanToLineEnd() override;
    // The view is the whole line: its end is the line end, and a NUL inside it is an ordinary
    // byte. The caller keeps the bytes alive and unchanged while it reads this line's tokens.
    void StartLine(std::string_view lineText, int lineIndex) override;
    void RestoreRange(std::intptr_t range) override
    {
        FRangeState = static_cast<std::uint8_t>(range & 0xFF);
    }
    void ClearRange() override { FRangeState = 0; }
    TSynScanState SaveScanState() const override;
    void RestoreScanState(const TSynScanState& state) override;

    TJassTokenKind TokenKind() const { return FTokenKind; }
    int LineIndex() const { return FLineIndex; }
    virtual TJassDialect Dialect() const { return TJassDialect::Jass; }

    // Keyword recognition over the current line.
    [[gnu::always_inline]] std::int32_t HashIdentifier(int pos)
    {
        const char* const text = FLineText.data();
        std::int32_t sum = 0;
        int end = pos;
        // Whole words while they fit in the line: no branch per byte.
        while (end + 8 <= m_lineLength) {
            const std::uint64_t word = wordscan::LoadWord(text + end);
            const std::uint64_t ident = wordscan::IdentifierBytes(word);
            if (ident == wordscan::kHigh) {
                sum += wordscan::HashOfBytes(word);
                end += 8;
                continue;
            }
            const int count = std::countr_zero(~ident & wordscan::kHigh) / 8;
            const std::uint64_t kept = (std::uint64_t{1} << (8 * count)) - 1;
            FIdentLen = end + count - pos;
            return sum + wordscan::HashOfBytes(word & kept);
        }
        // Fewer than eight bytes left: the line's last eight, shifted so that the bytes past
        // its end read as NUL, which is no identifier byte.
        if (end < m_lineLength && m_lineLength >= 8) {
            const int base = m_lineLength - 8;
            const std::uint64_t word = wordscan::LoadWord(text + base) >> (8 * (end - base));
            const std::uint64_t ident = wordscan::IdentifierBytes(word);
            const int count = std::countr_zero(~ident & wordscan::kHigh) / 8;
            const std::uint64_t kept = (std::uint64_t{1} << (8 * count)) - 1;
            FIdentLen = end + count - pos;
            return sum + wordscan::HashOfBytes(word & kept);
        }
        for (; end < m_lineLength; ++end) {
            const std::int32_t value = IdentCharHash[static_cast<unsigned char>(text[end])];
            if (value == 0)
                break;
            sum += value;
        }
        FIdentLen = end - pos;
        return sum;
    }
    bool MatchesKeyword(std::string_view word) const;
    [[gnu::always_inline]] TJassTokenKind ClassifyIdentifier(int pos)
    {
        FIdentStart = pos;
        const std::int32_t hash = HashIdentifier(pos);
        if (hash >= kKeywordTableSize)
            return jtIdentifier;
        return (this->*FKeywordTable[static_cast<std::size_t>(hash)])();
    }
    int IdentStart() const { return FIdentStart; }
    int IdentLen() const { return FIdentLen; }

    TSynHighlighterAttributes* CommentAttri() const { return FCommentAttri; }
    TSynHighlighterAttributes* IdentifierAttri() const { return FIdentifierAttri; }
    TSynHighlighterAttributes* KeyAttri() const { return FKeyAttri; }
    TSynHighlighterAttributes* NumberAttri() const { return FNumberAttri; }
    TSynHighlighterAttributes* SpaceAttri() const { return FSpaceAttri; }
    TSynHighlighterAttributes* StringAttri() const { return FStringAttri; }
    TSynHighlighterAttributes* SymbolAttri() const { return FSymbolAttri; }

protected:
    // The vJASS highlighter scans with the same rules and tables, and adds its own.
    using TKeywordCheck = TJassTokenKind (TSynJASSSyn::*)();

    void BuildKeywordTable();
    void BuildRuleTable();

    TJassTokenKind KeywordDefault();
    template <std::size_t Index> TJassTokenKind KeywordCheck();
    // MatchesKeyword for one of the reserved words, eight bytes at a time where the line allows.
    bool MatchesKeywordBytes(std::string_view word, TKeywordBytes bytes) const;

    // Measures the token at pos: advances pos past it and returns its kind.
    TJassTokenKind ScanToken(std::int32_t& pos);
    // The rules, each starting with pos at the token's first byte.
    TJassTokenKind SpaceRule(std::int32_t& pos) const;
    TJassTokenKind CarriageReturnRule(std::int32_t& pos) const;
    TJassTokenKind SymbolRule(std::int32_t& pos) const;
    TJassTokenKind SlashRule(std::int32_t& pos) const;
    TJassTokenKind NumberRule(std::int32_t& pos) const;
    TJassTokenKind IdentifierRule(std::int32_t& pos);
    TJassTokenKind LiteralRule(std::int32_t& pos, char quote, TJassTokenKind kind) const;
    TJassTokenKind OtherRule(std::int32_t& pos) const;

    // The byte at pos, or NUL past the end of the line.
    unsigned char ByteAt(int pos) const
    {
        return pos < m_lineLength
                   ? static_cast<unsigned char>(FLineText[static_cast<std::size_t>(pos)])
                   : 0;
    }

    std::string_view FLineText;
    std::int32_t FLineIndex = 0;
    std::array<TScanRule, 256> FRuleTable{};
    std::uint8_t FRangeState = 0;
    std::int32_t FScanPos = 0;
    std::int32_t FIdentLen = 0;
    std::int32_t FIdentStart = 0;
    std::int32_t FTokenStart = 0;
    TJassTokenKind FTokenKind = jtLineEnd;
    std::array<TKeywordCheck, kKeywordTableSize> FKeywordTable{};
    TSynHighlighterAttributes* FCommentAttri = nullptr;
    TSynHighlighterAttributes* FIdentifierAttri = nullptr;
    TSynHighlighterAttributes* FKeyAttri = nullptr;
    TSynHighlighterAttributes* FNumberAttri = nullptr;
    TSynHighlighterAttributes* FSpaceAttri = nullptr;
    TSynHighlighterAttributes* FStringAttri = nullptr;
    TSynHighlighterAttributes* FSymbolAttri = nullptr;
    // The length of FLineText as a position, kept beside it for the scanning loops.
    std::int32_t m_lineLength = 0;
};

} // namespace syn
