// Find in Files: the walk over a real folder tree (nested folders, both encodings, the three line
// breaks, a pipe, links that loop, files too large or locked), the editor's match rules in each
// encoding, the cut of long lines, the cap on listed matches, and stopping.
#include "FindInFiles.h"

#include "LineCutter.h"
#include "SynEditSearchEngine.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

namespace syn {
namespace {

namespace fs = std::filesystem;

// Builds real folder trees for the search and checks what it reports. Tree writes the files and
// links, find runs FindInFiles over them, and describe turns each reported match into a readable
// row, so a test compares a list of strings and the counts. Other tests skip the disk and hand
// bytes straight to TFindInFilesSearch, or file names to FileNameFits. Columns are one-based and
// count bytes, not characters.
class Tree
{
public:
    const std::string& root() const { return m_dir.path(); }
    std::string path(const std::string& relative) const { return m_dir.file(relative); }
    void write(const std::string& relative, std::string_view bytes) const
    {
        // The parent folders are made first, so a test can name a nested file such as
        // "sub/deeper/d.J" without any other step.
        fs::create_directories(fs::path(path(relative)).parent_path());
        testfiles::WriteBytes(path(relative), bytes);
    }
    void link(const std::string& relative, const std::string& target) const
    {
        // The target is stored as written and is resolved from the link's own folder, not from the
        // test's working folder: "." in the root points back at the root.
        fs::create_symlink(target, path(relative));
    }

private:
    testfiles::TempDir m_dir;
};

struct Found
{
    // "file (encoding)" for each file, then "line:column text" for each match with the match in
    // brackets.
    std::vector<std::string> rows;
    TFindInFilesCounts counts;
};

// Column counts from the start of the line and TextColumn is where Text begins in it, so their
// difference is the match's offset in Text. For "call Foo()" with Column 6, TextColumn 1 and
// Length 3 the offset is 5, and the row reads "call [Foo]()".
std::string describe(const TFileMatch& m)
{
    std::string text = m.Text;
    const auto at = static_cast<std::size_t>(m.Column - m.TextColumn);
    // The closing bracket goes in first, because inserting the opening one would shift the end of
    // the match by a byte.
    text.insert(at + static_cast<std::size_t>(m.Length), "]");
    text.insert(at, "[");
    return std::to_string(m.Line) + ":" + std::to_string(m.Column.Value) + " " + text;
}

Found find(const Tree& tree, TFindInFilesQuery query, const TFindInFilesLimits& limits = {})
{
    // The tree's root replaces any folder the caller put in the query.
    query.Folder = tree.root();
    Found found;
    std::atomic<bool> stop{false};
    TFindInFilesEvents events;
    events.OnFile = [&](TFileMatches&& file) {
        // Cuts the root and the slash after it, so rows do not depend on where the temporary
        // folder lies. This needs file names that begin with the root exactly as Tree gives it.
        const std::string relative = file.FileName.substr(tree.root().size() + 1);
        found.rows.push_back(
            relative + (file.Encoding == TTextEncoding::Utf8 ? " (UTF-8)" : " (Windows-1252)"));
        for (const TFileMatch& m : file.Matches)
            found.rows.push_back(describe(m));
    };
    found.counts = FindInFiles(query, events, stop, limits);
    return found;
}

TFindInFilesQuery query(const std::string& text, bool matchCase = false, bool wholeWord = false)
{
    TFindInFilesQuery q;
    q.Text = text;
    q.MatchCase = matchCase;
    q.WholeWord = wholeWord;
    return q;
}

TEST(FindInFiles, WalksTheTreeCountsLinesAsTheEditorDoesAndSkipsWhatItCannotRead)
{
    Tree tree;
    tree.write("a.j", "function Foo takes nothing returns nothing\nendfunction\n\ncall Foo()\n");
    // The literal is split because a hex escape takes every hex digit that follows: the 'b' after
    // \x9C would become part of the escape. The 'f' after the byte order mark below is kept apart
    // for the same reason.
    tree.write("b.ai", "// \xC3\x9C"
                       "berpr\xC3\xBC"
                       "fung\r\ncall foo()\r\n");
    tree.write("e.j", "\xEF\xBB\xBF"
                      "foo");
    // At 2,003 bytes this file is over the limit of 1,000 set below. It ends in "foo", so reading
    // it would add a row.
    tree.write("big.j", std::string(2000, ' ') + "foo");
    tree.write("sub/c.j", "x\ry\rcall FOO\r");
    // Holds the text, but its name is outside the query's patterns: it gives no row and appears in
    // none of the counts.
    tree.write("sub/notes.txt", "foo");
    tree.write("sub/deeper/d.J", "set foo = 1");
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a walk
    // that opened it like a file would hang.
    ASSERT_EQ(::mkfifo(tree.path("pipe.j").c_str(), 0600), 0);
    // Points at the root itself. Following it again and again would repeat the rows of the whole
    // tree under "loop/".
    tree.link("loop", ".");
    tree.link("self.j", "self.j");
    tree.link("dangling.j", "missing.j");
    tree.link("link.j", "sub/c.j");

    TFindInFilesLimits limits;
    limits.MaxFileSize = 1000;
    const Found found = find(tree, query("foo"), limits);
    const std::vector<std::string> expected = {
        "a.j (Windows-1252)",    "1:10 function [Foo] takes nothing returns nothing",
        "4:6 call [Foo]()",      "b.ai (UTF-8)",
        "2:6 call [foo]()",      "e.j (UTF-8)",
        "1:4 \xEF\xBB\xBF[foo]", "link.j (Windows-1252)",
        "3:6 call [FOO]",        "sub/c.j (Windows-1252)",
        "3:6 call [FOO]",        "sub/deeper/d.J (Windows-1252)",
        "1:5 set [foo] = 1",
    };
    EXPECT_EQ(found.rows, expected);
    const TFindInFilesCounts& c = found.counts;
    EXPECT_EQ(c.FilesSearched, 6);
    EXPECT_EQ(c.FilesMatched, 6);
    EXPECT_EQ(c.Matches, 7);
    EXPECT_EQ(c.ListedMatches, 7);
    EXPECT_EQ(c.NotRegular, 1);
    EXPECT_EQ(c.TooLarge, 1);
    EXPECT_EQ(c.Unreadable, 2); // the link to itself and the link to nothing
    EXPECT_EQ(c.FoldersUnreadable, 0);
    EXPECT_FALSE(c.Stopped);
}

TEST(FindInFiles, FilesAndFoldersWithoutRightsAreSkippedAndCounted)
{
    Tree tree;
    tree.write("open.j", "foo");
    tree.write("locked.j", "foo");
    tree.write("closed/inner.j", "foo");
    ::chmod(tree.path("locked.j").c_str(), 0);
    ::chmod(tree.path("closed").c_str(), 0);
    // Lives to the end of the test, so both the trial open and the search run under it.
    const testfiles::PermissionsBind bind;
    // Tries whether mode 0 really keeps this process out. If the open succeeds, the expected
    // counts cannot come about and the test is skipped, after the folder has its rights back,
    // since GTEST_SKIP leaves the function.
    const int fd = ::open(tree.path("locked.j").c_str(), O_RDONLY);
    if (fd >= 0) {
        ::close(fd);
        ::chmod(tree.path("closed").c_str(), 0700);
        GTEST_SKIP() << "a file without read rights can still be read here (root that cannot "
                        "give up its override rights): the unreadable rows cannot be made";
    }
    const Found found = find(tree, query("foo"));
    ::chmod(tree.path("closed").c_str(), 0700);
    EXPECT_EQ(found.rows, (std::vector<std::string>{"open.j (Windows-1252)", "1:1 [foo]"}));
    // This is locked.j alone. The file inside the closed folder is never seen, so only the folder
    // is counted, and neither of them counts as searched.
    EXPECT_EQ(found.counts.Unreadable, 1);
    EXPECT_EQ(found.counts.FoldersUnreadable, 1);
    EXPECT_EQ(found.counts.FilesSearched, 1);
}

// One file's bytes searched as the editor would search them in the encoding it opens them in.
TEST(FindInFiles, MatchCaseAndWholeWordFollowTheEditorInEachEncoding)
{
    struct Case
    {
        const char* bytes;
        const char* text; // UTF-8, as typed
        bool matchCase;
        bool wholeWord;
        // The one-based byte column of each expected match, in order; empty when nothing may
        // match.
        std::vector<int> columns;
    };
    // Byte columns differ by encoding: the second word of "café CAFÉ" starts at 6 in Windows-1252
    // and at 7 in UTF-8, where é takes two bytes. The text "x\xE9y \x3F" ends in a question mark,
    // so a search that replaced an unencodable character with '?' would wrongly report column 5.
    const Case cases[] = {
        // Windows-1252: the code page's letters fold.
        {"caf\xE9 CAF\xC9 cafe", "caf\xC3\xA9", false, false, {1, 6}},
        {"caf\xE9 CAF\xC9 cafe", "caf\xC3\xA9", true, false, {1}},
        {"caf\xE9", "\xC3\xA9", false, false, {4}},
        // UTF-8: characters fold by Unicode's simple case folding, also where no byte of the
        // occurrence is a byte of the search text (the Kelvin sign for k).
        {"caf\xC3\xA9 CAF\xC3\x89", "caf\xC3\xA9", false, false, {1, 7}},
        {"caf\xC3\xA9 CAF\xC3\x89", "caf\xC3\xA9", true, false, {1}},
        {"caf\xC3\xA9 x", "\xC3\xA9", false, false, {4}},
        {"\xD0\xBF\xD1\x80\xD0\xB8 \xD0\x9F\xD1\x80\xD0\xB8",
         "\xD0\xBF\xD1\x80\xD0\xB8",
         false,
         false,
         {1, 8}},
        {"\xC3\xA9 \xE2\x84\xAA", "k", false, false, {4}},
        {"Call CALL call", "call", false, false, {1, 6, 11}},
        {"Call CALL call", "call", true, false, {11}},
        // Whole word: underscore and punctuation separate; letters of the encoding do not.
        {"Foo_foo foo2 foo.x", "foo", false, true, {1, 5, 14}},
        {"\xE9"
         "foo foo",
         "foo",
         false,
         true,
         {6}},
        {"\xC3\xA9"
         "foo foo",
         "foo",
         false,
         true,
         {7}},
        // A character Windows-1252 cannot hold is in no file of it.
        {"x\xE9y \x3F", "\xE4\xB8\xAD", false, false, {}},
        {"\xE4\xB8\xAD\xE6\x96\x87 \xE4\xB8\xAD", "\xE4\xB8\xAD", false, false, {1, 8}},
        // A match never spans lines.
        {"a\nb", "a\nb", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bytes) + " / " + c.text);
        TFindInFilesSearch search(c.text, c.matchCase, c.wholeWord);
        std::vector<TFileMatch> listed;
        // The encoding is guessed from the case's own bytes, so a lone \xE9 is what makes a text
        // Windows-1252. The cap of 100 is above every case's number of matches.
        const std::int64_t found =
            search.Search(c.bytes, TEncodingGuess::OfText(c.bytes), listed, 100);
        std::vector<int> columns;
        for (const TFileMatch& m : listed)
            columns.push_back(m.Column.Value);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(found, static_cast<std::int64_t>(c.columns.size()));
    }
}

// Random texts of both encodings' pieces: the file search finds what the editor's search finds
// line by line, the quick look never turns away a text that holds the search text, and the
// whole-text encoding guess is the line-by-line one.
TEST(FindInFiles, AgreesWithTheEditorsSearchLineByLine)
{
    // Some pieces are halves that change meaning with their neighbours: \xC3 followed by \xA9
    // forms a valid é, alone it breaks UTF-8, and "\r" followed by "\n" becomes a single line
    // break.
    const std::vector<std::string> pieces = {"a",
                                             "A",
                                             "b",
                                             "_",
                                             " ",
                                             ".",
                                             "ab",
                                             "\n",
                                             "\r",
                                             "\r\n",
                                             "\xC3\xA9",
                                             "\xC3\x89",
                                             "\xC3",
                                             "\xA9",
                                             "\xE9",
                                             "\xC9",
                                             "\xEF\xBB\xBF",
                                             "\xE4\xB8\xAD",
                                             "k",
                                             "\xE2\x84\xAA",
                                             "\xD0\x9F",
                                             "\xD0\xBF"};
    const std::vector<std::string> patterns = {"a",   "ab", "A",        "\xC3\xA9", "a\xC3\xA9",
                                               "b a", "k",  "\xD0\xBF", "\xD0\x9Fk"};
    // The fixed seed gives the same sequence in each run, so the round number in a failure's trace
    // is enough to reproduce it.
    std::mt19937 rng(11);
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        // Now and then a long text, for the blocks of sixteen bytes.
        const int count = static_cast<int>(rng() % (round % 8 == 0 ? 400 : 40));
        for (int i = 0; i < count; ++i)
            text += pieces[rng() % pieces.size()];
        const std::string& pattern = patterns[rng() % patterns.size()];
        const bool matchCase = (rng() & 1) != 0;
        const bool wholeWord = (rng() & 2) != 0;
        SCOPED_TRACE(::testing::Message() << "round " << round);

        // The guess fed line by line must agree with the one taken from the whole text, because
        // the search below relies on that encoding.
        TEncodingGuess guess;
        ForEachLine(text, [&](std::string_view line) { guess.AddLine(line); });
        const TTextEncoding encoding = TEncodingGuess::OfText(text);
        ASSERT_EQ(encoding, guess.Result());

        // The editor: the typed text in the document's encoding, one line at a time.
        std::vector<std::string> expected;
        std::string bytes;
        const TTextCodec codec(encoding);
        bool encodable = true;
        // Converts the UTF-8 pattern to the text's encoding one character at a time: é goes from
        // two bytes to the single \xE9 in Windows-1252. One character that cannot be encoded
        // clears the flag for good, and the partly filled bytes are then not used.
        for (std::size_t pos = 0; pos < pattern.size();) {
            const TDecodedChar ch = TTextCodec(TTextEncoding::Utf8).Decode(pattern, pos);
            encodable = encodable && codec.Encode(ch.CodePoint, bytes);
            pos += static_cast<std::size_t>(ch.Length);
        }
        // Without an encodable pattern the expected list stays empty, so the file search must find
        // nothing either.
        if (encodable) {
            TSynEditSearch editor;
            editor.SetPattern(bytes, matchCase, wholeWord, codec);
            std::vector<TSearchMatch> matches;
            int line = 0;
            ForEachLine(text, [&](std::string_view lineText) {
                ++line;
                editor.FindAll(lineText, matches);
                // Start is zero-based, while the file search reports one-based columns, hence the
                // added 1.
                for (const TSearchMatch& m : matches)
                    expected.push_back(std::to_string(line) + ":" + std::to_string(m.Start + 1) +
                                       "+" + std::to_string(m.Length) + " " +
                                       std::string(lineText));
            });
        }

        TFindInFilesSearch search(pattern, matchCase, wholeWord);
        // The check goes one way only. MayHold may say yes to a text without a match, but a no
        // must mean that the editor's search found nothing.
        if (!search.MayHold(text)) {
            ASSERT_TRUE(expected.empty());
        }
        std::vector<TFileMatch> listed;
        // A text has at most 399 pieces, and none holds more than one match, so the cap of 1,000
        // is not reached and the list must be complete.
        const std::int64_t total = search.Search(text, encoding, listed, 1000);
        std::vector<std::string> actual;
        for (const TFileMatch& m : listed) {
            // The lines here must come back uncut: the excerpt starts at column 1, and the
            // comparison below takes in the whole line.
            EXPECT_EQ(m.TextColumn.Value, 1);
            actual.push_back(std::to_string(m.Line) + ":" + std::to_string(m.Column.Value) + "+" +
                             std::to_string(m.Length) + " " + m.Text);
        }
        ASSERT_EQ(actual, expected);
        ASSERT_EQ(total, static_cast<std::int64_t>(expected.size()));
    }
}

