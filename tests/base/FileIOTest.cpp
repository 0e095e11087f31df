// Reading files one after another for a search over a tree: the size limit at its edge, what is
// not a regular file, a file that is gone, the kept buffer, and folder listings.
#include "FileIO.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace syn {
namespace {

// One reader is driven through a table of sizes and kinds of path and then across a growth in file
// size, while folder listing is checked on a folder made up of files, links and a pipe. The reader
// tests call Read and then compare Bytes, which must match the latest call and not the one before.
// The listing test also compares folder ids, which must depend on the folder reached and not on
// the path used.
TEST(FileReader, ReadsRegularFilesUpToTheLimitAndSaysWhyOthersAreNotRead)
{
    const testfiles::TempDir dir;
    testfiles::WriteBytes(dir.file("ten.j"), "0123456789");
    testfiles::WriteBytes(dir.file("two.j"), "ab");
    testfiles::WriteBytes(dir.file("empty.j"), "");
    // A plain open of a pipe for reading waits until some writer opens it, so a reader that failed
    // to check the kind first would hang here.
    ASSERT_EQ(::mkfifo(dir.file("pipe.j").c_str(), 0600), 0);

    TFileReader reader;
    struct Case
    {
        const char* name;
        std::size_t limit;
        TReadOutcome outcome;
        const char* bytes;
    };
    // The limit is inclusive: ten bytes pass at 10 and fail at 9. All rows share one reader, so
    // the empty result expected after a failure also proves that the previous row's bytes are
    // gone.
    const Case cases[] = {
        {"ten.j", 10, TReadOutcome::Read, "0123456789"},
        {"ten.j", 9, TReadOutcome::TooLarge, ""},
        {"two.j", 10, TReadOutcome::Read, "ab"}, // a shorter file after a longer one
        {"empty.j", 10, TReadOutcome::Read, ""},
        {"pipe.j", 10, TReadOutcome::NotRegular, ""},
        {".", 10, TReadOutcome::NotRegular, ""},
        {"missing.j", 10, TReadOutcome::Unreadable, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reader.Read(dir.file(c.name), c.limit), c.outcome);
        EXPECT_EQ(reader.Bytes(), c.bytes);
    }
}

TEST(FileReader, AFileLargerThanItsFirstBufferComesWhole)
{
    const testfiles::TempDir dir;
    std::string big;
    for (int i = 0; big.size() < 300000; ++i)
        big += "line " + std::to_string(i) + "\n";
    testfiles::WriteBytes(dir.file("small.j"), "x");
    testfiles::WriteBytes(dir.file("big.j"), big);
    TFileReader reader;
    // The one-byte file goes first, so the large one meets a reader already in use. Its limit is
    // exactly its own size.
    ASSERT_EQ(reader.Read(dir.file("small.j"), big.size()), TReadOutcome::Read);
    ASSERT_EQ(reader.Read(dir.file("big.j"), big.size()), TReadOutcome::Read);
    EXPECT_EQ(reader.Bytes(), big);
}

TEST(FileIO, FoldersListSortedWithWhatEachNameIsAndLinksFollowed)
{
    const testfiles::TempDir dir;
    testfiles::WriteBytes(dir.file("b.j"), "x");
    std::filesystem::create_directory(dir.file("a"));
    ASSERT_EQ(::mkfifo(dir.file("c").c_str(), 0600), 0);
    std::filesystem::create_symlink("b.j", dir.file("d"));
    std::filesystem::create_symlink("a", dir.file("e"));
    // This link names itself, so following it never ends at a file.
    std::filesystem::create_symlink("f", dir.file("f"));

    std::vector<TFolderEntry> entries;
    TFolderId id;
    ASSERT_TRUE(ReadFolder(dir.path(), entries, id));
    std::vector<std::pair<std::string, TFileKind>> seen;
    for (const TFolderEntry& e : entries)
        seen.emplace_back(e.Name, e.Kind);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, TFileKind>>{
                        {"a", TFileKind::Folder},
                        {"b.j", TFileKind::Regular},
                        {"c", TFileKind::Other},
                        {"d", TFileKind::Regular},
                        {"e", TFileKind::Folder},
                        {"f", TFileKind::Broken},
                    }));

    TFolderId viaLink;
    ASSERT_TRUE(ReadFolder(dir.file("e"), entries, viaLink));
    TFolderId direct;
    ASSERT_TRUE(ReadFolder(dir.file("a"), entries, direct));
    // Equal ids for the link and its target let a walk over a tree recognise a folder it has
    // already entered.
    EXPECT_EQ(viaLink, direct);
    EXPECT_NE(viaLink, id);
    EXPECT_FALSE(ReadFolder(dir.file("b.j"), entries, id));
    EXPECT_FALSE(ReadFolder(dir.file("missing"), entries, id));
    EXPECT_TRUE(IsFolder(dir.file("e")));
    EXPECT_FALSE(IsFolder(dir.file("d")));
}

} // namespace
} // namespace syn
