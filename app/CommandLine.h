// The editor's command line: jass-edit [FILE], --help, --version. Qt never sees it.
#pragma once

#include <string>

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
    std::string fileName; // Run: the file to open, empty for none
    std::string error;    // Error: what is wrong, for standard error
};

TCommandLine ParseCommandLine(int argc, const char* const* argv);

// What --help prints.
std::string UsageText();
// What --version prints.
std::string VersionText();

} // namespace app
