// Reading the editor's command line.
#include "CommandLine.h"

#include <string_view>

namespace app {

// Turns the arguments after the program name into one action with its file names or error text.
// Reading stops at the first help, version or error, so "--help --bad" gives Help and "--bad
// --help" gives Error.
TCommandLine ParseCommandLine(int argc, const char* const* argv)
{
    TCommandLine result;
    bool onlyFiles = false;
    const auto fail = [&](std::string error) {
        result.action = TCommandLine::Action::Error;
        result.error = std::move(error);
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        // A null argument is read as an empty one and so ends in the empty-name error.
        const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        // Only the first "--" is a separator; a second one is taken as a file name.
        if (!onlyFiles && arg == "--") {
            onlyFiles = true;
        } else if (!onlyFiles && (arg == "-h" || arg == "--help")) {
            result.action = TCommandLine::Action::Help;
            return result;
        } else if (!onlyFiles && arg == "--version") {
            result.action = TCommandLine::Action::Version;
            // A lone "-" is too short to be an option and counts as a file name.
            return result;
        } else if (!onlyFiles && arg.size() > 1 && arg[0] == '-') {
            return fail("unknown option " + std::string(arg));
        } else if (arg.empty()) {
            return fail("an empty file name");
        } else {
            result.fileNames.emplace_back(arg);
        }
    }
    return result;
}

std::string UsageText()
{
    return "Usage: jass-edit [FILE]...\n"
           "Edits JASS scripts (*.ai, *.j). Opens each FILE in a tab of its own.\n"
           "\n"
           "  -h, --help     print this text and exit\n"
           "      --version  print the version and exit\n"
           "  --             the arguments after it are file names, even when they start\n"
           "                 with '-'\n"
           "\n"
           "The completion word lists (unitsItemList.txt, unitsInsertList.txt) are read from\n"
           "the working directory, else from ~/.config/Valdrenn/jass-edit, else from the\n"
           "installed share/jass-edit/wordlists.\n";
}

std::string VersionText()
{
    // Joined by the preprocessor's neighbour, so JASS_VERSION must be a string literal.
    return "jass-edit " JASS_VERSION "\n";
}

} // namespace app
