// What the fuzz targets share: a check that stops the run loudly, a clipboard in memory, a
// scratch folder for file round trips, and the editor's invariants.
#pragma once

#include "FakeClipboard.h"
#include "SynEdit.h"
#include "SynEditPlatform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

// A property that failed ends the run with a crash that libFuzzer records and a replay reports.
#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzzsupport::Fail(#condition, what, __FILE__, __LINE__);                               \
    } while (false)

namespace fuzzsupport {

[[noreturn]] inline void Fail(const char* condition, std::string_view what, const char* file,
                              int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n  %.*s\n", file, line, condition,
                 static_cast<int>(what.size()), what.data());
    std::abort();
}

using testfakes::FakeClipboard;

// A folder for the run's files, made once under $JASS_FUZZ_TMP, else in shared memory where
// there is some (so that the fsync of every save costs nothing) or in the system's temporary
// folder; removed when the run ends.
inline const std::string& ScratchDir()
{
    struct Folder
    {
        std::string path;
        Folder()
        {
            const char* env = std::getenv("JASS_FUZZ_TMP");
            struct stat st
            {
            };
            const std::string base = env && *env ? std::string(env)
                                     : ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode)
                                         ? std::string("/dev/shm")
                                         : std::filesystem::temp_directory_path().string();
            path = base + "/jass-fuzz-XXXXXX";
            if (::mkdtemp(path.data()) == nullptr)
                Fail("mkdtemp", path, __FILE__, __LINE__);
        }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

inline void WriteFile(const std::string& path, std::string_view bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr, path);
    FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(), path);
    FUZZ_CHECK(std::fclose(f) == 0, path);
}

inline std::string ReadFile(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    FUZZ_CHECK(f != nullptr, path);
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// No line holds a break, Text() is the lines with their breaks, and the caret and both ends of
// the selection lie on lines of the text.
inline void CheckEditor(const syn::TSynEdit& editor)
{
    const auto& lines = editor.Lines();
    const int count = lines.Count();
    const std::string_view lineBreak =
        lines.LineBreakStyle() == syn::TLineBreakStyle::CRLF ? "\r\n" : "\n";
    std::string joined;
    for (int i = 0; i < count; ++i) {
        const std::string_view line = lines.Get(i);
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos, "a line holds a break");
        joined += line;
        joined += lineBreak;
    }
    FUZZ_CHECK(joined == lines.Text(), "Text() differs from the lines");
    const int last = count > 0 ? count : 1;
    for (const syn::TBufferCoord p : {editor.CaretXY(), editor.SelAnchor(), editor.SelMovingEnd()})
        FUZZ_CHECK(p.Line >= 1 && p.Line <= last && p.Char >= 1, "a position left the text");
    const syn::TBufferCoord c = editor.CaretXY();
    const int len = count > 0 ? static_cast<int>(lines.Get(c.Line - 1).size()) : 0;
    FUZZ_CHECK(c.Char <= (len + 1 > editor.MaxLeftChar() ? len + 1 : editor.MaxLeftChar()),
               "the caret is beyond the last column");
    FUZZ_CHECK(editor.TopLine() >= 1 && editor.TopLine() <= last, "the top line left the text");
}

} // namespace fuzzsupport