TEST(FindInFiles, ALongLineKeepsAPieceAroundTheMatchCutAtCharacters)
{
    std::string line;
    for (int i = 0; i < 2000; ++i)
        line += "\xC3\xA9"; // 4,000 bytes of two-byte characters
    // The match starts after 4,000 bytes of its line, hence column 4001, and has as much text
    // behind it, so the excerpt must be cut on both sides.
    const std::string text = "first\n" + line + "needle" + line + "\nlast";
    TFindInFilesSearch search("needle", true, false);
    std::vector<TFileMatch> listed;
    // Asserted rather than expected, because front() below needs a listed match.
    ASSERT_EQ(search.Search(text, TTextEncoding::Utf8, listed, 10), 1);
    const TFileMatch& m = listed.front();
    EXPECT_EQ(m.Line, 2);
    EXPECT_EQ(m.Column.Value, 4001);
    EXPECT_LE(m.Text.size(), static_cast<std::size_t>(TFindInFilesLimits::kMaxExcerptBytes));
    const std::string whole = line + "needle" + line;
    EXPECT_EQ(m.Text,
              whole.substr(static_cast<std::size_t>(m.TextColumn.Value - 1), m.Text.size()));
    EXPECT_EQ(m.Text.substr(static_cast<std::size_t>(m.Column - m.TextColumn), 6), "needle");
    // Parity shows where the cuts fall. Characters before the match start at even offsets, and the
    // six bytes of "needle" keep the offsets after it even, so an odd start or size would mean a
    // split character.
    EXPECT_EQ((m.TextColumn.Value - 1) % 2, 0); // starts on a character
    EXPECT_EQ(m.Text.size() % 2, 0);            // and ends on one
    EXPECT_GE(m.Column - m.TextColumn, 50);     // with text before the match
}

