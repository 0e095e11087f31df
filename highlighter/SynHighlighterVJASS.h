// The vJASS highlighter: the JASS highlighter's rules and tables, with vJASS's words, "//!"
// directives, nested "/* */" comments, regions and textmacro placeholders on top.
#pragma once

#include "SynHighlighterJASS.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace syn {

// What the range value of a vJASS scan holds. Between lines (the value the editor stores per
// line) only the first four fields are set; the others describe a scan inside a line and are
// clear at every line end.
namespace vjass_range {

inline constexpr std::uint32_t kCommentDepth = 0xFFFF;   // open "/*" comments, nested
inline constexpr std::uint32_t kNovjassDepth = 0xFF0000; // open "//! novjass" regions, nested
inline constexpr int kNovjassShift = 16;
inline constexpr std::uint32_t kTextMacro = 1u << 24; // inside a textmacro body
inline constexpr std::uint32_t kZinc = 1u << 25;      // inside a Zinc region
inline constexpr std::uint32_t kBetweenLines = (1u << 26) - 1;

// Inside a line: nothing but blanks and "/* */" comments before the scan position, so "//!"
// starts a directive.
inline constexpr std::uint32_t kLineStart = 1u << 26;
// The last token was the member-access ".": the next word names a member.
inline constexpr std::uint32_t kAfterDot = 1u << 27;
// The rest of a directive line: plain comment, or the quoted arguments of runtextmacro.
inline constexpr int kRestShift = 28;
inline constexpr std::uint32_t kRest = 3u << kRestShift;
inline constexpr std::uint32_t kRestComment = 1u << kRestShift;
inline constexpr std::uint32_t kRestMacroArguments = 2u << kRestShift;
// A literal or "//" comment that a placeholder interrupted goes on after it.
inline constexpr int kResumeShift = 30;
inline constexpr std::uint32_t kResume = 3u << kResumeShift;
inline constexpr std::uint32_t kResumeString = 1u << kResumeShift;
inline constexpr std::uint32_t kResumeRawcode = 2u << kResumeShift;
inline constexpr std::uint32_t kResumeLineComment = 3u << kResumeShift;

constexpr std::uint32_t CommentDepth(std::uint32_t range)
{
    return range & kCommentDepth;
}
constexpr std::uint32_t NovjassDepth(std::uint32_t range)
{
    return (range & kNovjassDepth) >> kNovjassShift;
}

} // namespace vjass_range

class TSynVJASSSyn final : public TSynJASSSyn
{
public:
    TSynVJASSSyn();

    TJassDialect Dialect() const override { return TJassDialect::vJass; }
    std::string SampleText() const override;
    std::string LanguageTitle() const override;

    std::intptr_t CurrentRange() const override { return static_cast<std::intptr_t>(m_range); }
    void RestoreRange(std::intptr_t range) override { m_range = static_cast<std::uint32_t>(range); }
    void ClearRange() override { m_range = 0; }
    TSynHighlighterAttributes* AttributeOfToken() const override;
    void NextToken() override;
    void ScanToLineEnd() override;
    // Keeps the range the previous line ended in (or the one restored since).
    void StartLine(std::string_view lineText, int lineIndex) override;
    TSynScanState SaveScanState() const override;
    void RestoreScanState(const TSynScanState& state) override;

    TSynHighlighterAttributes* DirectiveAttri() const { return m_directiveAttri; }
    TSynHighlighterAttributes* PlaceholderAttri() const { return m_placeholderAttri; }

private:
    // The next token; without Classify every word is taken for an identifier.
    template <bool Classify> void Step();
    // The token at pos by the vJASS rules; `before` is the range the token starts in.
    template <bool Classify> TJassTokenKind ScanVJassToken(std::int32_t& pos, std::uint32_t before);
    TJassTokenKind VJassIdentifierRule(std::int32_t& pos, std::uint32_t before);
    TJassTokenKind VJassSlashRule(std::int32_t& pos, std::uint32_t before);
    TJassTokenKind DollarRule(std::int32_t& pos);
    bool ResumeRule(std::int32_t& pos, std::uint32_t before, TJassTokenKind& kind);
    TJassTokenKind MacroArgumentRule(std::int32_t& pos) const;
    bool DirectiveRule(std::int32_t& pos, std::uint32_t before);

    // The rest of the line read sixteen bytes at a time, from where PlainState holds.
    void QuickToLineEnd();
    // Literal and comment bodies from pos; each stops before a placeholder inside a textmacro
    // body and says so in the range.
    void BlockCommentBody(std::int32_t& pos, bool macro);
    void StringBody(std::int32_t& pos, bool macro);
    void RawcodeBody(std::int32_t& pos, bool macro);
    void LineCommentBody(std::int32_t& pos, bool macro);

    // The length of the $NAME$ at pos, or 0.
    std::int32_t PlaceholderLength(std::int32_t pos) const;
    bool IsVJassWord() const;

    std::uint32_t m_range = 0;
    TSynHighlighterAttributes* m_directiveAttri = nullptr;
    TSynHighlighterAttributes* m_placeholderAttri = nullptr;
};

// A highlighter for a document of the given dialect.
std::unique_ptr<TSynJASSSyn> NewJassHighlighter(TJassDialect dialect);

} // namespace syn
