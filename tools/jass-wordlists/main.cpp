// jass-wordlists: builds unitsItemList.txt and unitsInsertList.txt for the editor's completion
// list from the user's own JASS API scripts (common.j, common.ai, Blizzard.j, ...).
#include "CommandLine.h"
#include "WordListBuilder.h"

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Turns the command line into Options, then reads the scripts and builds both lists in memory
// before the output folder is created. An exception during reading or building therefore leaves
// that folder untouched. main prints what it catches on stderr and returns 1, adding the usage
// when the arguments were wrong.
constexpr const char* kUsage =
    "Usage: jass-wordlists -o DIR FILE...\n"
    "Reads the JASS scripts FILE... in order and writes DIR/unitsItemList.txt and\n"
    "DIR/unitsInsertList.txt: one entry for every native, function, constant and type,\n"
    "for the JASS keywords and basic types, and the block templates of the default\n"
    "lists. DIR is created when missing.\n";

struct Options
{
    std::string outputDir;
    std::vector<std::string> files;
    bool help = false;
};

// Throws std::invalid_argument with the reason when the command line is wrong.
Options parseArguments(int argc, char** argv)
{
    Options options;
    // Set by "--"; from then on a name that begins with a dash is a script too.
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A lone "-" and an empty argument count as files; the empty test also has to come before
        // arg[0] is looked at.
        if (onlyFiles || arg.empty() || arg[0] != '-' || arg == "-") {
            options.files.push_back(arg);
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "-o" || arg == "--output") {
            if (i + 1 >= argc)
                throw std::invalid_argument("option " + arg + " needs a folder");
            // Takes the next argument whatever it looks like, even with a leading dash. When the
            // option is repeated, the last folder wins.
            options.outputDir = argv[++i];
        } else if (arg.rfind("--output=", 0) == 0) {
            options.outputDir = arg.substr(9);
        } else if (arg.rfind("-o", 0) == 0) {
            // Reached only after the exact "-o" test, which this prefix would match too. "-oout"
            // gives "out".
            options.outputDir = arg.substr(2);
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    // Help lifts both requirements, so "-h" works alone. An empty value, as in "--output=", counts
    // as no folder.
    if (!options.help && options.outputDir.empty())
        throw std::invalid_argument("no output folder given (-o DIR)");
    if (!options.help && options.files.empty())
        throw std::invalid_argument("no script given");
    return options;
}

int run(const Options& options)
{
    const wordlists::WordLists lists =
        wordlists::BuildWordLists(wordlists::ReadApiScripts(options.files));
    wordlists::CreateFolder(options.outputDir);
    const std::vector<std::string> paths = wordlists::WriteWordLists(options.outputDir, lists);
    // Relies on WriteWordLists returning at least two paths.
    std::cout << "jass-wordlists: " << lists.entries << " entries written to " << paths[0]
              << " and " << paths[1] << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Names in UTF-8 on every system.
    syn::Utf8CommandLine commandLine(argc, argv);
    argc = commandLine.argc();
    argv = commandLine.argv();
    try {
        const Options options = parseArguments(argc, argv);
        if (options.help) {
            std::cout << kUsage;
            return 0;
        }
        return run(options);
    } catch (const std::invalid_argument& e) {
        // This handler has to stand before the one for std::exception, its base class, which would
        // otherwise catch the error and leave out the usage.
        std::cerr << "jass-wordlists: " << e.what() << '\n' << kUsage;
    } catch (const std::exception& e) {
        std::cerr << "jass-wordlists: " << e.what() << '\n';
    }
    return 1;
}
