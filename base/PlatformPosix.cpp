// POSIX file calls for the file layer: descriptors, stat, rename, the folder fsync that makes a
// rename durable, and folder listings. Names are bytes here, passed on as they are.
#include "Platform.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace syn::platform {

namespace {

constexpr int kMaxSymlinkDepth = 40;

int fd(NativeFile file)
{
    return static_cast<int>(file);
}

std::string directoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

FileIdentity identityOf(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint32_t>(st.st_uid), static_cast<std::uint32_t>(st.st_gid),
            static_cast<std::uint32_t>(st.st_mode & 07777)};
}

TFileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return TFileKind::Regular;
    if (S_ISDIR(mode))
        return TFileKind::Folder;
    return TFileKind::Other;
}

} // namespace

bool CloseFile(NativeFile file) noexcept
{
    return ::close(fd(file)) == 0;
}

File OpenForReading(const std::string& name, std::uint64_t& size, OpenFailure& failure)
{
    // O_NONBLOCK: a pipe opens at once instead of waiting for a writer, and is then refused.
    File file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        // A socket cannot be opened at all.
        failure = errno == ENXIO ? OpenFailure::NotRegular : OpenFailure::Unreadable;
        return file;
    }
    struct stat st
    {
    };
    if (::fstat(fd(file.get()), &st) != 0) {
        failure = OpenFailure::Unreadable;
        return File();
    }
    if (!S_ISREG(st.st_mode)) {
        failure = OpenFailure::NotRegular;
        return File();
    }
    failure = OpenFailure::None;
    size = static_cast<std::uint64_t>(st.st_size);
    return file;
}

std::int64_t ReadSome(NativeFile file, char* data, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd(file), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

bool WriteAll(NativeFile file, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd(file), data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool WriteAllAt(NativeFile file, const char* data, std::size_t size, std::uint64_t offset) noexcept
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd(file), data, size, static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool SeekToStart(NativeFile file)
{
    return ::lseek(fd(file), 0, SEEK_SET) == 0;
}

bool Truncate(NativeFile file, std::uint64_t size) noexcept
{
    return ::ftruncate(fd(file), static_cast<off_t>(size)) == 0;
}

bool Reserve(NativeFile file, std::uint64_t size)
{
    int error = 0;
    do {
        error = ::posix_fallocate(fd(file), 0, static_cast<off_t>(size));
    } while (error == EINTR);
    return error == 0;
}

bool Sync(NativeFile file) noexcept
{
    return ::fsync(fd(file)) == 0;
}

std::string FollowLinks(const std::string& name)
{
    std::string current = name;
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

Target LookAt(const std::string& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        return {errno == ENOENT ? TargetKind::Missing : TargetKind::Refused, false, {}};
    // A file nobody may write is read-only, for root too.
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)
        return {TargetKind::Refused, false, {}};
    return {TargetKind::Regular, st.st_nlink > 1, identityOf(st)};
}

CreateResult CreateNew(const std::string& name, bool replacing, File& file)
{
    file = File(
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666));
    if (file.valid())
        return CreateResult::Created;
    if (errno == EEXIST)
        return CreateResult::NameTaken;
    return errno == EACCES || errno == EPERM ? CreateResult::Denied : CreateResult::Failed;
}

// A user may not give a file away to another owner, nor to a group the user is not in: then
// the new file cannot take the old one's place.
bool TakeIdentity(NativeFile file, const FileIdentity& old)
{
    struct stat now
    {
    };
    if (::fstat(fd(file), &now) != 0)
        return false;
    if ((now.st_uid != old.owner || now.st_gid != old.group) &&
        ::fchown(fd(file), old.owner, old.group) != 0)
        return false;
    if (::fchmod(fd(file), old.mode) != 0 || ::fstat(fd(file), &now) != 0)
        return false;
    return now.st_uid == old.owner && now.st_gid == old.group && (now.st_mode & 07777) == old.mode;
}

bool FinishNew(NativeFile file, const FileIdentity* old)
{
    // Once more, since writing takes the set-user-ID and set-group-ID bits away.
    if (old && ::fchmod(fd(file), old->mode) != 0)
        return false;
    return ::fsync(fd(file)) == 0;
}

bool ReplaceWith(const std::string& newFile, const std::string& target, bool /*targetExists*/)
{
    if (::rename(newFile.c_str(), target.c_str()) != 0)
        return false;
    // Make the rename itself durable; the new file is complete whether or not this succeeds.
    const int dirFd = ::open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void Remove(const std::string& name) noexcept
{
    ::unlink(name.c_str());
}

File OpenForUpdate(const std::string& path, const FileIdentity& checked, std::uint64_t& size)
{
    File file(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        return file;
    struct stat st
    {
    };
    if (::fstat(fd(file.get()), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_dev) != checked.volume ||
        static_cast<std::uint64_t>(st.st_ino) != checked.index)
        return File();
    size = static_cast<std::uint64_t>(st.st_size);
    return file;
}

std::size_t NameStart(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

char Separator()
{
    return '/';
}

bool CreateFolders(const std::string& folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return !error && std::filesystem::is_directory(folder, error);
}

TFileKind KindOf(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 ? kindOf(st.st_mode) : TFileKind::Broken;
}

bool ListFolder(const std::string& path, std::vector<TFolderEntry>& entries, TFolderId& id)
{
    // The identity comes from the descriptor that is listed, so it is that folder's, even if the
    // name is given to another one meanwhile.
    const int folderFd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    struct stat st
    {
    };
    if (::fstat(folderFd, &st) != 0) {
        ::close(folderFd);
        return false;
    }
    id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    DIR* folder = ::fdopendir(folderFd); // owns the descriptor from here on
    if (folder == nullptr) {
        ::close(folderFd);
        return false;
    }
    bool ok = true;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) {
            ok = errno == 0;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        TFileKind kind = TFileKind::Broken;
        switch (entry->d_type) {
        case DT_REG:
            kind = TFileKind::Regular;
            break;
        case DT_DIR:
            kind = TFileKind::Folder;
            break;
        case DT_FIFO:
        case DT_CHR:
        case DT_BLK:
        case DT_SOCK:
            kind = TFileKind::Other;
            break;
        default: // a link, or a file system that does not say: ask, following links
            if (::fstatat(::dirfd(folder), entry->d_name, &st, 0) == 0)
                kind = kindOf(st.st_mode);
            break;
        }
        entries.push_back({std::string(name), kind});
    }
    ::closedir(folder);
    return ok;
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv, argv + argc);
}

std::uint64_t ProcessId()
{
    return static_cast<std::uint64_t>(::getpid());
}

} // namespace syn::platform
