// Reading a whole file, and writing a file so that a failure never destroys the old one.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace syn::detail {

struct FileBytes
{
    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};

// The whole file, read before anything else happens. Throws ESynError "Cannot open file %s"
// (missing, no right, anything but a regular file: a folder, a pipe, a device, a socket) or
// "Stream read error".
FileBytes ReadWholeFile(const std::string& fileName);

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

// Writes the `size` bytes that `produce` hands to the writer over the file `fileName` names
// (following symlinks to the file they name), so that a failure leaves the old file as it was.
// Where the new file can take the old one's owner, group and mode and the old file has no other
// name, they go into a new file beside it, flushed to disk and renamed over it; otherwise (a
// folder that takes no new file, a file of another owner or group, hard links) into the file
// itself, after reserving `size` bytes and with the old bytes kept to put back. Anything but a
// regular file is refused. Throws ESynError "Cannot create file %s" or "Stream write error", or
// what `produce` throws.
void WriteFileSafely(const std::string& fileName, std::size_t size,
                     const std::function<void(FileWriter&)>& produce);

} // namespace syn::detail
