// The file layer's own table, run against the implementation of each system the program is built
// for (the Windows one under wine): whole-file reads, saves, failed saves, refused files and
// saves in place, with names in Chinese and Russian among them.
#include "FileIO.h"
#include "SynEditError.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using testfiles::PathOf;
using testfiles::ReadBytes;
using testfiles::TempDir;
using testfiles::WriteBytes;

// Exercises whole-file reads, saves, refusals and folder creation on real files in temporary
// folders. The saving tests set up an old file, run the call, then compare both the bytes and the
// folder listing, so a leftover working file fails a test just as wrong content does. Refusals are
// checked by their exact message through ErrorOf, while SaveGivingUp breaks off a save from inside
// its producer to show what a failure halfway leaves behind.
const std::string kOld = "function old takes nothing returns nothing\r\nendfunction\r\n";
// Names in no single ANSI code page: a Windows program that passes them through one cannot open
// the file.
const std::string kFolderName = "地图 Карты";
const std::string kScriptName = "脚本-скрипт.j";

// Turns a refusal into text that can be compared, with "no error" standing for success. Only
// ESynError is caught; an exception of another type passes on to the test.
std::string ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const syn::ESynError& e) {
        return e.what();
    }
    return "no error";
}

// Since 7 is odd, each full block of 256 holds every byte value once. Adding i / 256 shifts each
// block by one against the block before: byte 0 is 0, byte 256 is 1. Neighbouring blocks that were
// swapped or written twice therefore show up.
std::string EveryByte(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return bytes;
}

// Adds whole lines until the size is reached, so the result can be longer than asked: Script(1)
// gives one line of 21 bytes. The running number makes the lines differ.
std::string Script(std::size_t size)
{
    std::string text;
    for (int i = 0; text.size() < size; ++i)
        text += "call DoSomething(" + std::to_string(i) + ")\r\n";
    return text;
}

// Saves `bytes` through the two steps, the producer giving up after writing `giveUpAfter` bytes
// (never when npos).
void SaveGivingUp(const std::string& path, const std::string& bytes, std::size_t giveUpAfter)
{
    // The size announced is that of the full text even when the producer is going to stop early.
    syn::WriteFileSafely(path, bytes.size(), [&](syn::FileWriter& writer) {
        if (giveUpAfter == std::string::npos) {
            writer.write(bytes);
            return;
        }
        writer.write(std::string_view(bytes).substr(0, giveUpAfter));
        // Flushing before the throw pushes the partial text out of the writer, so the failure
        // comes after bytes have really been written and not while they still wait in memory.
        writer.flush();
        throw std::runtime_error("gave up");
    });
}

TEST(FileIORead, ReturnsEveryByte)
{
    const TempDir dir;
    ASSERT_TRUE(fs::create_directory(PathOf(dir.file(kFolderName))));
    // The explicit length 5 keeps the string from ending at its leading NUL. The CR LF and the
    // 0x1A in it are bytes that a Windows text-mode read would alter or take for the end of the
    // file. The odd 17 bytes keep the large file from ending on a round block size.
    const struct
    {
        std::string name;
        std::string bytes;
    } cases[] = {
        {"empty.j", ""},
        {"every-byte.j", EveryByte(256 * 3)},
        {"nul-first.j", std::string("\0\r\n\x1a\xff", 5)},
        // Megabytes: more than one read of the system's.
        {"large.j", EveryByte((std::size_t{3} << 20) + 17)},
        {kFolderName + "/" + kScriptName, kOld},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        WriteBytes(path, c.bytes);
        const syn::FileBytes read = syn::ReadWholeFile(path);
        // Built from pointer and size, so no terminating NUL is assumed. Comparing inside
        // EXPECT_TRUE keeps megabytes of bytes out of a failure message.
        EXPECT_TRUE(std::string(read.data.get(), read.size) == c.bytes);
        EXPECT_TRUE(syn::ReadFileText(path) == c.bytes);
    }
}

TEST(FileIOSave, WritesTheBytesAndLeavesNoOtherFile)
{
    // The old file is a little over 20000 bytes, so the rows cover growth as well as shrinking,
    // where a save that failed to cut the file would leave an old tail behind.
    const struct
    {
        const char* what;
        bool oldFile;
        std::string bytes;
    } cases[] = {
        {"new file", false, kOld},
        {"longer than the old file", true, Script(100000)},
        {"shorter than the old file", true, "x"},
        {"empty", true, ""},
        {"every byte, larger than the write buffer", true, EveryByte((std::size_t{5} << 20) + 3)},
    };
    for (const std::string& folder : {std::string("scripts"), kFolderName}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(folder + ": " + c.what);
            const TempDir dir;
            ASSERT_TRUE(fs::create_directory(PathOf(dir.file(folder))));
            const std::string path = dir.file(folder + "/" + kScriptName);
            if (c.oldFile)
                WriteBytes(path, Script(20000));
            EXPECT_EQ(ErrorOf([&] { syn::WriteFileSafely(path, c.bytes); }), "no error");
            EXPECT_TRUE(ReadBytes(path) == c.bytes);
            // Two listings are needed: this one catches a stray file beside the folder, the next
            // one a stray file beside the script.
            EXPECT_EQ(dir.entries(), std::vector<std::string>{folder});
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(PathOf(dir.file(folder))))
                names.push_back(testfiles::Utf8Of(entry.path().filename()));
            EXPECT_EQ(names, std::vector<std::string>{kScriptName});
        }
    }
}

