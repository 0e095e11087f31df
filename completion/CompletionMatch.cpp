// Word boundaries and prefix matching for the completion list.
#include "CompletionMatch.h"

#include "CompletionStrings.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace syn {

namespace {

constexpr bool endsWord(unsigned char c)
{
    // c is unsigned, so bytes from 0x80 up do not pass for control characters and stay part of the
    // word.
    return c <= 0x20 ||
           completion::kEndOfTokenChr.find(static_cast<char>(c)) != std::string_view::npos;
}

constexpr unsigned char foldAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

} // namespace

std::string_view WordLeftOfCaret(std::string_view line, int caretX)
{
    const int left = caretX - 1;
    // left counts the characters before the caret, so it may equal the line's size when the caret
    // stands just after the last one. For "call Cre" and caretX 9, left is 8, the walk stops at k
    // = 5 behind the space, and "Cre" is returned.
    if (left < 0 || static_cast<std::size_t>(left) > line.size())
        return {};
    auto k = static_cast<std::size_t>(left);
    const std::size_t end = k;
    while (k > 0 && !endsWord(static_cast<unsigned char>(line[k - 1])))
        --k;
    return line.substr(k, end - k);
}

std::string_view MatchText(std::string_view entry, bool usePrettyText)
{
    if (!usePrettyText)
        return entry;
    const auto tab = entry.find('\t');
    // Only the first TAB is cut away with what precedes it; later columns stay in the result, and
    // EntryName is what drops them.
    return tab == std::string_view::npos ? entry : entry.substr(tab + 1);
}

bool MatchesWord(std::string_view matchText, std::string_view word)
{
    if (matchText.size() < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (foldAscii(static_cast<unsigned char>(matchText[i])) !=
            foldAscii(static_cast<unsigned char>(word[i])))
            return false;
    }
    return true;
}

std::string_view EntryName(std::string_view matchText)
{
    // find gives npos when there is no hit, and the minimum turns that into the text's end. The
    // code byte is then sought only before the TAB.
    std::size_t end = std::min(matchText.find('\t'), matchText.size());
    end = std::min(matchText.substr(0, end).find('\x03'), end);
    return matchText.substr(0, end);
}

namespace {

constexpr bool isLower(unsigned char c)
{
    return c >= 'a' && c <= 'z';
}

constexpr bool isUpper(unsigned char c)
{
    return c >= 'A' && c <= 'Z';
}

constexpr bool isDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool isAlphaNumeric(unsigned char c)
{
    return isLower(c) || isUpper(c) || isDigit(c);
}

// In BJDebugMsg the J is no start, having a capital on both sides, while the D is one because a
// lower-case letter follows it.
bool startsWord(std::string_view name, std::size_t j)
{
    if (j == 0)
        return true;
    const auto c = static_cast<unsigned char>(name[j]);
    const auto before = static_cast<unsigned char>(name[j - 1]);
    if (!isAlphaNumeric(before))
        return isAlphaNumeric(c);
    if (isUpper(c))
        return isLower(before) || isDigit(before) ||
               (j + 1 < name.size() && isLower(static_cast<unsigned char>(name[j + 1])));
    // A lower-case letter after a digit starts a word; a digit after a letter does not.
    return isDigit(before) != isDigit(c) && !isDigit(c);
}

// A quarter of the int range leaves room to subtract gaps from it and add bonuses to it without
// overflow.
constexpr int kNone = std::numeric_limits<int>::min() / 4;
constexpr int kCharacter = 1;
constexpr int kWordStart = 8;
// Comes on top of kWordStart, so a first character at index 0 scores 1 + 8 + 4 = 13.
constexpr int kNameStart = 4;
constexpr int kConsecutive = 6;
constexpr int kGap = 1;     // for each character skipped between two found ones
constexpr int kMaxLead = 5; // the characters skipped before the first one count up to this

} // namespace

