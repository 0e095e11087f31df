// POSIX file access: whole-file reads, and saves that replace a file by renaming a new one over
// it or, where that would not keep the file the user had, write into it in place.
#include "FileIO.h"

#include "LargeBuffer.h"
#include "SynEditError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace syn {

namespace {

constexpr std::size_t kMinReadBuffer = std::size_t{1} << 16;
constexpr int kMaxSymlinkDepth = 40;
constexpr int kTempNameAttempts = 100;

[[noreturn]] void fail(std::string_view message, const std::string& fileName = {})
{
    throw ESynError(FormatMessage(message, fileName));
}

class FdGuard
{
public:
    explicit FdGuard(int fd) : m_fd(fd) {}
    ~FdGuard()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports whether the close succeeded (a delayed write error shows here).
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

void writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(kStreamWriteError);
        }
        if (written == 0)
            fail(kStreamWriteError);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// The non-throwing pwrite loop, for putting old bytes back while an error is on its way out.
bool pwriteAll(int fd, const char* data, std::size_t size, off_t offset) noexcept
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

// Reads from `fd` to the end of the file, which `size` says is that long. False on a read error.
bool readToEnd(int fd, std::size_t size, FileBytes& bytes)
{
    // One byte more than the size, so that the end shows as a read of zero bytes and a file
    // that grew while being read still comes whole.
    std::size_t capacity = size + 1;
    bytes = FileBytes{std::make_unique_for_overwrite<char[]>(capacity), 0};
    AdviseHugePages(bytes.data.get(), capacity);
    for (;;) {
        if (bytes.size == capacity) {
            const std::size_t grown = capacity < kMinReadBuffer ? kMinReadBuffer : capacity * 2;
            auto larger = std::make_unique_for_overwrite<char[]>(grown);
            std::memcpy(larger.get(), bytes.data.get(), bytes.size);
            bytes.data = std::move(larger);
            capacity = grown;
        }
        const ssize_t n = ::read(fd, bytes.data.get() + bytes.size, capacity - bytes.size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        bytes.size += static_cast<std::size_t>(n);
    }
}

std::string directoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The path a write to `path` would reach: symlinks are followed, also to a file that does not
// exist yet, so that saving replaces the file a link names and not the link.
std::string followSymlinks(const std::string& path)
{
    std::string current = path;
    for (int depth = 0; depth < kMaxSymlinkDepth; ++depth) {
        struct stat st
        {
        };
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096), '\0');
        for (;;) {
            const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
            if (n < 0)
                return current;
            if (static_cast<std::size_t>(n) < target.size()) {
                target.resize(static_cast<std::size_t>(n));
                break;
            }
            target.resize(target.size() * 2);
        }
        if (target.empty() || target.front() != '/')
            target = directoryOf(current) + "/" + target;
        current = std::move(target);
    }
    return current; // a loop of links: creating the temp file or renaming then fails
}

std::string tempNameFor(const std::string& target, int attempt)
{
    static unsigned counter = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto seed = static_cast<unsigned long>(now.tv_nsec) ^
                      (static_cast<unsigned long>(::getpid()) << 20) ^ (++counter * 7919u) ^
                      static_cast<unsigned long>(attempt);
    const auto slash = target.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%06lx.tmp", seed & 0xFFFFFFul);
    return dir + "." + base + suffix;
}

// Gives the new file the old one's owner, group and mode, and tells whether it took them all: a
// user may not give a file away to another owner, nor to a group the user is not in.
bool takeIdentity(int fd, const struct stat& old)
{
    struct stat now
    {
    };
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    if (::fchmod(fd, old.st_mode & 07777) != 0 || ::fstat(fd, &now) != 0)
        return false;
    return now.st_uid == old.st_uid && now.st_gid == old.st_gid &&
           (now.st_mode & 07777) == (old.st_mode & 07777);
}

// Puts the old bytes and length back after a failed write in place. Should this fail too, the
// error already on its way stands, and the editor still holds the text to save elsewhere.
void restoreOldBytes(int fd, const FileBytes& old) noexcept
{
    if (!pwriteAll(fd, old.data.get(), old.size, 0) ||
        ::ftruncate(fd, static_cast<off_t>(old.size)) != 0)
        return;
    ::fsync(fd);
}

