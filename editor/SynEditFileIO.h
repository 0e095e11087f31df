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

private:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;
    void writeLarge(std::string_view bytes);

    int m_fd;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
};

// Writes what `produce` hands to the writer into a new file beside the target (following
// symlinks to the file they name), flushes it to disk and renames it over the target, keeping
// the target's permissions. On failure the temporary file is removed and the target is left as
// it was. Throws ESynError "Cannot create file %s" or "Stream write error".
void WriteFileSafely(const std::string& fileName, const std::function<void(FileWriter&)>& produce);

} // namespace syn::detail
