// Find in Files: the walk over the tree, the reading of each file through the one file layer, a
// quick filter over the whole file for where an occurrence could start, and the editor's line
// search over each line the filter points at.
#include "FindInFiles.h"

#include "FileIO.h"
#include "LineCutter.h"

#include <algorithm>
#include <set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace syn {

namespace {

// Lines are searched with offsets in an int; no file beyond this is read.
constexpr std::size_t kLargestSearchable = std::size_t{1} << 30;

unsigned char asciiLower(unsigned char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 0x20) : byte;
}

bool globFits(std::string_view name, std::string_view pattern)
{
    std::size_t n = 0;
    std::size_t p = 0;
    std::size_t starAt = std::string_view::npos; // the last '*' seen, to come back to
    std::size_t starName = 0;                    // where the name stood when it was seen
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starName = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || asciiLower(static_cast<unsigned char>(pattern[p])) ==
                                             asciiLower(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            // Let the last '*' take one byte more and try again from there.
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The text's bytes in an encoding; nothing when the encoding cannot hold one of its characters
// or the text holds a line break.
std::optional<std::string> encodedFor(std::string_view utf8, TTextEncoding encoding)
{
    const TTextCodec from(TTextEncoding::Utf8);
    const TTextCodec to(encoding);
    std::string bytes;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const TDecodedChar ch = from.Decode(utf8, pos);
        if (!ch.Valid || ch.CodePoint == '\r' || ch.CodePoint == '\n' ||
            !to.Encode(ch.CodePoint, bytes))
            return std::nullopt;
        pos += static_cast<std::size_t>(ch.Length);
    }
    return bytes;
}

// The end of the line break at p (CR LF is one).
const char* afterBreak(const char* p, const char* end)
{
    return *p == '\r' && p + 1 < end && p[1] == '\n' ? p + 2 : p + 1;
}

// The lines that end in [from, to), which holds no part of a CR LF whose LF lies beyond it: LF,
// a lone CR and CR LF each end one. Sixteen bytes at a time where the CPU allows, since it runs
// over every byte before an occurrence.
int countLineBreaks(const char* from, const char* to)
{
    int count = 0;
    const char* p = from;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (to - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto crs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr)));
        auto lfs = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
        if ((crs | lfs) != 0) {
            // A CR counts unless an LF follows it, which the LF's count covers.
            if (p + 16 < to && p[16] == '\n')
                lfs |= 1u << 16;
            count += __builtin_popcount(lfs & 0xFFFFu) + __builtin_popcount(crs & ~(lfs >> 1));
        }
        p += 16;
    }
#endif
    for (; p < to; ++p) {
        if (*p == '\n' || (*p == '\r' && !(p + 1 < to && p[1] == '\n')))
            ++count;
    }
    return count;
}

// The start of the line that holds `at`, looking back no further than `from`, a line's start.
const char* startOfLine(const char* from, const char* at)
{
    const char* p = at;
    while (p > from && p[-1] != '\n' && p[-1] != '\r')
        --p;
    return p;
}

} // namespace

bool FileNameFits(std::string_view name, std::string_view patterns)
{
    bool any = false;
    while (true) {
        const std::size_t cut = patterns.find_first_of(";,");
        const std::string_view pattern = trimmed(patterns.substr(0, cut));
        if (!pattern.empty()) {
            any = true;
            if (globFits(name, pattern))
                return true;
        }
        if (cut == std::string_view::npos)
            break;
        patterns.remove_prefix(cut + 1);
    }
    return !any;
}

namespace {

// About how often a byte turns up in scripts, per thousand bytes: only the order matters, and a
// wrong guess costs speed, never an occurrence.
int byteFrequency(unsigned char byte)
{
    static constexpr std::string_view kLower = "etnaiorlsudchgpmfbywkvxjqz";
    static constexpr std::array<int, 26> kLowerFrequency = {80, 55, 50, 45, 45, 40, 40, 35, 35,
                                                            25, 22, 20, 15, 12, 12, 12, 12, 8,
                                                            6,  6,  5,  5,  3,  2,  1,  1};
    if (byte >= 'a' && byte <= 'z')
        return kLowerFrequency[kLower.find(static_cast<char>(byte))];
    if (byte >= 'A' && byte <= 'Z')
        return 4;
    if (byte >= '0' && byte <= '9')
        return 5;
    switch (byte) {
    case ' ':
        return 150;
    case '\r':
    case '\n':
        return 20;
    case '(':
    case ')':
        return 8;
    case ',':
    case '=':
    case '_':
    case '"':
        return 5;
    default:
        return byte < 0x80 ? 2 : 1;
    }
}

} // namespace

