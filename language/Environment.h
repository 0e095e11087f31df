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
    std::uint32_t chunkFirstLine(const detail::ChunkResult* chunk) const
    {
        for (const Placed& p : m_chunks)
            if (p.chunk.get() == chunk)
                return p.firstLine;
        return 0;
    }

    // Tables of the checker.
    std::vector<std::string> m_files;
    struct Placed
    {
        std::shared_ptr<const detail::ChunkResult> chunk;
        std::uint32_t firstLine = 0; // 0-based, in its own file
    };
    std::vector<Placed> m_chunks;
    std::vector<detail::GlobalEntry> m_globals;
    detail::NameTable m_names; // the names of all files so far
};

} // namespace jass