TEST(FileIOSave, OldFileStaysUntilCommitAndAfterAnUncommittedWrite)
{
    const TempDir dir;
    const std::string path = dir.file(kScriptName);
    WriteBytes(path, kOld);
    {
        // Constructing the object already puts a second file in the folder but leaves the old one
        // untouched. The enclosing braces end its life without a Commit, and that must remove the
        // second file again.
        syn::TSafeFileWrite write(path, 3, [](syn::FileWriter& writer) { writer.write("new"); });
        EXPECT_EQ(ReadBytes(path), kOld);
        EXPECT_EQ(dir.entries().size(), 2u); // the new file, made ready beside it
    }
    EXPECT_EQ(ReadBytes(path), kOld);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{kScriptName});

    syn::TSafeFileWrite write(path, 3, [](syn::FileWriter& writer) { writer.write("new"); });
    write.Commit();
    // A repeated Commit must neither throw nor disturb the file now in place.
    write.Commit();
    EXPECT_EQ(ReadBytes(path), "new");
    // The object is still alive here, so Commit itself must have used up the second file, without
    // help from the destructor.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{kScriptName});
}

TEST(FileIOSaveFailure, AProducerThatGivesUpLeavesTheOldFileAlone)
{
    const std::string text = EveryByte(std::size_t{3} << 20);
    // Zero fails before any text is written; the other value fails with one of the three megabytes
    // already flushed.
    for (const std::size_t giveUpAfter : {std::size_t{0}, std::size_t{1} << 20}) {
        SCOPED_TRACE(giveUpAfter);
        const TempDir dir;
        const std::string path = dir.file(kScriptName);
        WriteBytes(path, kOld);
        std::string error;
        // The producer's exception has to reach the caller with its message unchanged, so it is
        // caught here directly, as ErrorOf handles only ESynError.
        try {
            SaveGivingUp(path, text, giveUpAfter);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, "gave up");
        EXPECT_EQ(ReadBytes(path), kOld);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{kScriptName});

        // Nothing is left where there was no file either.
        const std::string fresh = dir.file("fresh.j");
        EXPECT_THROW(SaveGivingUp(fresh, text, giveUpAfter), std::runtime_error);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{kScriptName});
    }
}

// Only a regular file is read or replaced: a folder, a device or a pipe is refused with the
// system's message, and nothing changes.
TEST(FileIORefused, FoldersDevicesPipesAndBadNames)
{
    const TempDir dir;
    const std::string file = dir.file("file.j");
    WriteBytes(file, kOld);
    const testfiles::Pipe pipe;
    ASSERT_TRUE(pipe.made());
    // The names cover a folder with and without a trailing slash, a missing parent, a file used as
    // a parent, a device and a pipe. The message must repeat each name exactly as it was given.
    for (const std::string& name : {dir.path(), dir.path() + "/", dir.file("no folder/x.j"),
                                    file + "/x.j", std::string(testfiles::kDevice), pipe.name()}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf([&] { syn::ReadWholeFile(name); }), "Cannot open file " + name);
        EXPECT_EQ(ErrorOf([&] { syn::WriteFileSafely(name, "text"); }),
                  "Cannot create file " + name);
    }
    // A missing file stands apart from the loop because only reading it is refused; saving to such
    // a name creates the file.
    EXPECT_EQ(ErrorOf([&] { syn::ReadWholeFile(dir.file(kScriptName)); }),
              "Cannot open file " + dir.file(kScriptName));
    EXPECT_EQ(ReadBytes(file), kOld);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"file.j"});
}

// A read-only file is refused, for an administrator too, rather than silently replaced.
TEST(FileIORefused, ReadOnlyFile)
{
    const TempDir dir;
    const std::string path = dir.file(kScriptName);
    WriteBytes(path, kOld);
    fs::permissions(PathOf(path),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // On POSIX systems the superuser passes permission checks, and a rename over a file needs
    // rights on its folder, not on the file. The refusal therefore has to come from looking at the
    // file's own write permission.
    EXPECT_EQ(ErrorOf([&] { syn::WriteFileSafely(path, "text"); }), "Cannot create file " + path);
    EXPECT_EQ(syn::ReadFileText(path), kOld);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{kScriptName});
    // Windows ordinarily will not delete a read-only file, so the permission is restored before
    // `dir` goes out of scope.
    fs::permissions(PathOf(path), fs::perms::owner_write, fs::perm_options::add);
}