std::optional<TCandidateFilter> TCandidateFilter::For(const TSynEditSearch& search)
{
    const std::string& pattern = search.Pattern();
    // A folded line need not hold the pattern's bytes (Привет for привет, the Kelvin sign for k).
    if (pattern.empty() || search.FoldsLines())
        return std::nullopt;
    // Each byte of the text with the values that fold to it and how common they are together.
    struct Choice
    {
        Probe probe;
        int frequency = 0;
    };
    std::vector<Choice> choices;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        Choice choice{{i, {}}, 0};
        int count = 0;
        for (int b = 0; b < 256 && count <= 2; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            if (search.Fold(byte) != static_cast<unsigned char>(pattern[i]))
                continue;
            if (count < 2)
                choice.probe.Values[static_cast<std::size_t>(count)] = byte;
            choice.frequency += byteFrequency(byte);
            ++count;
        }
        if (count == 0 || count > 2)
            continue;
        if (count == 1)
            choice.probe.Values[1] = choice.probe.Values[0];
        choices.push_back(choice);
    }
    if (choices.empty())
        return std::nullopt;
    // The rarest two, the first of the text winning a tie; one byte is probed twice.
    std::stable_sort(choices.begin(), choices.end(),
                     [](const Choice& x, const Choice& y) { return x.frequency < y.frequency; });
    const Probe& a = choices.front().probe;
    const Probe& b = choices.size() > 1 ? choices[1].probe : a;
    TCandidateFilter filter;
    filter.m_a = a.Offset <= b.Offset ? a : b;
    filter.m_b = a.Offset <= b.Offset ? b : a;
    filter.m_length = pattern.size();
    return filter;
}

const char* TCandidateFilter::Next(const char* from, const char* end) const
{
    if (end - from < static_cast<std::ptrdiff_t>(m_length))
        return end;
    // The last place an occurrence can start.
    const char* const last = end - m_length;
    const char* p = from;
#if defined(__SSE2__)
    const __m128i a0 = _mm_set1_epi8(static_cast<char>(m_a.Values[0]));
    const __m128i a1 = _mm_set1_epi8(static_cast<char>(m_a.Values[1]));
    const __m128i b0 = _mm_set1_epi8(static_cast<char>(m_b.Values[0]));
    const __m128i b1 = _mm_set1_epi8(static_cast<char>(m_b.Values[1]));
    // Sixteen starts at a time while both probes' blocks lie inside the text.
    while (last - p >= 15) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + m_a.Offset));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + m_b.Offset));
        const __m128i hits =
            _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(x, a0), _mm_cmpeq_epi8(x, a1)),
                          _mm_or_si128(_mm_cmpeq_epi8(y, b0), _mm_cmpeq_epi8(y, b1)));
        const auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
        if (mask != 0)
            return p + __builtin_ctz(mask);
        p += 16;
    }
#endif
    for (; p <= last; ++p) {
        const auto x = static_cast<unsigned char>(p[m_a.Offset]);
        const auto y = static_cast<unsigned char>(p[m_b.Offset]);
        if ((x == m_a.Values[0] || x == m_a.Values[1]) &&
            (y == m_b.Values[0] || y == m_b.Values[1]))
            return p;
    }
    return end;
}

TFindInFilesSearch::TFindInFilesSearch(std::string_view text, bool matchCase, bool wholeWord)
{
    auto prepare = [&](TTextEncoding encoding, std::optional<Prepared>& prepared) {
        const std::optional<std::string> bytes = encodedFor(text, encoding);
        if (!bytes || bytes->empty())
            return;
        prepared.emplace();
        prepared->Search.SetPattern(*bytes, matchCase, wholeWord, TTextCodec(encoding));
        prepared->Filter = TCandidateFilter::For(prepared->Search);
    };
    prepare(TTextEncoding::Windows1252, m_windows1252);
    prepare(TTextEncoding::Utf8, m_utf8);
    m_sameFilter = m_windows1252 && m_utf8 && m_windows1252->Filter && m_utf8->Filter &&
                   *m_windows1252->Filter == *m_utf8->Filter;
}

bool TFindInFilesSearch::MayHold(std::string_view bytes) const
{
    if (!m_sameFilter)
        return !Hopeless();
    const char* const end = bytes.data() + bytes.size();
    return m_utf8->Filter->Next(bytes.data(), end) != end;
}

