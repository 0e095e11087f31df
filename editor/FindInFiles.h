// Find in Files: the editor's search run over every file of a folder tree whose name fits the
// patterns, each file in the encoding the editor would open it in. Results come file by file as
// the walk goes, so that the first can show at once; the walk can be stopped between any two
// files. No state is shared between searches: several may run at once on different threads.
#pragma once

#include "SynEditSearchEngine.h"
#include "TextCodec.h"
#include "TextColumns.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace syn {

struct TFindInFilesQuery
{
    std::string Folder;                // the top of the tree, in the file system's bytes
    std::string Patterns = "*.j;*.ai"; // file names, ';' between them; empty: every file
    std::string Text;                  // what to find, as typed (UTF-8)
    bool MatchCase = false;
    bool WholeWord = false;
};

struct TFindInFilesLimits
{
    // Larger files are skipped and counted: a script is a few MB, and a file of hundreds of MB
    // in a scripts folder is an archive or a dump that would hold the search up.
    static constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;
    // Matches beyond this are counted but not listed, so that finding "a" in a large tree cannot
    // fill the memory with rows nobody reads.
    static constexpr std::int64_t kMaxListedMatches = 20000;
    // A listed line longer than this keeps only this many bytes around its match.
    static constexpr int kMaxExcerptBytes = 400;

    std::size_t MaxFileSize = kMaxFileSize;
    std::int64_t MaxListedMatches = kMaxListedMatches;
};

// One occurrence, with its line as the editor counts lines (LF, CR LF and a lone CR each end
// one).
struct TFileMatch
{
    int Line = 1;
    TByteColumn Column;     // the occurrence's first byte in its line
    int Length = 0;         // in bytes
    std::string Text;       // the line's bytes, or the part around the occurrence of a long line
    TByteColumn TextColumn; // where Text starts in the line
};

// The listed occurrences of one file, in the order they stand in it.
struct TFileMatches
{
    std::string FileName;
    TTextEncoding Encoding = TTextEncoding::Windows1252;
    std::vector<TFileMatch> Matches;
};

struct TFindInFilesCounts
{
    int FilesSearched = 0;
    int FilesMatched = 0;
    std::int64_t Matches = 0;
    std::int64_t ListedMatches = 0;
    // Files whose names fit the patterns but were not searched, by reason.
    int NotRegular = 0; // a pipe, a device, a socket
    int TooLarge = 0;   // beyond the limit on file sizes
    int Unreadable = 0; // no right to read it, a link to nothing or a loop of links, a read error
    int FoldersUnreadable = 0;
    bool Stopped = false;

    int Skipped() const { return NotRegular + TooLarge + Unreadable; }
};

struct TFindInFilesEvents
{
    // A file with at least one occurrence, listed or not.
    std::function<void(TFileMatches&& file)> OnFile;
    // After each file searched or skipped.
    std::function<void(const TFindInFilesCounts& counts)> OnProgress;
};

// Whether a file name fits one of the patterns ('*' any run of characters, '?' one byte). Letters
// compare without case, as scripts come from a system where "WAR3MAP.J" and "war3map.j" are one
// name.
bool FileNameFits(std::string_view name, std::string_view patterns);

// Finds where an occurrence of a search's text could start: two of its bytes, in any form that
// folds to them, stand at the right distance. The two are the ones least common in scripts, and
// sixteen places are tried at a time, so that a file without the text is passed over at about
// the speed of memory.
class TCandidateFilter
{
public:
    // Nothing when each byte of the text folds from more than two byte values.
    static std::optional<TCandidateFilter> For(const TSynEditSearch& search);

    // The first place in [from, end) where an occurrence could start, or end.
    const char* Next(const char* from, const char* end) const;

    friend bool operator==(const TCandidateFilter&, const TCandidateFilter&) = default;

private:
    struct Probe
    {
        std::size_t Offset = 0; // in the text
        std::array<unsigned char, 2> Values{};
        friend bool operator==(const Probe&, const Probe&) = default;
    };
    Probe m_a; // the nearer one
    Probe m_b;
    std::size_t m_length = 0;
};

// The text prepared for both encodings: how the editor's Find would find it in a file of each.
class TFindInFilesSearch
{
public:
    TFindInFilesSearch(std::string_view text, bool matchCase, bool wholeWord);

    // Whether the text is in no file of either encoding (it is empty, or neither can hold it).
    bool Hopeless() const { return !m_windows1252 && !m_utf8; }
    // False when the bytes surely hold no occurrence in either encoding: a quick look that
    // needs no encoding, so that most files of a search need no guess at theirs.
    bool MayHold(std::string_view bytes) const;

    // Appends the occurrences in one file's bytes to `listed`, at most `maxListed` of them, and
    // returns how many there are in all. Each line that may hold one is searched by the editor's
    // line search, so the occurrences are the ones the editor finds.
    std::int64_t Search(std::string_view bytes, TTextEncoding encoding,
                        std::vector<TFileMatch>& listed, std::int64_t maxListed);

private:
    struct Prepared
    {
        TSynEditSearch Search;
        std::optional<TCandidateFilter> Filter; // nothing: every line is searched
    };

    // Nothing for an encoding that cannot hold the text: then no file in it holds it either.
    std::optional<Prepared> m_windows1252;
    std::optional<Prepared> m_utf8;
    bool m_sameFilter = false; // one filter stands for both encodings
    std::vector<TSearchMatch> m_matches;
};

// Walks the tree under query.Folder (links followed, each folder entered once, names in byte
// order, a folder's files before its subfolders) and searches every file whose name fits the
// patterns, on the calling thread. Returns the counts at the end. `stop` is read before each file
// and each folder; once it is set the search ends with Stopped set.
TFindInFilesCounts FindInFiles(const TFindInFilesQuery& query, const TFindInFilesEvents& events,
                               const std::atomic<bool>& stop,
                               const TFindInFilesLimits& limits = {});

} // namespace syn