#ifdef _WIN32
// A file that another program holds open, letting others read but not write, is refused rather
// than replaced behind that program's back; it may still be read.
TEST(FileIORefused, FileAnotherProgramHoldsShut)
{
    const TempDir dir;
    const std::string path = dir.file(kScriptName);
    WriteBytes(path, kOld);
    // Sharing only FILE_SHARE_READ makes Windows turn down any other open for writing or deleting
    // while this handle lives, so it must stay open through the checks below.
    const HANDLE held = ::CreateFileW(PathOf(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ErrorOf([&] { syn::WriteFileSafely(path, "text"); }), "Cannot create file " + path);
    EXPECT_EQ(syn::ReadFileText(path), kOld);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{kScriptName});
    ::CloseHandle(held);
    // The same save succeeds once the handle is closed, which shows that the handle alone caused
    // the refusal.
    EXPECT_EQ(ErrorOf([&] { syn::WriteFileSafely(path, "text"); }), "no error");
    EXPECT_EQ(ReadBytes(path), "text");
}
#endif

// A file with a second name is written in place, so that both names show the new text; a
// failure while writing puts the old bytes and length back.
TEST(FileIOInPlace, SecondNameSeesTheNewTextAndAFailurePutsTheOldBack)
{
    const std::string old = Script(std::size_t{3} << 20);
    // The old text is slightly over 3 MiB, so one new text is longer and the other shorter. Giving
    // up at half leaves 2 MiB or 10 bytes written over it, and both the bytes and the old length
    // must come back.
    for (const std::size_t newSize : {std::size_t{4} << 20, std::size_t{20}}) {
        SCOPED_TRACE(newSize);
        const TempDir dir;
        ASSERT_TRUE(fs::create_directory(PathOf(dir.file(kFolderName))));
        const std::string path = dir.file(kFolderName + "/" + kScriptName);
        const std::string other = dir.file(kFolderName + "/other.j");
        WriteBytes(path, old);
        // Both names now lead to the same file. Putting a new file at `path` would split them and
        // leave `other` with the old text, which is why each check below reads both.
        fs::create_hard_link(PathOf(path), PathOf(other));
        const std::string text = EveryByte(newSize);

        std::string error = "no error";
        try {
            SaveGivingUp(path, text, text.size() / 2);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, "gave up");
        EXPECT_TRUE(ReadBytes(path) == old);
        EXPECT_TRUE(ReadBytes(other) == old);

        EXPECT_EQ(ErrorOf([&] { syn::WriteFileSafely(path, text); }), "no error");
        EXPECT_TRUE(ReadBytes(path) == text);
        EXPECT_TRUE(ReadBytes(other) == text);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(PathOf(dir.file(kFolderName))))
            names.push_back(testfiles::Utf8Of(entry.path().filename()));
        // A directory iterator promises no order. Sorting by bytes puts the ASCII name before the
        // Chinese one, as the expected list has it.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"other.j", kScriptName}));
    }
}

TEST(FileIOFolders, CreatesFoldersAndRefusesAFile)
{
    const TempDir dir;
    // Neither the outer folder nor the two below it exist yet, so a single call has to make all
    // three levels.
    const std::string nested = dir.file(kFolderName + "/列表/списки");
    syn::CreateFolders(nested);
    syn::CreateFolders(nested); // already there
    EXPECT_TRUE(fs::is_directory(PathOf(nested)));
    syn::WriteFileSafely(syn::PathInFolder(nested, "unitsItemList.txt"), "x");
    EXPECT_EQ(ReadBytes(nested + "/unitsItemList.txt"), "x");

    const std::string file = dir.file("file.j");
    WriteBytes(file, kOld);
    // Creation must fail when a file already has the folder's name and when a file stands where a
    // parent folder is needed.
    for (const std::string& bad : {file, file + "/sub", std::string()}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ErrorOf([&] { syn::CreateFolders(bad); }), "Cannot create folder " + bad);
    }
}

TEST(FileIONames, FolderAndFileNameParts)
{
#ifdef _WIN32
    const char* const kJoined = "lists\\x.txt";
    // On Windows either slash or a drive's colon ends the folder part, so "C:b.j" gives "b.j"; a
    // path that ends in a separator has an empty file name.
    const struct
    {
        const char* path;
        const char* name;
    } names[] = {{"a/b.j", "b.j"}, {"C:\\maps\\b.j", "b.j"}, {"C:b.j", "b.j"},
                 {"b.j", "b.j"},   {"C:\\maps\\", ""},       {"\\\\server\\share\\b.j", "b.j"}};
#else
    const char* const kJoined = "lists/x.txt";
    // Here a backslash is an ordinary character, so "a\\b.j" is a file name as a whole.
    const struct
    {
        const char* path;
        const char* name;
    } names[] = {
        {"a/b.j", "b.j"}, {"/b.j", "b.j"}, {"b.j", "b.j"}, {"a/", ""}, {"a\\b.j", "a\\b.j"}};
#endif
    for (const auto& n : names)
        EXPECT_EQ(syn::FileNameOf(n.path), n.name) << n.path;
    EXPECT_EQ(syn::PathInFolder("lists", "x.txt"), kJoined);
    // A folder that already ends in a slash gets no second separator, and on Windows its forward
    // slash stays as it is.
    EXPECT_EQ(syn::PathInFolder("lists/", "x.txt"), "lists/x.txt");
}

} // namespace
