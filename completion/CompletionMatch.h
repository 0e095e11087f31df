// The word left of the caret, and whether a word-list entry matches a typed word.
#pragma once

#include <string_view>

namespace syn {

// The word that ends at caret column `caretX` (1-based) of `line`: it runs left until a space,
// a control character or one of "()[]." stops it. Empty when the caret stands right of the end.
std::string_view WordLeftOfCaret(std::string_view line, int caretX);

// What a word is compared with: with pretty text, the part after the first TAB (the whole entry
// when it has none); otherwise the whole entry.
std::string_view MatchText(std::string_view entry, bool usePrettyText = true);

// Whether `matchText` begins with `word`, ASCII letters compared without regard to case and
// every other byte, formatting codes included, compared as it is.
bool MatchesWord(std::string_view matchText, std::string_view word);

} // namespace syn
