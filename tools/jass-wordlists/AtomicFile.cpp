// Temporary file plus rename, with the permissions a new file would get.
#include "AtomicFile.h"

#include "SynEditError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace wordlists {

namespace {

// The constructor does all the writing, Commit swaps the finished file in with a single rename,
// and the destructor unlinks a temporary file that never got that far. m_temp and m_committed
// carry the state between them.
constexpr std::string_view kCannotCreateFile = "Cannot create file %s";
constexpr std::string_view kStreamWriteError = "Stream write error";

[[noreturn]] void cannotCreate(const std::string& name)
{
    throw syn::ESynError(syn::FormatMessage(kCannotCreateFile, name));
}

// The mode for the finished file: the target's own when it exists, else what the umask allows.
mode_t finalMode(const std::string& target)
{
    struct stat info
    {
    };
    if (::stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    // umask() reports the old mask only by setting a new one, so it is put back at once. A mask of
    // 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than asked; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

} // namespace

AtomicFile::AtomicFile(std::string target, std::string_view bytes) : m_target(std::move(target))
{
    const auto slash = m_target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : m_target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? m_target : m_target.substr(slash + 1);
    // The same folder means the same file system, which rename needs. "lists/a.txt" gives
    // "lists/.a.txt.XXXXXX".
    std::string pattern = folder + "." + base + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');

    const int fd = ::mkstemp(buffer.data());
    if (fd < 0)
        cannotCreate(m_target);
    m_temp.assign(buffer.data());

    // mkstemp creates the file with access for its owner only, hence the explicit mode.
    const bool written =
        ::fchmod(fd, finalMode(m_target)) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // A constructor that throws gets no destructor call, so the cleanup happens here.
    if (!written || !closed) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        throw syn::ESynError(std::string(kStreamWriteError));
    }
}

AtomicFile::~AtomicFile()
{
    if (!m_committed && !m_temp.empty())
        ::unlink(m_temp.c_str());
}

void AtomicFile::Commit()
{
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        cannotCreate(m_target);
    m_committed = true;
}

} // namespace wordlists
