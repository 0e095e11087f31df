/*
 * Gives tests real things to open: scratch folders, a pipe without a writer, whole files as bytes,
 * and on Linux a scope in which permissions hold for root too. TempDir, Pipe and PermissionsBind
 * take their resource in the constructor and give it back in the destructor, so a test holds them
 * for as long as it needs the effect. A scratch folder that cannot be made throws, while a pipe
 * that cannot be made is only recorded, for the test to ask about.
 */
#include "TestFiles.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#endif
#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace testfiles {

namespace fs = std::filesystem;

fs::path PathOf(const std::string& utf8)
{
#ifdef _WIN32
    // Windows would read a plain narrow string in the process's code page; the char8_t string
    // marks the bytes as UTF-8.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return fs::path(utf8);
#endif
}

std::string Utf8Of(const fs::path& path)
{
#ifdef _WIN32
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
#else
    return path.string();
#endif
}

TempDir::TempDir()
{
    static std::mt19937_64 random{std::random_device{}()};
    const fs::path parent = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = parent / ("jass-test-" + std::to_string(random() % 1000000000));
        // For a name already taken, create_directory returns false, and the loop tries another
        // random one.
        std::error_code error;
        // Only a folder this call made is ours: the folder is private to its owner, as mkdtemp's.
        if (fs::create_directory(candidate, error)) {
            fs::permissions(candidate, fs::perms::owner_all, error);
            m_path = Utf8Of(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot make a scratch folder");
}

TempDir::~TempDir()
{
    // An exception leaving a destructor would end the test program, so errors while cleaning up
    // are dropped.
    std::error_code ignored;
    const fs::path path = PathOf(m_path);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}

std::vector<std::string> TempDir::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(PathOf(m_path)))
        names.push_back(Utf8Of(entry.path().filename()));
    // A directory iterator promises no order; sorting gives tests a fixed list to compare.
    std::sort(names.begin(), names.end());
    return names;
}

#ifdef _WIN32

Pipe::Pipe()
{
    // The process id keeps test programs running side by side apart, and the count keeps the pipes
    // of one process apart.
    static int count = 0;
    m_name = "\\\\.\\pipe\\jass-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
             std::to_string(++count);
    const HANDLE server = ::CreateNamedPipeA(m_name.c_str(), PIPE_ACCESS_DUPLEX,
                                             PIPE_TYPE_BYTE | PIPE_WAIT, 4, 4096, 4096, 0, nullptr);
    m_made = server != INVALID_HANDLE_VALUE;
    if (m_made)
        m_server = reinterpret_cast<std::intptr_t>(server);
}

Pipe::~Pipe()
{
    if (m_made)
        ::CloseHandle(reinterpret_cast<HANDLE>(m_server));
}

#else

// m_dir is declared before m_name, so the folder exists when the name is built from it. Removing
// that folder also removes the FIFO, which is why the destructor has nothing to add.
Pipe::Pipe() : m_name(m_dir.file("pipe"))
{
    m_made = ::mkfifo(m_name.c_str(), 0600) == 0;
}

Pipe::~Pipe() = default;

#endif

#ifdef __linux__

namespace {

// The capabilities that override read, write and search rights on files and folders.
constexpr unsigned kOverrideRights = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Version 3 of this interface spreads the capabilities over two 32-bit structures, so the array
// must have two elements. The 0 in the header means the calling thread.
bool capabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool setCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

} // namespace

PermissionsBind::PermissionsBind()
{
    __user_cap_data_struct data[2]{};
    if (!capabilities(data))
        return;
    // Only rights that were in effect are remembered, so the destructor cannot raise one the
    // thread did not have. The permitted set is left alone, which is what allows raising them
    // again.
    const unsigned held = data[0].effective & kOverrideRights;
    data[0].effective &= ~kOverrideRights;
    if (held != 0 && setCapabilities(data))
        m_dropped = held;
}

PermissionsBind::~PermissionsBind()
{
    __user_cap_data_struct data[2]{};
    if (m_dropped == 0 || !capabilities(data))
        return;
    // The current set is read afresh and the dropped bits are added to it, so other changes made
    // in between survive.
    data[0].effective |= m_dropped;
    setCapabilities(data);
}

#else

// Elsewhere no such rights are held by default: an administrator of Windows passes a folder's
// rights only with a privilege a program must turn on.
PermissionsBind::PermissionsBind() = default;
PermissionsBind::~PermissionsBind() = default;

#endif

std::string ReadBytes(const std::string& path)
{
    // Opening at the end makes tellg give the size; the read then starts again from 0.
    std::ifstream in(PathOf(path), std::ios::binary | std::ios::ate);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

void WriteBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace testfiles
