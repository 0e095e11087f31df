// jass-highlight: prints a JASS or vJASS script's tokens, or writes it as a coloured HTML page.
#include "CommandLine.h"
#include "FileIO.h"
#include "HtmlExport.h"
#include "SynHighlighterJASSDialect.h"
#include "TokenDump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Parses the command line, reads the whole script into memory, builds the token rows or the page
// as one string, and writes that string to stdout. Since output starts only after the conversion,
// a failed read leaves stdout empty. The exit code is 0 on success, 1 when reading or writing
// fails, and 2 for a wrong command line.
constexpr std::string_view kUsage =
    "usage: jass-highlight [--dialect=auto|jass|vjass] --tokens FILE | --html FILE\n";
constexpr std::string_view kDialectOption = "--dialect=";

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
    // The flush runs even after a short write, and its result counts: stdout is buffered, so a
    // full disk may show up only here.
    return std::fflush(stdout) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Names in UTF-8 on every system.
    syn::Utf8CommandLine commandLine(argc, argv);
    argc = commandLine.argc();
    argv = commandLine.argv();
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        return WriteAll(kUsage) ? 0 : 1;
    }
    // The dialect may stand anywhere before the file, once; JASS unless it says otherwise, and
    // "auto" guesses it from the script.
    syn::TJassDialect dialect = syn::TJassDialect::Jass;
    bool guessDialect = false;
    bool dialectGiven = false;
    bool usageError = false;
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The last argument is taken as the file even when it begins with "--dialect=", so a
        // script with such a name can still be opened.
        if (!arg.starts_with(kDialectOption) || i == argc - 1) {
            args.push_back(arg);
            continue;
        }
        const std::string_view value = arg.substr(kDialectOption.size());
        // Errors are only collected here and acted on after the loop, so the Jass that an unknown
        // value falls back to below is never used.
        usageError |= dialectGiven || (value != "auto" && value != "jass" && value != "vjass");
        guessDialect = value == "auto";
        dialect = value == "vjass" ? syn::TJassDialect::vJass : syn::TJassDialect::Jass;
        dialectGiven = true;
    }
    const std::string_view mode = args.empty() ? "" : args.front();
    if (usageError || args.size() != 2 || (mode != "--tokens" && mode != "--html")) {
        // data() serves as a C string because the view covers a whole literal, whose terminating
        // NUL follows it.
        std::fputs(kUsage.data(), stderr);
        return 2;
    }
    const std::string path(args[1]);
    const auto script = ReadFile(path.c_str());
    if (!script)
        return 1;
    // Guessing needs the script's bytes, so it waits until the file is read and then replaces the
    // Jass that "auto" left in place.
    if (guessDialect)
        dialect = syn::GuessJassDialect(*script, syn::FileNameOf(path)).dialect;
    const std::string out =
        mode == "--tokens" ? jass_highlight::DumpTokens(*script, dialect)
                           : jass_highlight::ExportHtml(*script, syn::FileNameOf(path), dialect);
    if (!WriteAll(out)) {
        std::fprintf(stderr, "jass-highlight: cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}
