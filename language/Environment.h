// The declarations of scripts checked before the open file (the API scripts): immutable and
// shared between threads.
#pragma once

#include "Chunk.h"

#include <memory>
#include <string>
#include <vector>

namespace jass {

class Analysis;

class Environment
{
public:
    static std::shared_ptr<const Environment> Empty();
    // The environment with `analysis`'s declarations added after `base`'s, as the next file.
    static std::shared_ptr<const Environment> Extend(const std::shared_ptr<const Environment>& base,
                                                     const Analysis& analysis);

    bool hasScripts() const { return !m_files.empty(); }
    const std::vector<std::string>& files() const { return m_files; }
    std::size_t symbolCount() const { return m_globals.size(); }

    // Tables of the checker.
    std::vector<std::string> m_files;
    std::vector<std::shared_ptr<const detail::ChunkResult>> m_chunks;
    std::vector<detail::GlobalEntry> m_globals;
    detail::NameMap m_names;
};

} // namespace jass
