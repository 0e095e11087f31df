// The one file layer: every read and write of a file in the program (documents, word lists,
// API scripts, the lists jass-wordlists writes, recovery copies) comes here. Reading takes whole
// regular files; writing never destroys the old file on failure. File names are UTF-8 on every
// system (on Linux, any bytes); the system's own calls are made in Platform*.cpp only.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace syn {

// The system's messages for file failures.
inline constexpr std::string_view kCannotOpenFile = "Cannot open file %s";
inline constexpr std::string_view kStreamReadError = "Stream read error";
inline constexpr std::string_view kCannotCreateFile = "Cannot create file %s";
inline constexpr std::string_view kStreamWriteError = "Stream write error";
inline constexpr std::string_view kCannotCreateFolder = "Cannot create folder %s";

// A file open in the system: a descriptor, or a handle.
using NativeFile = std::intptr_t;

struct FileBytes
{
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};

// The whole file, read before anything else happens. Throws ESynError "Cannot open file %s"
// (missing, no right, anything but a regular file: a folder, a pipe, a device, a socket) or
// "Stream read error".
FileBytes ReadWholeFile(const std::string& fileName);
// The same, as a string.
std::string ReadFileText(const std::string& fileName);

// --- Reading a tree of files, for a search over a folder ---

// What a name in a folder is, links followed to what they name.
enum class TFileKind : std::uint8_t
{
    Regular,
    Folder,
    Other,  // a pipe, a device, a socket: nothing with an end to read to
    Broken, // cannot be looked at: a link to nothing, a loop of links, no right to look
};

struct TFolderEntry
{
    std::string Name;
    TFileKind Kind = TFileKind::Broken;
};

// A folder's identity, so that a walk that follows links enters each folder once.
struct TFolderId
{
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    friend auto operator<=>(const TFolderId&, const TFolderId&) = default;
};

// Whether `path` names a folder (links followed).
bool IsFolder(const std::string& path);

// Replaces `entries` with the names in the folder (no "." or ".."), sorted byte by byte, and
// sets `id` to the folder's identity. False, with `entries` empty, when the folder cannot be
// read.
bool ReadFolder(const std::string& path, std::vector<TFolderEntry>& entries, TFolderId& id);

enum class TReadOutcome : std::uint8_t
{
    Read,
    NotRegular, // a folder, a pipe, a device, a socket
    TooLarge,   // more bytes than the limit
    Unreadable, // missing, no right to read it, a read error
};

// Reads whole files one after another into one buffer that is kept between reads, so that a
// search over thousands of files does not allocate and fault in new pages for each. Never
// throws for what a file is or holds; only running out of memory throws.
class TFileReader
{
public:
    // A regular file of at most maxSize bytes; a pipe or a device is never waited on.
    TReadOutcome Read(const std::string& fileName, std::size_t maxSize);
    // The bytes of the last file read: valid until the next Read.
    std::string_view Bytes() const { return {m_data.get(), m_size}; }

private:
    void reserve(std::size_t capacity);

    std::unique_ptr<char[]> m_data;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
};

// Gathers bytes into large writes. Throws ESynError "Stream write error" when a write fails.
class FileWriter
{
public:
    explicit FileWriter(NativeFile file);
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Most pieces are short lines: they are copied inline, and only a full buffer is written.
    void write(std::string_view bytes)
    {
        if (bytes.size() <= kBufferSize - m_used) {
            if (!bytes.empty())
                std::memcpy(m_buffer.get() + m_used, bytes.data(), bytes.size());
            m_used += bytes.size();
            return;
        }
        writeLarge(bytes);
    }
    void flush();
    // The bytes handed to the file so far, by the writes that flush makes.
    std::size_t written() const { return m_written; }

private:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;
    void writeLarge(std::string_view bytes);

    NativeFile m_file;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
    std::size_t m_written = 0;
};

// A new content for a file, made ready beside it and put in its place by Commit: until then the
// old file is untouched, so that several files can be made ready before any is replaced.
//
// Where the new file can take the old one's owner, group and mode and the old file has no other
// name, the bytes go into a new file beside it (following symlinks to the file they name),
// flushed to disk, and Commit renames it over the old one (on Windows, ReplaceFileW keeps the old
// file's attributes, rights and creation time). Otherwise (a folder that takes no new file, a file
// of another owner or group, hard links) Commit writes into the file itself, after reserving
// `size` bytes and with the old bytes kept to put back. Anything but a regular file is refused,
// and so is a file nobody may write. Throws ESynError "Cannot create file %s" or "Stream write
// error", or what `produce` throws; a failure leaves the old file as it was and no temporary file
// behind.
class TSafeFileWrite
{
public:
    TSafeFileWrite(const std::string& fileName, std::size_t size,
                   std::function<void(FileWriter&)> produce);
    // Removes the new file if it was never committed.
    ~TSafeFileWrite();
    TSafeFileWrite(const TSafeFileWrite&) = delete;
    TSafeFileWrite& operator=(const TSafeFileWrite&) = delete;

    void Commit();

private:
    std::string m_fileName;
    std::string m_target;
    std::string m_tempName;   // empty when the file is written in place
    bool m_replacing = false; // the new file takes an old one's place
    std::size_t m_size = 0;
    std::function<void(FileWriter&)> m_produce;
    struct Identity;
    std::unique_ptr<Identity> m_old; // the file written in place, as it was checked
    bool m_committed = false;
};

// Makes the new content ready and commits it at once.
void WriteFileSafely(const std::string& fileName, std::size_t size,
                     const std::function<void(FileWriter&)>& produce);
void WriteFileSafely(const std::string& fileName, std::string_view bytes);

// Creates the folder and the folders above it where missing. Throws ESynError "Cannot create
// folder %s" when that fails or the name is not a folder.
void CreateFolders(const std::string& folder);

// The name of a file in a folder, joined with the system's separator.
std::string PathInFolder(const std::string& folder, std::string_view name);

// The last part of a path: the file's name without its folders.
std::string_view FileNameOf(std::string_view path);

} // namespace syn
