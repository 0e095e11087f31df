// Loading a word list: the whole file at once, cut into lines.
#include "WordList.h"

#include "CompletionStrings.h"
#include "LineCutter.h"
#include "SynEditError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace syn {

namespace {

// Closes the descriptor on every way out.
class FileHandle
{
public:
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

std::string readWholeFile(const std::string& fileName)
{
    // Read-only: the list file is never written, and a reader does not stop others reading it.
    const FileHandle file(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info
    {
    };
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || S_ISDIR(info.st_mode))
        throw ESynError(FormatMessage(completion::kCannotOpenFile, fileName));

    std::string bytes;
    if (S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw ESynError(std::string(completion::kStreamReadError));
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

} // namespace

void WordList::LoadFromFile(const std::string& fileName)
{
    SetText(readWholeFile(fileName));
}

void WordList::SetText(std::string_view bytes)
{
    // A NUL ends the text: nothing after it is an entry.
    if (const auto nul = bytes.find('\0'); nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    m_lines = CutLines(bytes);
}

} // namespace syn
