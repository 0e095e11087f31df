// A whole file viewed in place: the bytes as on disk, and the same refusals as a whole-file read.
#include "FileIO.h"
#include "SynEditError.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Fixture giving each test a folder named after the process id, so test processes running at the
// same time do not share files. Tests in one process reuse the name, which works because TearDown
// removes the folder and its files after each.
class FileView : public testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("file-view-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const fs::path path = m_dir / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out. Binary mode keeps line ends as given on Windows.
        std::ofstream(path, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    fs::path m_dir;
};

TEST_F(FileView, GivesTheBytesAsOnDiskAndKeepsThemWhenMoved)
{
    std::string bytes(70000, 'x');
    bytes[0] = '\0';
    bytes[69999] = '\xFF';
    // Five bytes replace five, so the length stays 70000 and index 69999 is still the last byte.
    bytes.replace(4096, 5, "a\r\r\nb");
    syn::TFileView moved;
    {
        syn::TFileView view = syn::ViewWholeFile(Write("a.j", bytes));
        EXPECT_EQ(view.Bytes(), bytes);
        moved = std::move(view);
        EXPECT_TRUE(view.Bytes().empty());
    }
    // The source view is already destroyed here, so the bytes must belong to the view they were
    // moved to.
    EXPECT_EQ(moved.Bytes(), bytes);
    EXPECT_TRUE(syn::ViewWholeFile(Write("empty.j", "")).Bytes().empty());
}

TEST_F(FileView, RefusesWhatAWholeFileReadRefuses)
{
    for (const std::string& name : {(m_dir / "missing.j").string(), m_dir.string()}) {
        SCOPED_TRACE(name);
        try {
            syn::ViewWholeFile(name);
            FAIL() << "no error";
        } catch (const syn::ESynError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file " + name);
        }
    }
}

} // namespace