// Writes the text into the file itself, for where a new file renamed over it would not be the
// file the user had. The space is reserved first, so that a full disk fails before a byte
// changes. The old bytes are kept in memory until the new ones are on disk and written back on
// failure: memory is enough, since the copy only has to outlive this call, and every failure
// the program can see (a write or flush error, a limit on file sizes) comes back here. A crash
// or power loss while writing leaves the new bytes with the end of the old ones after them; a
// copy on disk would need a folder we may write, which is often what is missing here.
void writeInPlace(const std::string& target, const std::string& fileName,
                  const struct stat& checked, std::size_t size,
                  const std::function<void(FileWriter&)>& produce)
{
    const int fd = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        fail(kCannotCreateFile, fileName);
    FdGuard guard(fd);
    struct stat st
    {
    };
    // Still the file checked before, not something put in its place since.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != checked.st_dev ||
        st.st_ino != checked.st_ino)
        fail(kCannotCreateFile, fileName);
    FileBytes old;
    if (!readToEnd(fd, static_cast<std::size_t>(st.st_size), old))
        fail(kStreamWriteError);

    if (size > 0) {
        int error = 0;
        do {
            error = ::posix_fallocate(fd, 0, static_cast<off_t>(size));
        } while (error == EINTR);
        if (error != 0) {
            // Where the system reserves by writing, the file may have grown past its old end.
            if (::ftruncate(fd, static_cast<off_t>(old.size)) != 0) {
                // The old bytes themselves are untouched.
            }
            fail(kStreamWriteError);
        }
    }
    try {
        if (::lseek(fd, 0, SEEK_SET) != 0)
            fail(kStreamWriteError);
        FileWriter writer(fd);
        produce(writer);
        writer.flush();
        // The new bytes lie over the start of the old ones: cut what is left of those, and what
        // was reserved beyond the text.
        if (::ftruncate(fd, static_cast<off_t>(writer.written())) != 0)
            fail(kStreamWriteError);
        if (::fsync(fd) != 0)
            fail(kStreamWriteError);
    } catch (...) {
        restoreOldBytes(fd, old);
        throw;
    }
    if (!guard.close())
        fail(kStreamWriteError);
}

} // namespace

FileBytes ReadWholeFile(const std::string& fileName)
{
    // O_NONBLOCK: a pipe opens at once instead of waiting for a writer, and is then refused.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        fail(kCannotOpenFile, fileName);
    FdGuard guard(fd);
    struct stat st
    {
    };
    // Only a regular file has an end: a pipe would block the window, /dev/zero fill the memory.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        fail(kCannotOpenFile, fileName);

    FileBytes bytes;
    if (!readToEnd(fd, static_cast<std::size_t>(st.st_size), bytes))
        fail(kStreamReadError);
    return bytes;
}

std::string ReadFileText(const std::string& fileName)
{
    const FileBytes bytes = ReadWholeFile(fileName);
    return std::string(bytes.data.get(), bytes.size);
}

TFileView::~TFileView()
{
    if (m_mapping != nullptr)
        ::munmap(m_mapping, m_size);
}

TFileView::TFileView(TFileView&& other) noexcept
    : m_data(other.m_data), m_size(other.m_size), m_mapping(other.m_mapping),
      m_read(std::move(other.m_read))
{
    other.m_data = "";
    other.m_size = 0;
    other.m_mapping = nullptr;
}

TFileView& TFileView::operator=(TFileView&& other) noexcept
{
    if (this != &other) {
        if (m_mapping != nullptr)
            ::munmap(m_mapping, m_size);
        m_data = other.m_data;
        m_size = other.m_size;
        m_mapping = other.m_mapping;
        m_read = std::move(other.m_read);
        other.m_data = "";
        other.m_size = 0;
        other.m_mapping = nullptr;
    }
    return *this;
}

TFileView ViewWholeFile(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        fail(kCannotOpenFile, fileName);
    FdGuard guard(fd);
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        fail(kCannotOpenFile, fileName);
    TFileView view;
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size == 0)
        return view;
#if defined(MAP_POPULATE)
    constexpr int kPopulate = MAP_POPULATE;
#else
    constexpr int kPopulate = 0;
#endif
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | kPopulate, fd, 0);
    if (mapping != MAP_FAILED) {
        view.m_mapping = mapping;
        view.m_data = static_cast<const char*>(mapping);
        view.m_size = size;
        return view;
    }
    if (!readToEnd(fd, size, view.m_read))
        fail(kStreamReadError);
    view.m_data = view.m_read.data.get();
    view.m_size = view.m_read.size;
    return view;
}

