// The skip-table string search that finds a text's occurrences in one line of bytes.
#pragma once

#include "TextCodec.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace syn {

class TSynEditSearch
{
public:
    // Without match case both sides are compared through the code page's lower-case map; in a
    // multi-byte encoding only ASCII letters fold, as the bytes of other characters could fold
    // into those of a different character.
    void SetPattern(std::string_view pattern, bool matchCase, bool wholeWord,
                    const TTextCodec& codec = TTextCodec());
    const std::string& Pattern() const { return m_pattern; }
    int PatternLength() const { return static_cast<int>(m_pattern.size()); }
    // What a byte of the text is compared as: itself, or its lower case without match case.
    unsigned char Fold(unsigned char byte) const { return m_map[byte]; }
    // Replaces `starts` with the 0-based starts of the occurrences in line, found from left to
    // right without overlap: after an accepted occurrence the scan goes on after its last byte.
    // With whole word, an occurrence counts only when the characters around it are not letters
    // or digits. In a multi-byte encoding an occurrence starts and ends on character boundaries.
    void FindAll(std::string_view line, std::vector<int>& starts) const;

private:
    bool isWholeWord(std::string_view line, std::size_t pos) const;
    bool isWordCharacterAt(std::string_view line, std::size_t pos) const;
    bool onBoundaries(std::string_view line, std::size_t pos) const;

    std::string m_pattern; // already mapped
    std::array<unsigned char, 256> m_map{};
    // The skip for a window whose last byte is b, indexed by the raw byte b.
    std::array<std::uint32_t, 256> m_shift{};
    // The raw bytes that can end a match (its last byte in either case), when there are at most
    // two; the search then jumps between their occurrences instead of stepping by the table.
    std::array<int, 2> m_enders{-1, -1};
    int m_enderCount = 0;
    bool m_wholeWord = false;
    TTextCodec m_codec;
};

} // namespace syn
