// jass-wordlists: builds unitsItemList.txt and unitsInsertList.txt for the editor's completion
// list from the user's own JASS API scripts (common.j, common.ai, Blizzard.j, ...).
#include "FileIO.h"
#include "JassDeclarations.h"

#include "SynEditError.h"

#include <filesystem>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "Usage: jass-wordlists -o DIR FILE...\n"
    "Reads the JASS scripts FILE... and writes DIR/unitsItemList.txt and\n"
    "DIR/unitsInsertList.txt: one entry for every native, function, constant and type.\n";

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
    bool onlyFiles = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (onlyFiles || arg.empty() || arg[0] != '-' || arg == "-") {
            options.files.push_back(arg);
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (arg == "-h" || arg == "--help") {
            options.help = true;
        } else if (arg == "-o" || arg == "--output") {
            if (i + 1 >= argc)
                throw std::invalid_argument("option " + arg + " needs a folder");
            options.outputDir = argv[++i];
        } else if (arg.rfind("--output=", 0) == 0) {
            options.outputDir = arg.substr(9);
        } else if (arg.rfind("-o", 0) == 0) {
            options.outputDir = arg.substr(2);
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    if (!options.help && options.outputDir.empty())
        throw std::invalid_argument("no output folder given (-o DIR)");
    if (!options.help && options.files.empty())
        throw std::invalid_argument("no script given");
    return options;
}

std::string joinPath(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

int run(const Options& options)
{
    std::vector<wordlists::Declaration> declarations;
    for (const std::string& file : options.files) {
        std::vector<wordlists::Declaration> found =
            wordlists::ParseDeclarations(syn::ReadFileText(file));
        declarations.insert(declarations.end(), std::make_move_iterator(found.begin()),
                            std::make_move_iterator(found.end()));
    }
    if (declarations.empty()) {
        std::cerr << "jass-wordlists: no native, function, constant or type found; "
                     "nothing written\n";
        return 1;
    }
    wordlists::SortAndDeduplicate(declarations);

    std::string items;
    std::string inserts;
    for (const wordlists::Declaration& d : declarations) {
        items += wordlists::ItemLine(d) + '\n';
        inserts += d.insert + '\n';
    }

    const std::string itemPath = joinPath(options.outputDir, "unitsItemList.txt");
    const std::string insertPath = joinPath(options.outputDir, "unitsInsertList.txt");
    // Both files are complete on disk before either replaces the old one.
    syn::TSafeFileWrite itemFile(itemPath, items.size(),
                                 [&](syn::FileWriter& writer) { writer.write(items); });
    syn::TSafeFileWrite insertFile(insertPath, inserts.size(),
                                   [&](syn::FileWriter& writer) { writer.write(inserts); });
    insertFile.Commit();
    itemFile.Commit();

    std::cout << "jass-wordlists: " << declarations.size() << " entries written to " << itemPath
              << " and " << insertPath << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = parseArguments(argc, argv);
        if (options.help) {
            std::cout << kUsage;
            return 0;
        }
        return run(options);
    } catch (const std::invalid_argument& e) {
        std::cerr << "jass-wordlists: " << e.what() << '\n' << kUsage;
    } catch (const std::exception& e) {
        std::cerr << "jass-wordlists: " << e.what() << '\n';
    }
    return 1;
}
