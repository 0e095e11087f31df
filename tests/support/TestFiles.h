// Scratch folders and whole-file bytes for the tests that work on real files. Names are UTF-8, as
// the file layer takes them, on every system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testfiles {

// A UTF-8 name as the system's path type (wide on Windows), and back.
std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

// A fresh folder under the system's temporary directory, removed with everything in it (its
// owner's rights are given back first, so a test that took them away cannot leave it behind).
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // The names in the folder, sorted: a save that failed must leave no temporary file here.
    std::vector<std::string> entries() const;

private:
    std::string m_path;
};

// The whole file; throws std::runtime_error when it cannot be read.
std::string ReadBytes(const std::string& path);
// Replaces the file with exactly these bytes; throws std::runtime_error on failure.
void WriteBytes(const std::string& path, std::string_view bytes);

} // namespace testfiles
