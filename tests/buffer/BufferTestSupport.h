// Scratch folders, file bytes and child processes for the line list's tests.
#pragma once

#include "SynEditTextBuffer.h"

#include <functional>
#include <string>
#include <vector>

namespace buffertest {

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // The names in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::string m_path;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

std::vector<std::string> LinesOf(const syn::TSynEditStringList& list);

// Runs `body` in a forked child and returns what it returned; with `unprivileged`, the child
// first drops to the user and group 65534 with no supplementary groups (when run as root). A child
// that dies or cannot drop its rights yields a text starting with "child failed".
std::string RunInChild(const std::function<std::string()>& body, bool unprivileged);

// Runs `body` in a child whose files may grow to `limit` bytes at most (SIGXFSZ ignored).
std::string RunWithFileSizeLimit(const std::function<std::string()>& body, long limit);

// The message of the ESynError `call` throws, or "no error".
std::string ErrorOf(const std::function<void()>& call);

} // namespace buffertest
