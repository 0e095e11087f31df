// Keyword recognition: an identifier's hash picks one check, which compares at most two words.
#include "SynHighlighterJASS.h"

#include <utility>

namespace syn {

bool TSynJASSSyn::MatchesKeyword(std::string_view word) const
{
    if (static_cast<std::int32_t>(word.size()) != FIdentLen)
        return false;
    const char* ident = FLineText.data() + FIdentStart;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (IdentCharHash[static_cast<unsigned char>(word[i])] !=
            IdentCharHash[static_cast<unsigned char>(ident[i])])
            return false;
    }
    return true;
}

// An identifier is made of letters and '_'. Setting bit 0x20 of each byte folds 'A'..'Z' onto
// 'a'..'z' and turns '_' into DEL, which is no letter, so comparing the folded bytes with a
// lower-case word is the same test as comparing IdentCharHash values.
[[gnu::always_inline]] inline bool TSynJASSSyn::MatchesKeywordBytes(std::string_view word,
                                                                    TKeywordBytes bytes) const
{
    constexpr std::uint64_t kFold = wordscan::kOnes * 0x20;
    const auto length = static_cast<std::int32_t>(word.size());
    if (length != FIdentLen)
        return false;
    const char* const ident = FLineText.data() + FIdentStart;
    if (length > 8) {
        // The first eight bytes and the last eight, which overlap for fewer than 16.
        return (wordscan::LoadWord(ident) | kFold) == bytes.head &&
               (wordscan::LoadWord(ident + length - 8) | kFold) == bytes.tail;
    }
    const int unused = 8 * (8 - length); // bits of a word beyond the identifier
    if (FIdentStart + 8 <= m_lineLength)
        return ((wordscan::LoadWord(ident) | kFold) & (~std::uint64_t{0} >> unused)) == bytes.head;
    if (FIdentStart + length >= 8)
        return ((wordscan::LoadWord(ident + length - 8) | kFold) >> unused) == bytes.head;
    return MatchesKeyword(word);
}

TJassTokenKind TSynJASSSyn::KeywordDefault()
{
    return jtIdentifier;
}

template <std::size_t Index> TJassTokenKind TSynJASSSyn::KeywordCheck()
{
    constexpr TKeywordCheckWords words = kKeywordChecks[Index];
    constexpr TKeywordBytes first = KeywordBytes(words.first);
    if (MatchesKeywordBytes(words.first, first))
        return jtKeyword;
    if constexpr (!words.second.empty()) {
        constexpr TKeywordBytes second = KeywordBytes(words.second);
        if (MatchesKeywordBytes(words.second, second))
            return jtKeyword;
    }
    return jtIdentifier;
}

void TSynJASSSyn::BuildKeywordTable()
{
    FKeywordTable.fill(&TSynJASSSyn::KeywordDefault);
    [this]<std::size_t... I>(std::index_sequence<I...>)
    {
        ((FKeywordTable[static_cast<std::size_t>(kKeywordChecks[I].hash)] =
              &TSynJASSSyn::KeywordCheck<I>),
         ...);
    }
    (std::make_index_sequence<kKeywordChecks.size()>());
}

} // namespace syn