// Fills one row of best scores per word character, each from the row before. For `cua` in
// CreateUnitAtLoc, C scores 13; U at index 6 skips five characters and adds 9, giving 17; A at
// index 10 skips three and adds 9, giving 23.
std::optional<int> SubsequenceScore(std::string_view name, std::string_view word)
{
    const std::size_t n = name.size();
    const std::size_t m = word.size();
    if (m == 0 || m > n)
        return std::nullopt;
    const auto* nameBytes = reinterpret_cast<const unsigned char*>(name.data());
    const auto* wordBytes = reinterpret_cast<const unsigned char*>(word.data());
    // A quick pass first: most names do not hold the word at all. It also finds the first place
    // the word's first character can take, and the last the word's last one can.
    std::size_t first = n;
    {
        std::size_t j = 0;
        // Takes the earliest place for each character in turn; if that runs out of name, no other
        // choice of places can succeed.
        for (std::size_t i = 0; i < m; ++i, ++j) {
            // The next place of either case of the character.
            const unsigned char upper = foldAscii(wordBytes[i]);
            const void* found = std::memchr(nameBytes + j, upper, n - j);
            std::size_t at =
                found
                    ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - nameBytes)
                    : n;
            if (isUpper(upper)) {
                // Looks for the lower-case form only in front of the upper-case hit, so a hit here
                // is always the earlier of the two.
                const void* other = std::memchr(nameBytes + j, upper + ('a' - 'A'), at - j);
                if (other)
                    at = static_cast<std::size_t>(static_cast<const unsigned char*>(other) -
                                                  nameBytes);
            }
            if (at == n)
                return std::nullopt;
            j = at;
            if (i == 0)
                first = j;
        }
    }
    auto characterScore = [&](std::size_t j, bool wordStart) {
        return kCharacter + (wordStart ? kWordStart : 0) + (j == 0 ? kNameStart : 0);
    };
    auto firstScore = [&](std::size_t j) {
        // The lead penalty stops growing at 5: a word start at index 2 scores 9 - 2 = 7, one at
        // index 12 scores 9 - 5 = 4.
        return characterScore(j, true) -
               kGap * static_cast<int>(std::min<std::size_t>(j, kMaxLead));
    };
    const unsigned char w0 = foldAscii(wordBytes[0]);
    if (m == 1) {
        // One character: its best place is the first word it starts.
        for (std::size_t j = first; j < n; ++j) {
            // firstScore never rises with j, so the first word start found is also the best and
            // the search can stop.
            if (foldAscii(nameBytes[j]) == w0 && startsWord(name, j))
                return firstScore(j);
        }
        return std::nullopt;
    }
    // row[j]: the best score of the word's characters so far with the last one at name[j].
    // Names are short; a long one takes the heap.
    constexpr std::size_t kShort = 64;
    // Left uninitialised: the first row is written in full before it is read, and each later pass
    // writes all n cells of current before the swap.
    int shortRows[2][kShort];
    std::vector<int> longRows;
    int* previous = shortRows[0];
    int* current = shortRows[1];
    if (n > kShort) {
        longRows.resize(2 * n);
        previous = longRows.data();
        current = longRows.data() + n;
    }
    bool any = false;
    // The passes below read previous from index 0, so the cells before first need a value too.
    std::fill(previous, previous + first, kNone);
    for (std::size_t j = first; j < n; ++j) {
        previous[j] = kNone;
        if (foldAscii(nameBytes[j]) == w0 && startsWord(name, j)) {
            previous[j] = firstScore(j);
            any = true;
        }
    }
    if (!any)
        return std::nullopt;
    for (std::size_t i = 1; i < m; ++i) {
        const unsigned char w = foldAscii(wordBytes[i]);
        // gapped: the best of previous[k] - kGap * (j - 1 - k) over k < j - 1.
        int gapped = kNone;
        any = false;
        for (std::size_t j = 0; j < n; ++j) {
            if (j >= 2)
                gapped = std::max(gapped, previous[j - 2]) - kGap;
            int best = kNone;
            // j >= i keeps j - 1 in range, since i starts at 1, and i earlier characters need at
            // least i places anyway.
            if (j >= i && foldAscii(nameBytes[j]) == w) {
                const int from = std::max(previous[j - 1] + kConsecutive, gapped);
                // Unreachable cells hold kNone, perhaps shifted by a few points; half of kNone
                // separates them from real scores, which may themselves be negative.
                if (from > kNone / 2) {
                    best = from + characterScore(j, startsWord(name, j));
                    any = true;
                }
            }
            current[j] = best;
        }
        if (!any)
            return std::nullopt;
        // The finished row becomes the input of the next pass, so after the loop the result is in
        // previous.
        std::swap(previous, current);
    }
    // The last pass reached at least one cell, so the maximum is a real score and not kNone.
    return *std::max_element(previous, previous + n);
}

} // namespace syn