std::int64_t TFindInFilesSearch::Search(std::string_view bytes, TTextEncoding encoding,
                                        std::vector<TFileMatch>& listed, std::int64_t maxListed)
{
    const std::optional<Prepared>& prepared =
        encoding == TTextEncoding::Utf8 ? m_utf8 : m_windows1252;
    if (!prepared)
        return 0;
    const TTextCodec codec(encoding);
    const char* const end = bytes.data() + bytes.size();
    int line = 1;
    const char* lineStart = bytes.data(); // of the line `line`
    const char* next = lineStart;         // where the filter goes on
    std::int64_t found = 0;
    std::int64_t room = std::max<std::int64_t>(maxListed, 0);
    while (true) {
        const char* const candidate = prepared->Filter ? prepared->Filter->Next(next, end) : next;
        if (candidate == end)
            break;
        // A probe may stand on a line break, but no occurrence starts on one.
        if (*candidate == '\r' || *candidate == '\n') {
            next = candidate + 1;
            continue;
        }
        line += countLineBreaks(lineStart, candidate);
        lineStart = startOfLine(lineStart, candidate);
        const char* const lineEnd = FindLineBreak(candidate, end);
        const std::string_view whole(lineStart, static_cast<std::size_t>(lineEnd - lineStart));
        prepared->Search.FindAll(whole, m_matches);
        found += static_cast<std::int64_t>(m_matches.size());
        for (const auto [start, length] : m_matches) {
            if (room == 0)
                break;
            --room;
            // A long line keeps a piece around the occurrence, cut at characters.
            const auto offset = static_cast<std::size_t>(start);
            std::size_t from = 0;
            std::size_t to = whole.size();
            constexpr auto kExcerpt =
                static_cast<std::size_t>(TFindInFilesLimits::kMaxExcerptBytes);
            if (whole.size() > kExcerpt) {
                from = codec.CharStart(whole, offset > kExcerpt / 4 ? offset - kExcerpt / 4 : 0);
                to = std::max(std::min(whole.size(), from + kExcerpt),
                              offset + static_cast<std::size_t>(length));
                to = codec.CharStart(whole, to);
            }
            listed.push_back({line, TByteColumn(start + 1), length,
                              std::string(whole.substr(from, to - from)),
                              TByteColumn(static_cast<int>(from) + 1)});
        }
        if (lineEnd == end)
            break;
        lineStart = next = afterBreak(lineEnd, end);
        ++line;
    }
    return found;
}

TFindInFilesCounts FindInFiles(const TFindInFilesQuery& query, const TFindInFilesEvents& events,
                               const std::atomic<bool>& stop, const TFindInFilesLimits& limits)
{
    TFindInFilesCounts counts;
    if (query.Text.empty())
        return counts;
    // A text no file can hold is still looked for: the counts say what was searched.
    TFindInFilesSearch search(query.Text, query.MatchCase, query.WholeWord);
    const std::size_t maxSize = std::min(limits.MaxFileSize, kLargestSearchable);
    TFileReader reader;
    std::set<TFolderId> entered;
    std::vector<std::string> pending{query.Folder}; // folders still to walk, the next last
    std::vector<TFolderEntry> entries;
    auto progress = [&] {
        if (events.OnProgress)
            events.OnProgress(counts);
    };
    auto stopped = [&] {
        counts.Stopped = counts.Stopped || stop.load(std::memory_order_relaxed);
        return counts.Stopped;
    };

    auto searchFile = [&](const std::string& fileName) {
        switch (reader.Read(fileName, maxSize)) {
        case TReadOutcome::Read:
            break;
        case TReadOutcome::NotRegular:
            ++counts.NotRegular;
            return;
        case TReadOutcome::TooLarge:
            ++counts.TooLarge;
            return;
        case TReadOutcome::Unreadable:
            ++counts.Unreadable;
            return;
        }
        ++counts.FilesSearched;
        const std::string_view bytes = reader.Bytes();
        if (!search.MayHold(bytes))
            return;
        TFileMatches file;
        file.Encoding = TEncodingGuess::OfText(bytes);
        const std::int64_t found = search.Search(bytes, file.Encoding, file.Matches,
                                                 limits.MaxListedMatches - counts.ListedMatches);
        if (found == 0)
            return;
        ++counts.FilesMatched;
        counts.Matches += found;
        counts.ListedMatches += static_cast<std::int64_t>(file.Matches.size());
        file.FileName = fileName;
        if (events.OnFile)
            events.OnFile(std::move(file));
    };

    while (!pending.empty() && !stopped()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        TFolderId id;
        if (!ReadFolder(folder, entries, id)) {
            ++counts.FoldersUnreadable;
            progress();
            continue;
        }
        // A link back up the tree, or a second way into a folder already walked.
        if (!entered.insert(id).second)
            continue;
        const std::size_t firstSubfolder = pending.size();
        for (const TFolderEntry& entry : entries) {
            if (entry.Kind == TFileKind::Folder) {
                pending.push_back(PathInFolder(folder, entry.Name));
                continue;
            }
            if (!FileNameFits(entry.Name, query.Patterns))
                continue;
            if (stopped())
                break;
            switch (entry.Kind) {
            case TFileKind::Regular:
                searchFile(PathInFolder(folder, entry.Name));
                break;
            case TFileKind::Other:
                ++counts.NotRegular;
                break;
            case TFileKind::Broken:
            case TFileKind::Folder:
                ++counts.Unreadable;
                break;
            }
            progress();
        }
        // The subfolders are walked in name order: the first is taken next.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstSubfolder), pending.end());
    }
    return counts;
}

} // namespace syn
