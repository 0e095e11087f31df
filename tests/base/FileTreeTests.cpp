// Reading files one after another for a search over a tree, and listing folders, against the
// implementation of each system the program is built for (the Windows one under wine): the size
// limit at its edge, what is not a regular file, a file that is gone, the kept buffer, what each
// name in a folder is, and the folder identity that keeps a walk from entering a folder twice.
#include "FileIO.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>
#include <utility>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace syn {
namespace {

namespace fs = std::filesystem;
using testfiles::PathOf;

// A name in no single ANSI code page: a Windows program that passes it through one cannot list or
// open the file.
const std::string kScriptName = "脚本-скрипт.j";

std::vector<std::pair<std::string, TFileKind>> Listed(const std::vector<TFolderEntry>& entries)
{
    std::vector<std::pair<std::string, TFileKind>> seen;
    for (const TFolderEntry& e : entries)
        seen.emplace_back(e.Name, e.Kind);
    return seen;
}

// Makes `link` a symbolic link to `target`; false where the system makes none.
bool MakeLink(const std::string& target, const std::string& link, bool folder)
{
#ifdef _WIN32
    // The C++ library of this toolchain makes no links on Windows; the system does, without a
    // privilege in developer mode.
    const DWORD flags =
        SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE | (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
    if (!::CreateSymbolicLinkW(PathOf(link).c_str(), PathOf(target).c_str(), flags))
        return false;
    // Wine says it made the link and makes nothing.
    const DWORD attributes = ::GetFileAttributesW(PathOf(link).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
    std::error_code error;
    if (folder)
        fs::create_directory_symlink(target, link, error);
    else
        fs::create_symlink(target, link, error);
    return !error;
#endif
}

TEST(FileReader, ReadsRegularFilesUpToTheLimitAndSaysWhyOthersAreNotRead)
{
    const testfiles::TempDir dir;
    testfiles::WriteBytes(dir.file("ten.j"), "0123456789");
    testfiles::WriteBytes(dir.file("two.j"), "ab");
    testfiles::WriteBytes(dir.file("empty.j"), "");
    testfiles::WriteBytes(dir.file(kScriptName), "call A()\r\n");
    const testfiles::Pipe pipe;
    ASSERT_TRUE(pipe.made());

    TFileReader reader;
    struct Case
    {
        std::string name;
        std::size_t limit;
        TReadOutcome outcome;
        const char* bytes;
    };
    const Case cases[] = {
        {dir.file("ten.j"), 10, TReadOutcome::Read, "0123456789"},
        {dir.file("ten.j"), 9, TReadOutcome::TooLarge, ""},
        {dir.file("two.j"), 10, TReadOutcome::Read, "ab"}, // a shorter file after a longer one
        {dir.file("empty.j"), 10, TReadOutcome::Read, ""},
        {dir.file(kScriptName), 100, TReadOutcome::Read, "call A()\r\n"},
        {pipe.name(), 10, TReadOutcome::NotRegular, ""}, // not waited on
        {testfiles::kDevice, 10, TReadOutcome::NotRegular, ""},
        {dir.file("."), 10, TReadOutcome::NotRegular, ""},
        {dir.file("missing.j"), 10, TReadOutcome::Unreadable, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reader.Read(c.name, c.limit), c.outcome);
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
    ASSERT_EQ(reader.Read(dir.file("small.j"), big.size()), TReadOutcome::Read);
    ASSERT_EQ(reader.Read(dir.file("big.j"), big.size()), TReadOutcome::Read);
    EXPECT_EQ(reader.Bytes(), big);
}

TEST(FileIO, FoldersListSortedWithWhatEachNameIs)
{
    const testfiles::TempDir dir;
    testfiles::WriteBytes(dir.file("b.j"), "x");
    testfiles::WriteBytes(dir.file(kScriptName), "x");
    ASSERT_TRUE(fs::create_directory(PathOf(dir.file("a"))));
    std::vector<std::pair<std::string, TFileKind>> expected = {
        {"a", TFileKind::Folder},
        {"b.j", TFileKind::Regular},
    };
#ifndef _WIN32
    // Windows keeps no pipe or device in a folder.
    ASSERT_EQ(::mkfifo(dir.file("c").c_str(), 0600), 0);
    expected.emplace_back("c", TFileKind::Other);
#endif
    expected.emplace_back(kScriptName, TFileKind::Regular);

    std::vector<TFolderEntry> entries;
    TFolderId id;
    ASSERT_TRUE(ReadFolder(dir.path(), entries, id));
    EXPECT_EQ(Listed(entries), expected);

    // The same folder by another spelling is the same folder; another folder is not.
    TFolderId direct;
    ASSERT_TRUE(ReadFolder(dir.file("a"), entries, direct));
    EXPECT_TRUE(entries.empty());
    TFolderId respelled;
    ASSERT_TRUE(ReadFolder(dir.file("./a/"), entries, respelled));
    EXPECT_EQ(direct, respelled);
    EXPECT_NE(direct, id);

    entries.push_back({"stale", TFileKind::Regular});
    EXPECT_FALSE(ReadFolder(dir.file("b.j"), entries, id));
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(ReadFolder(dir.file("missing"), entries, id));
    EXPECT_TRUE(IsFolder(dir.file("a")));
    EXPECT_FALSE(IsFolder(dir.file("b.j")));
    EXPECT_FALSE(IsFolder(dir.file("missing")));
}

TEST(FileIO, LinksInAFolderAreFollowed)
{
    const testfiles::TempDir dir;
    testfiles::WriteBytes(dir.file("b.j"), "x");
    ASSERT_TRUE(fs::create_directory(PathOf(dir.file("a"))));
    const bool made = MakeLink("b.j", dir.file("d"), false) && MakeLink("a", dir.file("e"), true) &&
                      MakeLink("f", dir.file("f"), false); // a loop of one link
#ifdef _WIN32
    if (!made)
        GTEST_SKIP() << "no symbolic link can be made here (Windows without developer mode or the "
                        "privilege, or wine, which makes none), so links in a folder are not "
                        "tested";
#endif
    ASSERT_TRUE(made);

    std::vector<TFolderEntry> entries;
    TFolderId id;
    ASSERT_TRUE(ReadFolder(dir.path(), entries, id));
    EXPECT_EQ(Listed(entries), (std::vector<std::pair<std::string, TFileKind>>{
                                   {"a", TFileKind::Folder},
                                   {"b.j", TFileKind::Regular},
                                   {"d", TFileKind::Regular},
                                   {"e", TFileKind::Folder},
                                   {"f", TFileKind::Broken},
                               }));

    TFolderId viaLink;
    ASSERT_TRUE(ReadFolder(dir.file("e"), entries, viaLink));
    TFolderId direct;
    ASSERT_TRUE(ReadFolder(dir.file("a"), entries, direct));
    EXPECT_EQ(viaLink, direct);
    EXPECT_TRUE(IsFolder(dir.file("e")));
    EXPECT_FALSE(IsFolder(dir.file("d")));
    EXPECT_FALSE(IsFolder(dir.file("f")));
}

} // namespace
} // namespace syn
