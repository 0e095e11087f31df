// The highlighter's fast tables agree with the language layer's lexicon: checked while compiling,
// so the two definitions of a JASS word cannot drift apart.
#pragma once

#include "JassLexicon.h"
#include "SynHighlighterJASSCharTables.h"
#include "SynHighlighterJASSKeywords.h"

namespace syn {

// The highlighter's identifier bytes are the lexicon's letters and the underscore (digits end an
// identifier token here and start a number token).
constexpr bool IdentifierBytesAgreeWithTheLexicon()
{
    namespace lex = jass::lexicon;
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        if (IdentCharFlags[c] != (lex::Is(c, lex::kIdentStart) || c == '_'))
            return false;
    }
    return true;
}
static_assert(IdentifierBytesAgreeWithTheLexicon());

// Every word the highlighter shows as reserved is a keyword or a built-in type of the language,
// but for the one type of the game's API it marks as well.
constexpr bool ReservedWordsAreTheLexiconsWords()
{
    namespace lex = jass::lexicon;
    auto known = [](std::string_view word) {
        return word.empty() || lex::IsKeyword(word) || lex::IsBuiltinType(word) || word == "player";
    };
    for (const auto& check : kKeywordChecks)
        if (!known(check.first) || !known(check.second))
            return false;
    return true;
}
static_assert(ReservedWordsAreTheLexiconsWords());

} // namespace syn
