// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

class TempDir
{
public:
    TempDir()
    {
        // The process id keeps parallel test processes apart, and the counter keeps apart several
        // folders within one process.
        static std::atomic<int> counter{0};
        m_path =
            std::filesystem::temp_directory_path() /
            ("completion-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir()
    {
        // The overload with an error code does not throw on a file system error; an exception
        // leaving a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the same folder a second time, perhaps while the other object still uses
    // it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string file(std::string_view name) const { return (m_path / name).string(); }

    std::string write(std::string_view name, std::string_view bytes) const
    {
        const std::string full = file(name);
        std::ofstream(full, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return full;
    }

    // A file that cannot be opened reads as empty, so check existence separately where that
    // matters. Opening at the end lets tellg give the size.
    static std::string read(const std::string& fullName)
    {
        std::ifstream in(fullName, std::ios::binary | std::ios::ate);
        if (!in)
            return {};
        std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }

private:
    std::filesystem::path m_path;
};
