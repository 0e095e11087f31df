// Files no script should be: one 50 MB line, a million empty lines, a compiled program, every
// byte value, and word lists with NULs, lone CRs and 100,000 entries. The editor opens each with
// its highlighter, and a save of what nothing edited gives the bytes the line-break rules predict.
#include "RobustnessSupport.h"

#include "CompletionList.h"
#include "CompletionMatch.h"
#include "SynEdit.h"
#include "SynHighlighterJASS.h"
#include "WordList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using robustness::ReadBytes;
using robustness::TempDir;
using robustness::WriteBytes;

struct Opened
{
    syn::TSynJASSSyn highlighter;
    syn::TSynEdit editor;

    explicit Opened(const std::string& path)
    {
        editor.SetHighlighter(&highlighter);
        editor.SetLinesInWindow(40);
        editor.SetCharsInWindow(120);
        editor.Lines().LoadFromFile(path);
    }

    // What a user does without editing: to the end and back, select all, page through the top.
    void lookAround()
    {
        editor.ExecuteCommand(syn::ecEditorBottom);
        editor.ExecuteCommand(syn::ecLineEnd);
        editor.ExecuteCommand(syn::ecSelectAll);
        editor.ExecuteCommand(syn::ecEditorTop);
        editor.ExecuteCommand(syn::ecPageDown);
        editor.ExecuteCommand(syn::ecLineEnd);
    }
};

// Opens `bytes` from a file, looks around, saves under another name and returns what was saved.
std::string OpenAndSave(const TempDir& dir, const std::string& bytes, int expectedLines)
{
    const std::string in = dir.file("in");
    const std::string out = dir.file("out");
    WriteBytes(in, bytes);
    Opened opened(in);
    EXPECT_EQ(opened.editor.Lines().Count(), expectedLines);
    opened.lookAround();
    EXPECT_FALSE(opened.editor.Modified());
    opened.editor.Lines().SaveToFile(out);
    EXPECT_FALSE(opened.editor.Modified());
    return ReadBytes(out);
}

TEST(HostileFiles, OneLineOf50MegabytesSavesWithOneBreakAdded)
{
    TempDir dir;
    std::string bytes;
    bytes.reserve(std::size_t{50} << 20);
    const std::string piece = "call KillUnit(u, 'hfoo', \"str\", 1.5) ";
    while (bytes.size() < (std::size_t{50} << 20))
        bytes += piece;
    // No CR anywhere: the file saves with LF alone, and the missing last break is added.
    const std::string saved = OpenAndSave(dir, bytes, 1);
    EXPECT_EQ(saved.size(), bytes.size() + 1);
    EXPECT_TRUE(saved == bytes + "\n");
}

TEST(HostileFiles, AMillionEmptyLinesSaveBackUnchanged)
{
    TempDir dir;
    for (const std::string lineBreak : {"\n", "\r\n"}) {
        std::string bytes;
        for (int i = 0; i < 1000000; ++i)
            bytes += lineBreak;
        EXPECT_TRUE(OpenAndSave(dir, bytes, 1000000) == bytes) << "breaks of " << lineBreak.size();
    }
}

TEST(HostileFiles, ACompiledProgramSavesAsTheRulesPredict)
{
    // Read at test time: whatever this system's ls is, it holds NULs, lone CRs and every kind of
    // byte run.
    std::string program;
    for (const char* path : {"/bin/ls", "/usr/bin/ls", "/bin/sh"}) {
        if (std::filesystem::exists(path)) {
            program = ReadBytes(path);
            break;
        }
    }
    if (program.empty())
        GTEST_SKIP() << "no compiled program found to read";
    TempDir dir;
    const auto lines = static_cast<int>(linebreaks::ExpectedLines(program).size());
    EXPECT_TRUE(OpenAndSave(dir, program, lines) == linebreaks::ExpectedSave(program));
}

TEST(HostileFiles, AllByteValuesSaveAsTheRulesPredict)
{
    TempDir dir;
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    // LF, CR and the end cut it into three lines; the CR makes every break CR LF.
    EXPECT_EQ(OpenAndSave(dir, bytes, 3), linebreaks::ExpectedSave(bytes));
    std::string reversed(bytes.rbegin(), bytes.rend());
    EXPECT_EQ(OpenAndSave(dir, reversed, 3), linebreaks::ExpectedSave(reversed));
}

// The word lists: entries are the lines up to the first NUL; filtering finds what a plain loop
// over the entries finds.
TEST(HostileFiles, WordListsWithNulsLoneCrsAndManyEntries)
{
    TempDir dir;
    std::string many;
    for (int i = 0; i < 100000; ++i)
        many += (i % 3 == 0   ? "CreateUnit"
                 : i % 3 == 1 ? "function\tGetUnit"
                              : "KillUnit") +
                std::to_string(i) + (i % 2 ? "\r\n" : "\n");
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"NUL in an entry", std::string("CreateUnit\r\nCre\0ateItem\r\nKillUnit\r\n", 34)},
        {"NUL first", std::string("\0CreateUnit\r\n", 13)},
        {"lone CRs", "CreateUnit\rCreateItem\r\rKillUnit\r"},
        {"100,000 entries", many},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("list.txt");
        WriteBytes(path, c.bytes);
        syn::WordList list;
        list.LoadFromFile(path);
        const auto expected = linebreaks::ExpectedLines(c.bytes.substr(0, c.bytes.find('\0')));
        EXPECT_EQ(list.Lines(), expected);

        syn::CompletionList shown;
        syn::MatchOptions options;
        for (const char* word : {"", "Cre", "getunit9", "KillUnit99999"}) {
            shown.Filter(list.Lines(), word, options);
            std::vector<int> matching;
            for (int i = 0; i < list.Count(); ++i)
                if (syn::MatchesWord(syn::MatchText(list.Get(i), options.usePrettyText), word))
                    matching.push_back(i);
            EXPECT_EQ(shown.LineNumbers(), matching) << "word " << word;
        }

        // Opened as a script, the same file saves as the rules predict, NULs kept.
        EXPECT_EQ(
            OpenAndSave(dir, c.bytes, static_cast<int>(linebreaks::ExpectedLines(c.bytes).size())),
            linebreaks::ExpectedSave(c.bytes));
    }
}

} // namespace
