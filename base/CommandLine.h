// A command-line tool's arguments in UTF-8, the form the file layer takes names in. On Windows
// they come from the wide command line (the argv that main gets there holds the ANSI code page's
// guess at each character), and a console window there shows the tool's UTF-8 output as such.
// Elsewhere argv is passed on as it is.
#pragma once

#include <string>
#include <vector>

namespace syn {

class Utf8CommandLine
{
public:
    Utf8CommandLine(int argc, char** argv);
    Utf8CommandLine(const Utf8CommandLine&) = delete;
    Utf8CommandLine& operator=(const Utf8CommandLine&) = delete;

    int argc() const { return static_cast<int>(m_args.size()); }
    // As main's argv: the program's name, the arguments, then a null pointer.
    char** argv() { return m_argv.data(); }

private:
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};

} // namespace syn
