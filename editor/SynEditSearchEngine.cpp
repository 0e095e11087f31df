// Horspool search over one line: a 256-entry skip table indexed by the mapped last byte of the
// window. Without match case in UTF-8, a line that holds more than ASCII is searched folded
// character by character when the pattern has characters that others fold into.
#include "SynEditSearchEngine.h"

#include "CodePage.h"
#include "UnicodeTables.h"

#include <cstring>

namespace syn {
namespace {

bool isAscii(std::string_view text)
{
    unsigned char any = 0;
    for (const char c : text)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// Writes the UTF-8 bytes of a code point at `out`; returns the place after them.
char* putUtf8(char32_t cp, char* out)
{
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Replaces `out` with the simple case folding of UTF-8 text; a byte that is no character stays
// as it is. After a character that folds to one of another length, calls moved(foldedEnd,
// textEnd) with where it ends in the folded text and in `text`.
template <class Moved> void foldUtf8(std::string_view text, std::string& out, Moved&& moved)
{
    // A folding lengthens a character by one byte at most, and only one of two bytes.
    out.resize(text.size() + text.size() / 2 + 4);
    char* const begin = out.data();
    char* w = begin;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            *w++ = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte);
            ++pos;
            continue;
        }
        const TDecodedChar ch = DecodeUtf8CodePoint(text, pos);
        if (!ch.Valid) {
            *w++ = static_cast<char>(byte);
            ++pos;
            continue;
        }
        char* const start = w;
        w = putUtf8(unicode::SimpleFold(ch.CodePoint), w);
        pos += static_cast<std::size_t>(ch.Length);
        if (w - start != ch.Length)
            moved(static_cast<std::size_t>(w - begin), pos);
    }
    out.resize(static_cast<std::size_t>(w - begin));
}

// Whether a character of the folded pattern is one that another character beyond ASCII folds
// into, so that comparing bytes would miss occurrences.
bool othersFoldInto(std::string_view folded)
{
    for (std::size_t pos = 0; pos < folded.size();) {
        const TDecodedChar ch = DecodeUtf8CodePoint(folded, pos);
        if (ch.Valid && unicode::FoldsFromBeyondAscii(ch.CodePoint))
            return true;
        pos += static_cast<std::size_t>(ch.Length);
    }
    return false;
}

} // namespace

void TSynEditSearch::SetPattern(std::string_view pattern, bool matchCase, bool wholeWord,
                                const TTextCodec& codec)
{
    m_codec = codec;
    m_wholeWord = wholeWord;
    std::string folded;
    if (!matchCase && !codec.SingleByte()) {
        foldUtf8(pattern, folded, [](std::size_t, std::size_t) {});
        pattern = folded;
    }
    m_foldLines = !folded.empty() && othersFoldInto(folded);
    for (std::size_t b = 0; b < m_map.size(); ++b) {
        const auto byte = static_cast<unsigned char>(b);
        if (matchCase)
            m_map[b] = byte;
        else if (codec.SingleByte())
            m_map[b] = codepage::ToLower(byte);
        else
            m_map[b] = byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 0x20) : byte;
    }
    m_pattern.resize(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i)
        m_pattern[i] = static_cast<char>(m_map[static_cast<unsigned char>(pattern[i])]);

    const auto m = static_cast<std::uint32_t>(m_pattern.size());
    std::array<std::uint32_t, 256> mappedShift{};
    mappedShift.fill(m == 0 ? 1 : m);
    for (std::uint32_t i = 0; i + 1 < m; ++i)
        mappedShift[static_cast<unsigned char>(m_pattern[i])] = m - 1 - i;
    int enders = 0;
    for (std::size_t b = 0; b < 256; ++b) {
        m_shift[b] = mappedShift[m_map[b]];
        if (m > 0 && m_map[b] == static_cast<unsigned char>(m_pattern.back())) {
            if (enders < 2)
                m_enders[static_cast<std::size_t>(enders)] = static_cast<int>(b);
            ++enders;
        }
    }
    m_enderCount = enders <= 2 ? enders : 0;
}

bool TSynEditSearch::isWordCharacterAt(std::string_view line, std::size_t pos) const
{
    const auto byte = static_cast<unsigned char>(line[pos]);
    if (m_codec.SingleByte() || byte < 0x80)
        return codepage::IsAlphaNumeric(byte);
    const TDecodedChar ch = m_codec.Decode(line, pos);
    return ch.Valid && !ch.Marker && unicode::IsWordCharacter(ch.CodePoint);
}

bool TSynEditSearch::isWholeWord(std::string_view line, std::size_t begin, std::size_t end) const
{
    // One byte, one character: the bytes either side decide, without a call per occurrence.
    if (m_codec.SingleByte())
        return (begin == 0 ||
                !codepage::IsAlphaNumeric(static_cast<unsigned char>(line[begin - 1]))) &&
               (end >= line.size() ||
                !codepage::IsAlphaNumeric(static_cast<unsigned char>(line[end])));
    if (begin > 0 && isWordCharacterAt(line, m_codec.PrevBoundary(line, begin)))
        return false;
    return end >= line.size() || !isWordCharacterAt(line, end);
}

