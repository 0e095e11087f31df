/*
 * Keeps the arguments as strings and points argv into them, so the strings must stay in place.
 */
#include "CommandLine.h"

#include "Platform.h"

namespace syn {

Utf8CommandLine::Utf8CommandLine(int argc, char** argv)
    : m_args(platform::ProgramArguments(argc, argv))
{
    m_argv.reserve(m_args.size() + 1);
    for (std::string& arg : m_args)
        m_argv.push_back(arg.data());
    m_argv.push_back(nullptr);
}

} // namespace syn
