// Scratch folders and whole-file bytes for the tests that work on real files. Names are UTF-8, as
// the file layer takes them, on every system.
#pragma once

#include <cstdint>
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

// A pipe nobody writes to, by a name the file layer can be handed: a FIFO in a scratch folder, or
// on Windows a named pipe of this process, listening, which opening connects to at once.
class Pipe
{
public:
    Pipe();
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    const std::string& name() const { return m_name; }
    bool made() const { return m_made; }

private:
    TempDir m_dir;
    std::string m_name;
    std::intptr_t m_server = -1;
    bool m_made = false;
};

// A device that reads as empty and swallows what is written.
#ifdef _WIN32
inline constexpr const char* kDevice = "NUL";
#else
inline constexpr const char* kDevice = "/dev/null";
#endif

// While it lives, file permissions bind the calling thread and the threads it starts, also under
// root: the capabilities that let root read and enter anything leave the thread's effective set,
// and come back at the end (on Linux; elsewhere it does nothing). A test checks that a file it
// locked really cannot be opened before relying on it.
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
