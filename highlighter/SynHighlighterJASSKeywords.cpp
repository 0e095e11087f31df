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

TJassTokenKind TSynJASSSyn::KeywordDefault()
{
    return jtIdentifier;
}

template <std::size_t Index> TJassTokenKind TSynJASSSyn::KeywordCheck()
{
    constexpr TKeywordCheckWords words = kKeywordChecks[Index];
    if (MatchesKeyword(words.first))
        return jtKeyword;
    if constexpr (!words.second.empty()) {
        if (MatchesKeyword(words.second))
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
