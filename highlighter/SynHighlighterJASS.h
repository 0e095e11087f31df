// The JASS highlighter: splits one line of script at a time into classified tokens.
#pragma once

#include "SynEditHighlighter.h"
#include "SynHighlighterJASSCharTables.h"
#include "SynHighlighterJASSKeywords.h"

#include <array>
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
    // The view is the whole line: its end is the line end, and a NUL inside it is an ordinary
    // byte. The caller keeps the bytes alive and unchanged while it reads this line's tokens.
    void StartLine(std::string_view lineText, int lineIndex) override;
    void RestoreRange(std::intptr_t range) override
    {
        FRangeState = static_cast<std::uint8_t>(range & 0xFF);
    }
    void ClearRange() override { FRangeState = 0; }

    TJassTokenKind TokenKind() const { return FTokenKind; }
    int LineIndex() const { return FLineIndex; }

    // Keyword recognition over the current line.
    std::int32_t HashIdentifier(int pos);
    bool MatchesKeyword(std::string_view word) const;
    TJassTokenKind ClassifyIdentifier(int pos);
    int IdentStart() const { return FIdentStart; }
    int IdentLen() const { return FIdentLen; }

    TSynHighlighterAttributes* CommentAttri() const { return FCommentAttri; }
    TSynHighlighterAttributes* IdentifierAttri() const { return FIdentifierAttri; }
    TSynHighlighterAttributes* KeyAttri() const { return FKeyAttri; }
    TSynHighlighterAttributes* NumberAttri() const { return FNumberAttri; }
    TSynHighlighterAttributes* SpaceAttri() const { return FSpaceAttri; }
    TSynHighlighterAttributes* StringAttri() const { return FStringAttri; }
    TSynHighlighterAttributes* SymbolAttri() const { return FSymbolAttri; }

private:
    using TScanRule = void (TSynJASSSyn::*)();
    using TKeywordCheck = TJassTokenKind (TSynJASSSyn::*)();

    void BuildKeywordTable();
    void BuildRuleTable();

    TJassTokenKind KeywordDefault();
    template <std::size_t Index> TJassTokenKind KeywordCheck();

    // The scanning rules, one per class of first byte.
    void LineEndRule();
    void SpaceRule();
    void LineFeedRule();
    void CarriageReturnRule();
    void SymbolRule();
    void SlashRule();
    void NumberRule();
    void IdentifierRule();
    void SingleQuoteRule();
    void DoubleQuoteRule();
    void OtherRule();
    void LiteralRule(char quote, TJassTokenKind kind);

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
