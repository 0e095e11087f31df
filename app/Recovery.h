// Recovery copies of unsaved text: one file per document in a private folder, written with the
// file layer's safe write, found again at start when the editor that wrote it is gone.
#pragma once

#include "SynEditTextBuffer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A copy as read back from its file.
struct TRecoveryCopy
{
    std::string Path;     // the copy itself
    std::string FileName; // the document's file; empty for an untitled text
    long Pid = 0;         // the editor that wrote it last
    std::string Text;     // the bytes a save of the text would have written
    std::filesystem::file_time_type Written{};
};

class TRecoveryStore
{
public:
    explicit TRecoveryStore(std::string folder) : m_folder(std::move(folder)) {}
    const std::string& Folder() const { return m_folder; }

    // Where a document's copy goes: a hash of its full name and its base name, so that two
    // files of one name in different folders keep apart and the user can tell them by name;
    // "untitled-N" with the first free N for an untitled text.
    std::string PathFor(const std::string& fileName) const;
    // Writes the copy: a short header (this process, the document's name), then the text as a
    // save would write it. The folder is made 0700 and the file 0600. Throws ESynError.
    void Write(const std::string& path, const std::string& fileName,
               const syn::TSynEditStringList& lines) const;
    static void Remove(const std::string& path) noexcept;
    // Copies whose editor no longer runs, the newest first. Files that are not copies are left
    // alone; a copy of a running editor (another window, or this one) is not offered.
    std::vector<TRecoveryCopy> Orphans() const;
    // A copy, or nothing when the file is not one or cannot be read.
    static std::optional<TRecoveryCopy> Read(const std::string& path);

private:
    std::string m_folder;
};

} // namespace app
