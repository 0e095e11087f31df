// The one file layer: every read and write of a file in the program (documents, word lists,
// API scripts, the lists jass-wordlists writes, recovery copies) comes here. Reading takes whole
// regular files; writing never destroys the old file on failure.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace syn {

// The system's messages for file failures.
inline constexpr std::string_view kCannotOpenFile = "Cannot open file %s";
inline constexpr std::string_view kStreamReadError = "Stream read error";
inline constexpr std::string_view kCannotCreateFile = "Cannot create file %s";
inline constexpr std::string_view kStreamWriteError = "Stream write error";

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

// A whole file's bytes for reading only, mapped into memory where the system can (no copy, and
// the pages come in at once), read into memory where it cannot. The bytes stay valid while the
// object lives; a mapped file that another program shortens meanwhile cannot be read past its
// new end, so this is for tools that read a file once and are done, not for documents.
class TFileView
{
public:
    TFileView() = default;
    ~TFileView();
    TFileView(TFileView&& other) noexcept;
    TFileView& operator=(TFileView&& other) noexcept;
    TFileView(const TFileView&) = delete;
    TFileView& operator=(const TFileView&) = delete;

    std::string_view Bytes() const { return {m_data, m_size}; }

private:
    friend TFileView ViewWholeFile(const std::string& fileName);
    const char* m_data = "";
    std::size_t m_size = 0;
    void* m_mapping = nullptr; // what to unmap, when mapped
    FileBytes m_read;          // the bytes, when read
};

// Throws as ReadWholeFile does.
TFileView ViewWholeFile(const std::string& fileName);

// Gathers bytes into large writes. Throws ESynError "Stream write error" when a write fails.
class FileWriter
{
public:
    explicit FileWriter(int fd);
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

    int m_fd;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
    std::size_t m_written = 0;
};

// A new content for a file, made ready beside it and put in its place by Commit: until then the
// old file is untouched, so that several files can be made ready before any is replaced.
//
// Where the new file can take the old one's owner, group and mode and the old file has no other
// name, the bytes go into a new file beside it (following symlinks to the file they name),
// flushed to disk, and Commit renames it over the old one. Otherwise (a folder that takes no new
// file, a file of another owner or group, hard links) Commit writes into the file itself, after
// reserving `size` bytes and with the old bytes kept to put back. Anything but a regular file is
// refused. Throws ESynError "Cannot create file %s" or "Stream write error", or what `produce`
// throws; a failure leaves the old file as it was and no temporary file behind.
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
    std::string m_tempName; // empty when the file is written in place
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

} // namespace syn
