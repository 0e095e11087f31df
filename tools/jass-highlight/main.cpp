// jass-highlight: prints a JASS script's tokens, or writes it as a coloured HTML page.
#include "CommandLine.h"
#include "FileIO.h"
#include "HtmlExport.h"
#include "TokenDump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kUsage = "usage: jass-highlight --tokens FILE | --html FILE\n";

// The whole file, or nothing after one line on stderr.
std::optional<std::string> ReadFile(const char* path)
{
    try {
        return syn::ReadFileText(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "jass-highlight: %s\n", e.what());
        return std::nullopt;
    }
}

bool WriteAll(std::string_view text)
{
    const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return std::fflush(stdout) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Names in UTF-8 on every system.
    syn::Utf8CommandLine commandLine(argc, argv);
    argc = commandLine.argc();
    argv = commandLine.argv();
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (argc == 2 && (mode == "--help" || mode == "-h")) {
        return WriteAll(kUsage) ? 0 : 1;
    }
    if (argc != 3 || (mode != "--tokens" && mode != "--html")) {
        std::fputs(kUsage.data(), stderr);
        return 2;
    }
    const char* path = argv[2];
    const auto script = ReadFile(path);
    if (!script)
        return 1;
    const std::string out = mode == "--tokens"
                                ? jass_highlight::DumpTokens(*script)
                                : jass_highlight::ExportHtml(*script, syn::FileNameOf(path));
    if (!WriteAll(out)) {
        std::fprintf(stderr, "jass-highlight: cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