FileWriter::FileWriter(int fd)
    : m_fd(fd), m_buffer(std::make_unique_for_overwrite<char[]>(kBufferSize))
{
}

FileWriter::~FileWriter() = default;

void FileWriter::writeLarge(std::string_view bytes)
{
    flush();
    if (bytes.size() >= kBufferSize) {
        writeAll(m_fd, bytes.data(), bytes.size());
        m_written += bytes.size();
        return;
    }
    std::memcpy(m_buffer.get(), bytes.data(), bytes.size());
    m_used = bytes.size();
}

void FileWriter::flush()
{
    const std::size_t used = m_used;
    m_used = 0;
    writeAll(m_fd, m_buffer.get(), used);
    m_written += used;
}

struct TSafeFileWrite::Identity
{
    struct stat st;
};

TSafeFileWrite::TSafeFileWrite(const std::string& fileName, std::size_t size,
                               std::function<void(FileWriter&)> produce)
    : m_fileName(fileName), m_target(followSymlinks(fileName)), m_size(size),
      m_produce(std::move(produce))
{
    if (m_target.empty() || m_target.back() == '/')
        fail(kCannotCreateFile, fileName);

    struct stat st
    {
    };
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        fail(kCannotCreateFile, fileName);
    auto inPlace = [&] { m_old = std::make_unique<Identity>(Identity{st}); };
    if (exists) {
        // Only a regular file takes a text whole: a pipe would block the window until someone
        // reads it, a device would swallow the text or keep part of it.
        if (!S_ISREG(st.st_mode))
            fail(kCannotCreateFile, fileName);
        // A file nobody may write is read-only, for root too: refuse it as a read-only file is
        // refused elsewhere, rather than silently replacing it.
        if (::access(m_target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)
            fail(kCannotCreateFile, fileName);
        // A new file renamed over one of several names would leave the others the old text.
        if (st.st_nlink > 1) {
            inPlace();
            return;
        }
    }

    int fd = -1;
    int openError = 0;
    for (int attempt = 0; attempt < kTempNameAttempts && fd < 0; ++attempt) {
        m_tempName = tempNameFor(m_target, attempt);
        fd = ::open(m_tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    exists ? 0600 : 0666);
        openError = fd < 0 ? errno : 0;
        if (fd < 0 && openError != EEXIST)
            break;
    }
    if (fd < 0) {
        m_tempName.clear();
        // A folder that takes no new file may still hold a file the user may write.
        if (exists && (openError == EACCES || openError == EPERM)) {
            inPlace();
            return;
        }
        fail(kCannotCreateFile, fileName);
    }

    FdGuard guard(fd);
    if (exists && !takeIdentity(fd, st)) {
        // Renamed, the new file would belong to someone else than the old one.
        guard.close();
        ::unlink(m_tempName.c_str());
        m_tempName.clear();
        inPlace();
        return;
    }
    try {
        FileWriter writer(fd);
        m_produce(writer);
        writer.flush();
        // Once more, since writing takes the set-user-ID and set-group-ID bits away.
        if (exists && ::fchmod(fd, st.st_mode & 07777) != 0)
            fail(kStreamWriteError);
        if (::fsync(fd) != 0)
            fail(kStreamWriteError);
        if (!guard.close())
            fail(kStreamWriteError);
    } catch (...) {
        ::unlink(m_tempName.c_str());
        throw;
    }
}

TSafeFileWrite::~TSafeFileWrite()
{
    if (!m_committed && !m_tempName.empty())
        ::unlink(m_tempName.c_str());
}

void TSafeFileWrite::Commit()
{
    if (m_committed)
        return;
    if (m_old) {
        writeInPlace(m_target, m_fileName, m_old->st, m_size, m_produce);
        m_committed = true;
        return;
    }
    if (::rename(m_tempName.c_str(), m_target.c_str()) != 0)
        fail(kStreamWriteError);
    m_committed = true;

    // Make the rename itself durable; the new file is complete whether or not this succeeds.
    const int dirFd = ::open(directoryOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void WriteFileSafely(const std::string& fileName, std::size_t size,
                     const std::function<void(FileWriter&)>& produce)
{
    TSafeFileWrite write(fileName, size, produce);
    write.Commit();
}

void WriteFileSafely(const std::string& fileName, std::string_view bytes)
{
    WriteFileSafely(fileName, bytes.size(), [bytes](FileWriter& writer) { writer.write(bytes); });
}

} // namespace syn
