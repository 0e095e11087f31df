// Scratch folders and whole-file bytes for the tests that work on real files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testfiles {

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

// While it lives, file permissions bind the calling thread and the threads it starts, also under
// root: the capabilities that let root read and enter anything leave the thread's effective set,
// and come back at the end. A test checks that a file it locked really cannot be opened before
// relying on it.
class PermissionsBind
{
public:
    PermissionsBind();
    ~PermissionsBind();
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

private:
    unsigned m_dropped = 0; // the capabilities taken away, to give back
};

// The whole file; throws std::runtime_error when it cannot be read.
std::string ReadBytes(const std::string& path);
// Replaces the file with exactly these bytes; throws std::runtime_error on failure.
void WriteBytes(const std::string& path, std::string_view bytes);

} // namespace testfiles
