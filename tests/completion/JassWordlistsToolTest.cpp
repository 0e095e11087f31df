// The jass-wordlists program, run on a small API script of our own.
#include "TempDir.h"
#include "WordList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

#ifdef JASS_WORDLISTS_TOOL

namespace {

const std::string kData = std::string(JASS_SOURCE_DIR) + "/tests/completion/data/";

struct RunResult
{
    // The program's own exit status, or -1 when the command did not end by a normal exit.
    int exitCode;
    std::string out;
    std::string err;
};

// Inside single quotes the shell treats only the quote itself as special, so each one closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& arg)
{
    std::string q = "'";
    for (const char c : arg)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the program through the shell and waits for it, so both redirected files are complete when
// they are read back. They go to a scratch folder apart from the output folder, because a test
// counts the files the program leaves there.
RunResult runTool(const TempDir& scratch, const std::vector<std::string>& args)
{
    std::string command = quoted(JASS_WORDLISTS_TOOL);
    for (const std::string& arg : args)
        command += " " + quoted(arg);
    const std::string out = scratch.file("stdout");
    const std::string err = scratch.file("stderr");
    command += " >" + quoted(out) + " 2>" + quoted(err);
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked before it can
    // be compared with 0 or 1.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return RunResult{code, TempDir::read(out), TempDir::read(err)};
}

TEST(JassWordlists, BuildsTheTwoListsFromApiScripts)
{
    const TempDir out;
    const TempDir scratch;
    const RunResult run =
        runTool(scratch, {"-o", out.path().string(), kData + "api.j", kData + "extra.ai"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Entries of both scripts are merged and sorted by name without regard to case. HeroCount
    // comes before HERO_CODE, which fits a comparison in upper case, where C sorts before the
    // underscore; in lower case the two would swap.
    EXPECT_EQ(TempDir::read(out.file("unitsItemList.txt")),
              "type\tagent\textends handle\n"
              "nothing\tAiSleep\t(real seconds)\n"
              "nothing\tAiThink\t()\n"
              "constant\tARENA_SIZE\treal = 2048.0\n"
              "nothing\tClearArena\t()\n"
              "hero\tCurrentHero\t()\n"
              "constant\tGREETING\tstring = \"hi // not a comment\"\n"
              "type\thero\textends widget\n"
              "integer\tHeroCount\t()\n"
              "constant\tHERO_CODE\tinteger = 'Hpal'\n"
              "constant\tMAX_HEROES\tinteger = 12\n"
              "nothing\tMoveHero\t(hero h, real x, real y)\n"
              "hero\tSpawnHero\t(integer kind, real x, real y)\n"
              "type\twidget\textends agent\n");
    // The insert text is the bare name for types and constants, the name with "()" for a function
    // without parameters, and the name with an open "(" where arguments must still be typed. The
    // order has to match the item list, as entries pair by line number.
    EXPECT_EQ(TempDir::read(out.file("unitsInsertList.txt")),
              "agent\nAiSleep(\nAiThink()\nARENA_SIZE\nClearArena()\nCurrentHero()\nGREETING\n"
              "hero\nHeroCount()\nHERO_CODE\nMAX_HEROES\nMoveHero(\nSpawnHero(\nwidget\n");

    // The pair loads as the editor loads it, line for line, and no temporary file is left.
    syn::WordList items;
    syn::WordList inserts;
    items.LoadFromFile(out.file("unitsItemList.txt"));
    inserts.LoadFromFile(out.file("unitsInsertList.txt"));
    EXPECT_EQ(items.Count(), 14);
    EXPECT_EQ(inserts.Count(), items.Count());
    // Counts whatever is in the output folder, so a leftover under any name shows up, not just one
    // with an expected name.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(out.path()))
        ++files;
    EXPECT_EQ(files, 2);
}

TEST(JassWordlists, FailuresExitWithOneAndLeaveTheOldListsAlone)
{
    struct FailCase
    {
        const char* what;
        std::vector<std::string> args; // "OUT" stands for the output folder
        std::string message;
    };
    // The missing script comes after a good one, so a failure halfway through the input must not
    // have touched the lists either. Each message is matched as a part of stderr.
    const std::vector<FailCase> cases = {
        {"missing script",
         {"-o", "OUT", kData + "api.j", "no-such.j"},
         "Cannot open file no-such.j"},
        {"no output folder", {kData + "api.j"}, "no output folder"},
        {"no script", {"-o", "OUT"}, "no script"},
        {"unknown option", {"-x", "-o", "OUT", kData + "api.j"}, "unknown option -x"},
        {"output folder missing", {"-o", "OUT/missing", kData + "api.j"}, "Cannot create file"},
    };
    for (const FailCase& c : cases) {
        // Fresh folders for each row keep one failure from hiding or causing another.
        const TempDir out;
        const TempDir scratch;
        out.write("unitsItemList.txt", "old items\n");
        out.write("unitsInsertList.txt", "old inserts\n");
        std::vector<std::string> args;
        for (const std::string& arg : c.args) {
            // Only a leading OUT is replaced, and the rest of the argument is kept: "OUT/missing"
            // becomes the folder's path plus "/missing", which does not exist.
            args.push_back(arg.rfind("OUT", 0) == 0 ? out.path().string() + arg.substr(3) : arg);
        }
        const RunResult run = runTool(scratch, args);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
        EXPECT_EQ(TempDir::read(out.file("unitsItemList.txt")), "old items\n") << c.what;
        EXPECT_EQ(TempDir::read(out.file("unitsInsertList.txt")), "old inserts\n") << c.what;
    }
}

TEST(JassWordlists, AScriptWithoutDeclarationsWritesNothing)
{
    const TempDir out;
    const TempDir scratch;
    const std::string script =
        scratch.write("empty.j", "// nothing here\r\nglobals\r\nendglobals\r\n");
    // The script lies in the scratch folder, so the output folder starts empty and a list found
    // there could only come from this run.
    const RunResult run = runTool(scratch, {"-o", out.path().string(), script});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("nothing written"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out.file("unitsItemList.txt")));
}

} // namespace

#endif
