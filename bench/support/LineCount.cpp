/*
 * Counts lines by searching for a single break byte, over text in memory or over a file read whole
 * into a fresh buffer first.
 */
#include "LineCount.h"

#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

std::size_t CountLinesWithMemchr(std::string_view bytes)
{
    std::size_t count = 0;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // A CR LF pair counts once, as LF wins wherever one is present. A last line without a break
    // isn't counted.
    const char breakByte = bytes.find('\n') == std::string_view::npos ? '\r' : '\n';
    while (const void* hit = std::memchr(p, breakByte, static_cast<std::size_t>(end - p))) {
        ++count;
        p = static_cast<const char*>(hit) + 1;
    }
    return count;
}

std::size_t ReadAndCountLines(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const auto size = static_cast<std::size_t>(::lseek(fd, 0, SEEK_END));
    ::lseek(fd, 0, SEEK_SET);
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    std::size_t got = 0;
    // A read may return fewer bytes than asked, so it repeats until full, ended or failed.
    while (got < size) {
        const ssize_t n = ::read(fd, buffer.get() + got, size - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return CountLinesWithMemchr({buffer.get(), got});
}
