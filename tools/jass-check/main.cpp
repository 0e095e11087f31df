// jass-check: checks scripts in order (earlier files' declarations visible in later ones) and
// prints every finding in the form compilers use.
#include "Checker.h"
#include "FileIO.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsage =
    "usage: jass-check [--api FILE]... [--check-api] [+SWITCH | -SWITCH | FILE]...\n"
    "\n"
    "Checks each FILE in order; declarations of earlier files are visible in later ones.\n"
    "  --api FILE    an API script (common.j, Blizzard.j, common.ai), checked first;\n"
    "                its own findings are printed only with --check-api\n"
    "  --check-api   also print the findings in the API scripts\n"
    "  +NAME, -NAME  turn a checker switch on or off for the files after it: rb, filter,\n"
    "                shadow, checkglobalsinit, checkstringhash, nomodulooperator,\n"
    "                checklongnames, checknumberliterals, noruntimeerror, nosemanticerror,\n"
    "                nosyntaxerror, oldpatch\n"
    "  --help        print this text\n"
    "\n"
    "Each finding is printed as FILE:LINE:COLUMN: error: MESSAGE [RULE]. A file written in a\n"
    "preprocessed dialect (library, struct, //! …) is not checked; a line on stderr says so.\n"
    "Exit status: 0 when nothing was found, 1 when something was, 2 on a wrong command line or\n"
    "an unreadable file.\n";

struct Input
{
    std::string name;
    jass::Switches switches;
    std::string text;
};

int Fail(const std::string& message)
{
    std::fprintf(stderr, "jass-check: %s\n", message.c_str());
    return 2;
}

void Print(const jass::Diagnostic& d)
{
    std::printf("%s:%u:%u: error: %s [%.*s]\n", d.file.c_str(), d.line, d.column, d.message.c_str(),
                static_cast<int>(d.id().size()), d.id().data());
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<Input> apis;
    std::vector<Input> files;
    bool checkApi = false;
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
                syn::FileBytes bytes = syn::ReadWholeFile(in.name);
                in.text.assign(bytes.data.get(), bytes.size);
            } catch (const std::exception& e) {
                return Fail(e.what());
            }
        }
    }

    bool found = false;
    auto env = jass::Environment::Empty();
    auto run = [&](const Input& in, bool print) {
        auto analysis = jass::CheckScript(in.text, in.name, env, in.switches);
        if (analysis->dialect().extended)
            std::fprintf(stderr, "%s: not checked: %s\n", in.name.c_str(),
                         analysis->dialect().reason.c_str());
        if (print) {
            for (const jass::Diagnostic& d : analysis->diagnostics())
                Print(d);
            found = found || !analysis->diagnostics().empty();
        }
        env = jass::Environment::Extend(env, *analysis);
    };
    for (const Input& in : apis)
        run(in, checkApi);
    for (const Input& in : files)
        run(in, true);
    return found ? 1 : 0;
}
