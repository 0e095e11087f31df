// jass-check: checks scripts in order (earlier files' declarations visible in later ones) and
// prints every finding in the form compilers use, with columns as the editor counts them.
#include "Checker.h"
#include "CommandLine.h"
#include "FileIO.h"
#include "LineMap.h"
#include "TextCodec.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr std::string_view kUsage =
    "usage: jass-check [--api FILE]... [--check-api] [--columns=UNIT] [+SWITCH | -SWITCH | "
    "FILE]...\n"
    "\n"
    "Checks each FILE in order; declarations of earlier files are visible in later ones.\n"
    "  --api FILE      an API script (common.j, Blizzard.j, common.ai), checked first;\n"
    "                  its own findings are printed only with --check-api\n"
    "  --check-api     also print the findings in the API scripts\n"
    "  --columns=UNIT  characters (the default): columns count characters as the editor's\n"
    "                  status bar does, in the file's encoding (UTF-8 when the file is valid\n"
    "                  UTF-8 with a character beyond ASCII or starts with its byte-order mark,\n"
    "                  Windows-1252 otherwise, where a character is a byte); bytes: columns\n"
    "                  count bytes\n"
    "  +NAME, -NAME    turn a checker switch on or off for the files after it: rb, filter,\n"
    "                  shadow, checkglobalsinit, checkstringhash, nomodulooperator,\n"
    "                  checklongnames, checknumberliterals, noruntimeerror, nosemanticerror,\n"
    "                  nosyntaxerror, oldpatch\n"
    "  --help          print this text\n"
    "\n"
    "Each finding is printed as FILE:LINE:COLUMN: error: MESSAGE [RULE]; lines are counted as\n"
    "the editor counts them (LF, CR LF and a lone CR each end one). A file written in a\n"
    "preprocessed dialect (library, struct, a //! directive outside functions ...) is not\n"
    "checked; a line on stderr says so.\n"
    "Exit status: 0 when nothing was found, 1 when something was, 2 on a wrong command line or\n"
    "an unreadable file, 3 when nothing was found but a file was not checked.\n";

struct Input
{
    std::string name;
    jass::Switches switches;
    syn::TFileView file;
};

int Fail(const std::string& message)
{
    std::fprintf(stderr, "jass-check: %s\n", message.c_str());
    return 2;
}

// Turns the checker's byte columns into the columns the editor shows, one line at a time; the
// findings come sorted by line, so the text is walked once.
class ColumnCounter
{
public:
    ColumnCounter(std::string_view text, bool characters) : m_text(text)
    {
        if (!characters)
            return;
        syn::TEncodingGuess guess;
        guess.AddLine(text);
        m_codec = syn::TTextCodec(guess.Result());
        m_convert = !m_codec.SingleByte();
    }

    std::uint32_t column(std::uint32_t line, std::uint32_t byteColumn)
    {
        if (!m_convert)
            return byteColumn;
        while (m_line < line && m_start < m_text.size()) {
            std::size_t i = m_start;
            while (i < m_text.size() && jass::LineBreakLength(m_text, i) == 0)
                ++i;
            m_start = i + jass::LineBreakLength(m_text, i);
            ++m_line;
        }
        std::size_t end = m_start;
        while (end < m_text.size() && jass::LineBreakLength(m_text, end) == 0)
            ++end;
        const syn::TLineMap map(m_text.substr(m_start, end - m_start), m_codec, 8);
        return static_cast<std::uint32_t>(
            map.CharOf(syn::TByteColumn(static_cast<int>(byteColumn))).Value);
    }

private:
    std::string_view m_text;
    syn::TTextCodec m_codec;
    bool m_convert = false;
    std::uint32_t m_line = 1;
    std::size_t m_start = 0;
};

} // namespace

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // The tables grow by doubling: served from one heap that gives freed blocks out again,
    // fewer fresh pages are touched than when each large block is mapped anew.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TOP_PAD, 16 << 20);
#endif
    // Names in UTF-8 on every system.
    syn::Utf8CommandLine commandLine(argc, argv);
    argc = commandLine.argc();
    argv = commandLine.argv();
    std::vector<Input> apis;
    std::vector<Input> files;
    bool checkApi = false;
    bool characterColumns = true;
    jass::Switches switches;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return 0;
        }
        if (arg == "--check-api") {
            checkApi = true;
        } else if (arg == "--api") {
            if (i + 1 >= argc)
                return Fail("--api needs a file name");
            apis.push_back({argv[++i], switches, {}});
        } else if (arg == "--columns=bytes" || arg == "--columns=characters") {
            characterColumns = arg == "--columns=characters";
        } else if (arg.starts_with("--columns")) {
            return Fail("--columns takes bytes or characters (see --help)");
        } else if (arg.size() > 1 && (arg[0] == '+' || arg[0] == '-') && arg[1] != '-') {
            if (!switches.apply(arg))
                return Fail("unknown switch " + std::string(arg) + " (see --help)");
        } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
            return Fail("unknown option " + std::string(arg) + " (see --help)");
        } else {
            files.push_back({std::string(arg), switches, {}});
        }
    }
    if (files.empty() && apis.empty())
        return Fail("no file to check (see --help)");

    for (auto* list : {&apis, &files}) {
        for (Input& in : *list) {
            try {
                in.file = syn::ViewWholeFile(in.name);
            } catch (const std::exception& e) {
                return Fail(e.what());
            }
        }
    }

    bool found = false;
    bool skipped = false;
    std::string out;
    auto env = jass::Environment::Empty();
    auto run = [&](const Input& in, bool print) {
        // Nothing here asks for navigation, and the files stay mapped to the end: the results
        // may refer to their bytes. An API script's bodies are read only to print their
        // findings.
        jass::CheckOptions options;
        options.navigation = false;
        options.functionBodies = print;
        const std::string_view text = in.file.Bytes();
        auto analysis = jass::CheckScript(text, in.name, env, in.switches, options);
        if (analysis->dialect().extended) {
            std::fprintf(stderr, "%s: not checked: %s\n", in.name.c_str(),
                         analysis->dialect().reason.c_str());
            skipped = skipped || print;
        }
        if (print && !analysis->diagnostics().empty()) {
            found = true;
            ColumnCounter columns(text, characterColumns);
            for (const jass::Diagnostic& d : analysis->diagnostics()) {
                out += d.file;
                out += ':';
                out += std::to_string(d.line);
                out += ':';
                out += std::to_string(columns.column(d.line, d.column));
                out += ": error: ";
                out += d.message;
                out += " [";
                out += d.id();
                out += "]\n";
                if (out.size() > (1u << 16)) {
                    std::fwrite(out.data(), 1, out.size(), stdout);
                    out.clear();
                }
            }
        }
        return analysis;
    };
    // Each file's declarations are visible in the files after it.
    for (const Input& in : apis)
        env = jass::Environment::Extend(env, *run(in, checkApi));
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto analysis = run(files[i], true);
        if (i + 1 < files.size())
            env = jass::Environment::Extend(env, *analysis);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    const int status = found ? 1 : skipped ? 3 : 0;
    // Everything is written: the system takes back the memory and the mappings at once, without
    // a walk over every table.
    std::_Exit(std::ferror(stdout) ? 2 : status);
}
