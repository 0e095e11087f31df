// Writing a file so that readers see either the old or the whole new content: the bytes go to a
// temporary file beside the target, which is renamed over it once they are on disk.
#pragma once

#include <string>
#include <string_view>

namespace wordlists {

class AtomicFile
{
public:
    // Writes `bytes` to a temporary file in the target's folder. Throws syn::ESynError
    // "Cannot create file %s" or "Stream write error"; nothing is left behind then.
    AtomicFile(std::string target, std::string_view bytes);
    // Removes the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Renames the temporary file over the target. Throws "Cannot create file %s" on failure.
    void Commit();

private:
    std::string m_target;
    std::string m_temp;
    bool m_committed = false;
};

} // namespace wordlists
