// The editor's command line: jass-edit [FILE]..., --help, --version. Qt never sees it.
#pragma once

#include <string>
#include <vector>

namespace app {

struct TCommandLine
{
    enum class Action
    {
        Run,
        Help,
        Version,
        Error
    };
    Action action = Action::Run;
    std::vector<std::string> fileNames; // Run: the files to open, each in a tab
    std::string error;                  // Error: what is wrong, for standard error
};

TCommandLine ParseCommandLine(int argc, const char* const* argv);

// What --help prints.
std::string UsageText();
// What --version prints.
std::string VersionText();

} // namespace app
