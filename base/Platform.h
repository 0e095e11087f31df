// The operating system as the file layer and the tools see it: the core's only calls into the
// system, made once for POSIX (PlatformPosix.cpp) and once for Windows (PlatformWindows.cpp);
// CMake builds the one that fits. Names come in as UTF-8 and are converted here where the system
// wants another form. The steps of reading and saving are in FileIO.cpp, the same everywhere.
#pragma once

#include "FileIO.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace syn::platform {

inline constexpr NativeFile kNoFile = -1;

bool CloseFile(NativeFile file) noexcept;

// An open file, closed when it goes.
class File
{
public:
    File() = default;
    explicit File(NativeFile file) : m_file(file) {}
    ~File()
    {
        if (m_file != kNoFile)
            CloseFile(m_file);
    }
    File(File&& other) noexcept : m_file(std::exchange(other.m_file, kNoFile)) {}
    File& operator=(File&& other) noexcept
    {
        if (this != &other) {
            if (m_file != kNoFile)
                CloseFile(m_file);
            m_file = std::exchange(other.m_file, kNoFile);
        }
        return *this;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool valid() const { return m_file != kNoFile; }
    NativeFile get() const { return m_file; }
    // Closes now and tells whether the close succeeded: a delayed write error shows here.
    bool close() { return CloseFile(std::exchange(m_file, kNoFile)); }

private:
    NativeFile m_file = kNoFile;
};

// What makes a file the one the user had: where it lives and who may do what with it.
struct FileIdentity
{
    std::uint64_t volume = 0;
    std::uint64_t index = 0; // inode or file index
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t mode = 0;
};

// --- Reading and writing an open file

// Why a file did not open for reading.
enum class OpenFailure
{
    None,
    NotRegular, // a folder, a device, a pipe, a socket: nothing with an end to read to
    Unreadable, // missing, no right to read it, a link to nothing, a name the system cannot take
};

// A regular file opened for reading, with its size; an invalid File for a missing file, one the
// user may not read, or anything but a regular file (a folder, a device, a pipe, a socket), and
// `failure` says which. A pipe is never waited on.
File OpenForReading(const std::string& name, std::uint64_t& size, OpenFailure& failure);
inline File OpenForReading(const std::string& name, std::uint64_t& size)
{
    OpenFailure failure = OpenFailure::None;
    return OpenForReading(name, size, failure);
}
// Reads at most `size` bytes at the file's position: the count read, 0 at the end, -1 on error.
std::int64_t ReadSome(NativeFile file, char* data, std::size_t size);
// Writes every byte at the file's position; false on an error.
bool WriteAll(NativeFile file, const char* data, std::size_t size);
// Writes every byte at `offset`, for putting old bytes back while an error is on its way out.
bool WriteAllAt(NativeFile file, const char* data, std::size_t size, std::uint64_t offset) noexcept;
bool SeekToStart(NativeFile file);
bool Truncate(NativeFile file, std::uint64_t size) noexcept;
// Reserves disk space for `size` bytes, so that a full disk fails before a byte changes.
bool Reserve(NativeFile file, std::uint64_t size);
// Hands what was written to the disk.
bool Sync(NativeFile file) noexcept;

// --- Saving

// The path a save of `name` reaches: symbolic links are followed, also to a file that does not
// exist yet, so that saving replaces the file a link names and not the link.
std::string FollowLinks(const std::string& name);

enum class TargetKind
{
    Missing, // nothing there yet (or no folder for it: making the new file then fails)
    Regular, // a regular file the user may write
    Refused, // anything else: a folder, a device, a pipe, a read-only file, no right to look
};

struct Target
{
    TargetKind kind = TargetKind::Missing;
    // The file has other names, or other traits that a new file renamed over it would lose.
    bool keepInPlace = false;
    FileIdentity identity;
};

Target LookAt(const std::string& path);

enum class CreateResult
{
    Created,
    NameTaken,
    Denied, // the folder takes no new file
    Failed,
};

// Creates a new file that did not exist, for writing. A file that replaces an existing one is
// created private (`replacing`) until it takes that file's traits.
CreateResult CreateNew(const std::string& name, bool replacing, File& file);
// Gives the new file the traits of the one it replaces; false where that cannot be done, so that
// the old file is written in place instead.
bool TakeIdentity(NativeFile file, const FileIdentity& old);
// Makes the new file complete on disk: what writing took away from its traits is given back, and
// its bytes are flushed.
bool FinishNew(NativeFile file, const FileIdentity* old);
// Puts the new file in the old one's place, or in place of nothing, durably; on failure the old
// file is as it was.
bool ReplaceWith(const std::string& newFile, const std::string& target, bool targetExists);
void Remove(const std::string& name) noexcept;

// The file checked by LookAt, opened for reading and writing in place, with its size; an invalid
// File when it is no longer that file.
File OpenForUpdate(const std::string& path, const FileIdentity& checked, std::uint64_t& size);

// --- Names and folders

// Where a path's last part starts: after its last folder separator.
std::size_t NameStart(std::string_view path);
// The separator put between a folder and a name.
char Separator();
bool CreateFolders(const std::string& folder);

// What `path` names, links followed.
TFileKind KindOf(const std::string& path);
// Appends the names in a folder (not "." or "..") in the system's order, each with what it names,
// links followed, and sets `id` to the identity of the folder listed (links followed to it), so
// that a walk that follows links enters each folder once. False when the folder cannot be read.
bool ListFolder(const std::string& path, std::vector<TFolderEntry>& entries, TFolderId& id);

// --- Command-line tools

// The program's name and arguments in UTF-8; on Windows also sets a console window to show UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Mixed into temporary names, so that two programs saving beside each other pick different ones.
std::uint64_t ProcessId();

} // namespace syn::platform
