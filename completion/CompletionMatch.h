// The word left of the caret, and whether a word-list entry or a name matches a typed word.
#pragma once

#include <optional>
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

// The name an entry's match text starts with: up to its next TAB or formatting code.
std::string_view EntryName(std::string_view matchText);

// How well `word` is found in `name` as a subsequence (`cua` in CreateUnitAtLoc), ASCII letters
// without regard to case; none when it is not, or when its first character does not start one of
// the name's words. A word starts at the name's start, after a character that is no letter or
// digit, at an upper-case letter after a lower-case one or a digit, and at the last capital of
// a run before lower-case letters (the D of BJDebugMsg). Higher is better: characters that start
// words, runs of consecutive characters, and a first character near the name's start count for
// more; characters skipped between them count against.
std::optional<int> SubsequenceScore(std::string_view name, std::string_view word);

} // namespace syn
