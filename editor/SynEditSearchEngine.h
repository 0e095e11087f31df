// The skip-table string search that finds a text's occurrences in one line of bytes.
#pragma once

#include "TextCodec.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace syn {

// An occurrence in a line: its first byte (0-based) and its length in bytes.
struct TSearchMatch
{
    int Start = 0;
    int Length = 0;
    friend bool operator==(const TSearchMatch&, const TSearchMatch&) = default;
};

class TSynEditSearch
{
public:
    // Without match case, Windows-1252 compares both sides through the code page's lower-case
    // map; UTF-8 compares characters by Unicode's simple case folding (К finds к, Σ finds ς).
    // With whole word an occurrence counts only when the characters around it are not letters
    // or digits of the encoding: the code page's in Windows-1252, Unicode's letters, digits and
    // marks beyond ASCII in UTF-8.
    void SetPattern(std::string_view pattern, bool matchCase, bool wholeWord,
                    const TTextCodec& codec = TTextCodec());
    // The pattern as compared (folded when case does not matter).
    const std::string& Pattern() const { return m_pattern; }
    // The length of the pattern as compared. Every occurrence has this length, except in UTF-8
    // without match case, where a character may fold to one of another length (the Kelvin sign
    // finds k): FindAll's matches carry their own lengths.
    int PatternLength() const { return static_cast<int>(m_pattern.size()); }
    // What a byte of the text is compared as in its own bytes: itself, or its lower case without
    // match case. Lines that FoldsLines() folds first are not compared byte by byte.
    unsigned char Fold(unsigned char byte) const { return m_map[byte]; }
    // Whether lines beyond ASCII are folded character by character before they are compared, so
    // that an occurrence need not hold the pattern's bytes (UTF-8 without match case).
    bool FoldsLines() const { return m_foldLines; }
    // Replaces `matches` with the occurrences in line, found from left to right without overlap:
    // after an accepted occurrence the scan goes on after its last byte. In a multi-byte
    // encoding an occurrence starts and ends on character boundaries.
    void FindAll(std::string_view line, std::vector<TSearchMatch>& matches) const;
    // The starts of the same occurrences.
    void FindAll(std::string_view line, std::vector<int>& starts) const;

private:
    // Calls found(start, length) for each occurrence in the line's own bytes, compared through
    // the byte map.
    template <class Found> void scanBytes(std::string_view line, Found&& found) const;
    // The same over the line folded character by character, for a pattern whose characters
    // other characters fold into.
    template <class Found> void scanFolded(std::string_view line, Found&& found) const;
    template <class Found> void findAll(std::string_view line, Found&& found) const;
    bool isWholeWord(std::string_view line, std::size_t begin, std::size_t end) const;
    bool isWordCharacterAt(std::string_view line, std::size_t pos) const;
    bool onBoundaries(std::string_view line, std::size_t begin, std::size_t end) const;

    std::string m_pattern; // already mapped
    std::array<unsigned char, 256> m_map{};
    // The skip for a window whose last byte is b, indexed by the raw byte b.
    std::array<std::uint32_t, 256> m_shift{};
    // The raw bytes that can end a match (its last byte in either case), when there are at most
    // two; the search then jumps between their occurrences instead of stepping by the table.
    std::array<int, 2> m_enders{-1, -1};
    int m_enderCount = 0;
    bool m_wholeWord = false;
    // UTF-8 without match case, with a pattern character that other characters fold into
    // (any letter with case, and k and s, which the Kelvin sign and the long s fold to): lines
    // that hold more than ASCII are folded before they are searched.
    bool m_foldLines = false;
    TTextCodec m_codec;
};

} // namespace syn