TEST(FindInFiles, MatchesBeyondTheListingCapAreCountedNotListed)
{
    Tree tree;
    tree.write("a.j", "x x\nx");
    tree.write("b.j", "x x x");
    TFindInFilesLimits limits;
    // The cap covers the whole run, not each file: a.j uses three of the four places and b.j gets
    // the last one, while its other two matches still count towards the six.
    limits.MaxListedMatches = 4;
    const Found found = find(tree, query("x"), limits);
    EXPECT_EQ(found.rows,
              (std::vector<std::string>{"a.j (Windows-1252)", "1:1 [x] x", "1:3 x [x]", "2:1 [x]",
                                        "b.j (Windows-1252)", "1:1 [x] x x"}));
    EXPECT_EQ(found.counts.Matches, 6);
    EXPECT_EQ(found.counts.ListedMatches, 4);
    EXPECT_EQ(found.counts.FilesMatched, 2);
}

TEST(FindInFiles, StopsBetweenFiles)
{
    Tree tree;
    for (const char* name : {"a.j", "b.j", "c.j", "sub/d.j"})
        tree.write(name, "foo");
    TFindInFilesQuery q = query("foo");
    // The query is run directly instead of through find, whose stop flag is local and out of a
    // test's reach.
    q.Folder = tree.root();
    std::atomic<bool> stop{false};
    int files = 0;
    TFindInFilesEvents events;
    events.OnFile = [&](TFileMatches&&) {
        ++files;
        // Set while the first file is being reported. The search must notice it before the next
        // file, so the other three are not searched although they match too.
        stop = true;
    };
    const TFindInFilesCounts counts = FindInFiles(q, events, stop);
    EXPECT_EQ(files, 1);
    EXPECT_EQ(counts.FilesSearched, 1);
    EXPECT_TRUE(counts.Stopped);

    // Stopped before it starts: nothing is read.
    const TFindInFilesCounts none = FindInFiles(q, events, stop);
    // The flag is still set from the first run.
    EXPECT_EQ(none.FilesSearched, 0);
    EXPECT_TRUE(none.Stopped);
}

TEST(FindInFiles, FileNamePatterns)
{
    struct Case
    {
        const char* name;
        const char* patterns;
        bool fits;
    };
    // Patterns are separated by semicolons, spaces around them are ignored, and letter case does
    // not matter. The whole name must fit, which is why "*.j" refuses both "map.jass" and
    // "common.j.bak". A list that is empty or holds only separators accepts any name.
    const Case cases[] = {
        {"war3map.j", "*.j;*.ai", true}, {"common.ai", "*.j;*.ai", true},
        {"WAR3MAP.J", "*.j;*.ai", true}, {"notes.txt", "*.j;*.ai", false},
        {"map.jass", "*.j;*.ai", false}, {"a.j", " *.txt , *.j ", true},
        {"anything", "", true},          {"anything", " ; ", true},
        {"Blizzard.j", "B*.?", true},    {"Blizzard.j", "b*z*d.j", true},
        {"Blizzard.j", "*zz*", true},    {"Blizzard.j", "*zzz*", false},
        {"common.j", "common.j", true},  {"common.j.bak", "*.j", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.patterns);
        EXPECT_EQ(FileNameFits(c.name, c.patterns), c.fits);
    }
}

} // namespace
} // namespace syn