bool TSynEditSearch::onBoundaries(std::string_view line, std::size_t begin, std::size_t end) const
{
    return m_codec.CharStart(line, begin) == begin && m_codec.CharStart(line, end) == end;
}

template <class Found> void TSynEditSearch::scanBytes(std::string_view line, Found&& found) const
{
    const std::size_t m = m_pattern.size();
    const std::size_t n = line.size();
    if (m == 0 || m > n)
        return;
    const auto* text = reinterpret_cast<const unsigned char*>(line.data());
    const auto* pat = reinterpret_cast<const unsigned char*>(m_pattern.data());
    auto matchesBefore = [&](std::size_t pos) {
        std::size_t j = m - 1;
        while (j > 0 && m_map[text[pos + j - 1]] == pat[j - 1])
            --j;
        return j == 0;
    };
    const unsigned char* const end = text + n;
    std::array<const unsigned char*, 2> nextEnder{nullptr, nullptr}; // nullptr: not looked for
    std::size_t pos = 0;
    while (pos + m <= n) {
        const unsigned char tail = text[pos + m - 1];
        if (m_map[tail] != pat[m - 1]) {
            if (m_enderCount == 0) {
                pos += m_shift[tail];
                continue;
            }
            // Jump to the next byte that can end a match; each ender's next place is kept, so a
            // line is scanned at most once per ender.
            const unsigned char* from = text + pos + m - 1;
            const unsigned char* next = nullptr;
            for (int e = 0; e < m_enderCount; ++e) {
                const unsigned char*& cached = nextEnder[static_cast<std::size_t>(e)];
                if (!cached || (cached != end && cached < from)) {
                    cached = static_cast<const unsigned char*>(
                        std::memchr(from, m_enders[static_cast<std::size_t>(e)],
                                    static_cast<std::size_t>(end - from)));
                    if (!cached)
                        cached = end;
                }
                if (cached != end && (!next || cached < next))
                    next = cached;
            }
            if (!next)
                return;
            pos = static_cast<std::size_t>(next - text) - (m - 1);
            continue;
        }
        if (matchesBefore(pos) && found(pos))
            pos += m;
        else
            pos += m_shift[tail];
    }
}

template <class Found> void TSynEditSearch::scanFolded(std::string_view line, Found&& found) const
{
    struct Moved
    {
        std::size_t Folded; // where a character of another folded length ends, folded
        std::size_t Line;   // and in the line
    };
    // Kept per thread, so that a line costs no allocation and searches on other threads (find
    // in files) share nothing.
    thread_local std::string folded;
    thread_local std::vector<Moved> moves;
    folded.clear();
    moves.clear();
    foldUtf8(line, folded, [](std::size_t foldedEnd, std::size_t lineEnd) {
        moves.push_back({foldedEnd, lineEnd});
    });
    // A character boundary of the folded text where it lies in the line: between two moved
    // characters every character kept its length.
    std::size_t move = 0;
    auto inLine = [&](std::size_t at) {
        while (move < moves.size() && moves[move].Folded <= at)
            ++move;
        while (move > 0 && moves[move - 1].Folded > at)
            --move;
        return move == 0 ? at : moves[move - 1].Line + (at - moves[move - 1].Folded);
    };
    const std::string_view text = folded;
    scanBytes(text, [&](std::size_t pos) {
        const std::size_t after = pos + m_pattern.size();
        if (!onBoundaries(text, pos, after))
            return false;
        const std::size_t begin = inLine(pos);
        const std::size_t end = inLine(after);
        if (m_wholeWord && !isWholeWord(line, begin, end))
            return false;
        found(begin, end - begin);
        return true;
    });
    // The copy of a very long line is not kept for the lines after it.
    constexpr std::size_t kKept = std::size_t{1} << 20;
    if (folded.capacity() > kKept)
        std::string().swap(folded);
}

template <class Found> void TSynEditSearch::findAll(std::string_view line, Found&& found) const
{
    if (m_foldLines && !isAscii(line)) {
        scanFolded(line, found);
        return;
    }
    const std::size_t m = m_pattern.size();
    scanBytes(line, [&](std::size_t pos) {
        if (!m_codec.SingleByte() && !onBoundaries(line, pos, pos + m))
            return false;
        if (m_wholeWord && !isWholeWord(line, pos, pos + m))
            return false;
        found(pos, m);
        return true;
    });
}

void TSynEditSearch::FindAll(std::string_view line, std::vector<TSearchMatch>& matches) const
{
    matches.clear();
    findAll(line, [&](std::size_t start, std::size_t length) {
        matches.push_back({static_cast<int>(start), static_cast<int>(length)});
    });
}

void TSynEditSearch::FindAll(std::string_view line, std::vector<int>& starts) const
{
    starts.clear();
    findAll(line,
            [&](std::size_t start, std::size_t) { starts.push_back(static_cast<int>(start)); });
}

} // namespace syn
