// Runs the built jass-check on small script files and checks its output lines and exit codes.
#include "RunProgram.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kTool = JASS_CHECK_TOOL;

using RunResult = testfiles::ProgramResult;

// Each test gets its own scratch folder, already holding api.j. It writes its scripts there, runs
// the tool on them and compares the exit status and the printed text.
class JassCheck : public testing::Test
{
protected:
    void SetUp() override
    {
        // With --api api.j, scripts can use the type unit and the native Log; without it, those
        // names are unknown.
        Write("api.j", "type unit extends handle\nnative Log takes string s returns nothing\n"
                       "globals\ninteger apiUnset\nendglobals\n");
    }
    void Write(const std::string& name, std::string_view bytes) const
    {
        // Binary mode keeps line ends and bytes that are not valid UTF-8 exactly as given. The
        // temporary stream closes at the end of the statement, so the file is complete before the
        // tool runs.
        std::ofstream(m_dir / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Runs the tool in the scratch folder, so file names print as given; `args` are words
    // parted by spaces.
    RunResult Run(const std::string& args) const
    {
        // Splitting at blanks means no argument can contain one, and an empty string runs the tool
        // with no arguments at all.
        std::vector<std::string> words;
        std::istringstream in(args);
        for (std::string word; in >> word;)
            words.push_back(word);
        return testfiles::RunProgram(kTool, words, m_scratch.path());
    }

    const testfiles::TempDir m_scratch;
    // Built from m_scratch, so it must stay declared after it.
    const fs::path m_dir = testfiles::PathOf(m_scratch.path());
};

TEST_F(JassCheck, CleanFileExitsZeroAndPrintsNothing)
{
    Write("ok.j", "function f takes unit u returns nothing\ncall Log(\"hi\")\nendfunction\n");
    const RunResult r = Run("--api api.j ok.j");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST_F(JassCheck, FindingsPrintLikeACompilerAndExitOne)
{
    Write("bad.j",
          "function f takes nothing returns nothing\nreturn 1\ncall Nope()\nendfunction\n");
    const RunResult r = Run("--api api.j bad.j");
    EXPECT_EQ(r.exitCode, 1);
    // Positions count from 1: the value in "return 1" is at column 8, and the name in "call
    // Nope()" at column 6.
    EXPECT_EQ(r.out, "bad.j:2:8: error: a function returning nothing cannot return a value [R1]\n"
                     "bad.j:3:6: error: undeclared function 'Nope' [N2]\n");
}

TEST_F(JassCheck, WithoutApiUnknownNamesAreReportedOnce)
{
    Write("m.j", "function f takes unit a, unit b returns nothing\nendfunction\n");
    const RunResult r = Run("m.j");
    EXPECT_EQ(r.exitCode, 1);
    // The second 'unit', at column 26, gets no line of its own.
    EXPECT_EQ(r.out, "m.j:1:18: error: unknown name (no API scripts set): 'unit' [N3]\n");
}

TEST_F(JassCheck, LaterFilesSeeEarlierDeclarationsAndSwitchesApplyToFilesAfterThem)
{
    Write("a.j", "globals\ninteger shared\nendglobals\nfunction Helper takes nothing returns "
                 "integer\nreturn 5 % 2\nendfunction\n");
    Write("b.j", "globals\ninteger fromA = shared\nendglobals\nfunction Main takes nothing "
                 "returns integer\nreturn Helper() % 3\nendfunction\n");
    const RunResult r = Run("--api api.j a.j +nomodulooperator b.j");
    EXPECT_EQ(r.exitCode, 1);
    // That 'shared' is found at all shows a.j was read first; the complaint is about its missing
    // value. The % in a.j comes before the switch and passes, the one in b.j comes after it and is
    // reported.
    EXPECT_EQ(r.out,
              "b.j:2:17: error: the global 'shared' has no initialiser and is read here [I2]\n"
              "b.j:5:17: error: the '%' operator is switched off (nomodulooperator) [O6]\n");
    // The later minus undoes the plus before a.j is reached, so its % is accepted.
    const RunResult off = Run("+nomodulooperator -nomodulooperator --api api.j a.j");
    EXPECT_EQ(off.exitCode, 0) << off.out;
}

TEST_F(JassCheck, InFileSwitchesAreHonoured)
{
    Write("rb.j", "//# +rb\nfunction f takes handle h returns integer\nreturn h\nreturn 0\n"
                  "endfunction\n");
    EXPECT_EQ(Run("--api api.j rb.j").exitCode, 0);
}

TEST_F(JassCheck, ApiFindingsArePrintedOnlyOnRequest)
{
    Write("badapi.j", "native Broken takes nothing returns nothing\nglobals\ninteger x = 1.5\n"
                      "endglobals\n");
    Write("ok.j", "function f takes nothing returns nothing\ncall Broken()\nendfunction\n");
    // The faulty API script still supplies Broken, and its own finding affects neither the output
    // nor the status.
    const RunResult quiet = Run("--api badapi.j ok.j");
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.out, "");
    const RunResult loud = Run("--api badapi.j --check-api ok.j");
    EXPECT_EQ(loud.exitCode, 1);
    EXPECT_EQ(loud.out,
              "badapi.j:3:13: error: the initialiser of type real does not fit integer [T1]\n");
}

TEST_F(JassCheck, ExtendedDialectIsNotCheckedSaysSoOnStderrAndExitsThree)
{
    // The call to the undeclared Nope would be a finding in plain JASS; empty standard output
    // shows that nothing in this file was checked.
    Write("v.j",
          "library Tools\nfunction A takes nothing returns nothing\ncall Nope()\nendfunction\n"
          "endlibrary\n");
    const RunResult r = Run("v.j");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "v.j: not checked: 'library' on line 1 belongs to a preprocessed dialect, not "
                     "plain JASS\n");
    // Findings elsewhere decide the status; a directive inside a function is a comment.
    Write("bad.j", "function f takes nothing returns nothing\n  //! inject main\ncall Nope()\n"
                   "endfunction\n");
    // v.j alone would give 3, but the finding in bad.j makes it 1.
    const RunResult both = Run("--api api.j v.j bad.j");
    EXPECT_EQ(both.exitCode, 1);
    EXPECT_EQ(both.out, "bad.j:3:6: error: undeclared function 'Nope' [N2]\n");
}

TEST_F(JassCheck, ColumnsCountCharactersAsTheEditorShowsThem)
{
    // UTF-8: three bytes a character here; Windows-1252 (not valid UTF-8): a byte a character.
    Write("utf8.j",
          "function f takes nothing returns nothing\ncall Log(\"\xE4\xB8\xAD\xE6\x96\x87\" + "
          "nope)\nendfunction\n");
    Write("latin.j", "function g takes nothing returns nothing\ncall Log(\"caf\xE9\" + nope)\n"
                     "endfunction\n");
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, and the f of "function" is one.
    Write("bom.j", "\xEF\xBB\xBF"
                   "function f takes nope n returns nothing\nendfunction\n");
    const RunResult chars = Run("--api api.j utf8.j latin.j");
    EXPECT_EQ(chars.exitCode, 1);
    // In utf8.j the opening quote is at column 10, the two characters take 11 and 12, and 'nope'
    // starts at 17. The four characters of the word in latin.j push it to 19.
    EXPECT_EQ(chars.out, "utf8.j:2:17: error: undeclared variable 'nope' [N1]\n"
                         "latin.j:2:19: error: undeclared variable 'nope' [N1]\n");
    // Counted in bytes, the same two characters take six columns instead of two, so 17 becomes 21.
    const RunResult bytes = Run("--api api.j --columns=bytes utf8.j");
    EXPECT_EQ(bytes.out, "utf8.j:2:21: error: undeclared variable 'nope' [N1]\n");
    // The byte-order mark makes the file UTF-8 and is one character of its line.
    EXPECT_EQ(Run("--api api.j bom.j").out, "bom.j:1:19: error: undeclared type 'nope' [N3]\n");
    // An unknown value for --columns is a wrong command line, although the script itself exists.
    EXPECT_EQ(Run("--columns=cells utf8.j").exitCode, 2);
}

TEST_F(JassCheck, WrongCommandLinesAndUnreadableFilesExitTwo)
{
    for (const char* args :
         {"", "+nonsense a.j", "--api", "--frobnicate a.j", "missing.j", "--api missing.j ok.j"}) {
        SCOPED_TRACE(args);
        // ok.j is there on each round, so in the last case the API script is the only file that is
        // missing.
        Write("ok.j", "\n");
        const RunResult r = Run(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, "");
        ASSERT_FALSE(r.err.empty());
        // The first line feed is also the last character, so the message is exactly one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    const RunResult help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    // Searching backwards from position 0 can match only at the start, so this checks how the text
    // begins. Help that was asked for goes to standard output with status 0, unlike the empty
    // command line above.
    EXPECT_EQ(help.out.rfind("usage: jass-check", 0), 0u);
}

} // namespace
