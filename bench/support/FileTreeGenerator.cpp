#include "FileTreeGenerator.h"

#include "JassGenerator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace fs = std::filesystem;

GeneratedTree::GeneratedTree(int files, std::size_t totalBytes) : m_files(files)
{
    m_root = (fs::temp_directory_path() / ("bench-tree-" + std::to_string(::getpid()))).string();
    const std::size_t each = totalBytes / static_cast<std::size_t>(files);
    // Twenty libraries of five parts: numbered so that name order is the order written, and the
    // files with the rare name are spread evenly over the walk.
    const int perFolder = (files + 99) / 100;
    char name[64];
    for (int i = 0; i < files; ++i) {
        std::snprintf(name, sizeof name, "lib%02d/part%d/script%03d%s", i / (5 * perFolder),
                      i / perFolder % 5, i % perFolder, i % 2 == 0 ? ".j" : ".ai");
        const fs::path file = fs::path(m_root) / name;
        fs::create_directories(file.parent_path());
        std::string script = GenerateJassScript(each, static_cast<std::uint32_t>(1000 + i));
        if (i % 40 == 20) {
            // A few calls spread through the file, as a library function is used.
            for (std::size_t at : {script.size() / 5, script.size() / 2, script.size() - 10}) {
                const std::size_t line = script.find("\r\n", at);
                if (line != std::string::npos)
                    script.insert(line + 2,
                                  std::string("    call ") + kRareName + "(\"wave\", 3)\r\n");
            }
        }
        std::ofstream out(file, std::ios::binary);
        out << script;
        if (!out)
            throw std::runtime_error("cannot write " + file.string());
        m_bytes += script.size();
    }
}

GeneratedTree::~GeneratedTree()
{
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
}

long GrepLines(const std::string& text, const std::string& folder, bool ignoreCase)
{
    // The names are the benchmark's own: nothing in them needs quoting beyond the quotes.
    const std::string command = std::string("LC_ALL=C grep -rF") + (ignoreCase ? "i" : "") +
                                " -- '" + text + "' '" + folder + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run grep");
    char buffer[1 << 16];
    long lines = 0;
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        for (std::size_t i = 0; i < n; ++i)
            lines += buffer[i] == '\n';
    ::pclose(pipe);
    return lines;
}
