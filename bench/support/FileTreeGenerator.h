// A folder tree of generated scripts for the Find in Files benchmarks, written to a temporary
// folder and removed with it.
#pragma once

#include <cstddef>
#include <string>

class GeneratedTree
{
public:
    // `files` scripts (*.j and *.ai by turns) of about totalBytes / files bytes each, in 100
    // folders two levels deep. Every 40th file in the order of a walk calls kRareName three times.
    GeneratedTree(int files, std::size_t totalBytes);
    ~GeneratedTree();
    GeneratedTree(const GeneratedTree&) = delete;
    GeneratedTree& operator=(const GeneratedTree&) = delete;

    static constexpr const char* kRareName = "SummonAncientGuardian";

    const std::string& Root() const { return m_root; }
    std::size_t Bytes() const { return m_bytes; }
    int Files() const { return m_files; }

private:
    std::string m_root;
    std::size_t m_bytes = 0;
    int m_files = 0;
};

// Runs `grep -rF` (with -i when ignoreCase) for `text` over `folder` in the C locale, reading
// its whole output as a user's pipe would; returns the number of lines it printed.
long GrepLines(const std::string& text, const std::string& folder, bool ignoreCase);
