// Files that cannot be read or written: the message, the list afterwards and the bytes on disk.
#include "AllocationFailure.h"
#include "BufferTestSupport.h"
#include "SynEditTextBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include <cstring>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using buffertest::AllocationFailure;
using buffertest::ErrorOf;
using buffertest::LinesOf;
using buffertest::ReadBytes;
using buffertest::RunInChild;
using buffertest::RunWithFileSizeLimit;
using buffertest::TempDir;
using buffertest::WriteBytes;
using syn::TLineBreakStyle;
using syn::TSynChangeReason;
using syn::TSynEditStringList;

const std::string kOriginal = "function old takes nothing returns nothing\r\nendfunction\r\n";

// A list with text, an undo step and the LF style, to show that a failure leaves all of it.
void Prepare(TSynEditStringList& list)
{
    list.LoadFromBytes("keep\nthis\n");
    list.Replace({5, 1}, {5, 1}, "!", TSynChangeReason::crInsert, {});
}

std::string StateOf(const TSynEditStringList& list)
{
    std::string state;
    for (const std::string& line : LinesOf(list))
        state += line + "|";
    state += list.LineBreakStyle() == TLineBreakStyle::LF ? " LF" : " CRLF";
    state += list.CanUndo() ? " undo" : " no-undo";
    state += list.Modified() ? " modified" : " unmodified";
    return state;
}

const std::string kPrepared = "keep!|this| LF undo modified";

TEST(LoadFailure, MissingFileOrFolderIsCannotOpenAndLeavesTheList)
{
    TempDir dir;
    for (const std::string& path : {dir.file("missing.ai"), dir.path()}) {
        TSynEditStringList list;
        Prepare(list);
        EXPECT_EQ(ErrorOf([&] { list.LoadFromFile(path); }), "Cannot open file " + path);
        EXPECT_EQ(StateOf(list), kPrepared);
    }
}

TEST(LoadFailure, UnreadableFileIsCannotOpen)
{
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const std::string path = dir.file("secret.ai");
    WriteBytes(path, kOriginal);
    ASSERT_EQ(::chmod(path.c_str(), 0000), 0);

    const std::string result = RunInChild(
        [&] {
            TSynEditStringList list;
            Prepare(list);
            return ErrorOf([&] { list.LoadFromFile(path); }) + " / " + StateOf(list);
        },
        true);
    EXPECT_EQ(result, "Cannot open file " + path + " / " + kPrepared);
}

TEST(LoadFailure, ReadErrorAfterTheOpenIsStreamReadErrorAndLeavesTheList)
{
    // This process's own memory file opens, but reading its first page fails.
    TSynEditStringList list;
    Prepare(list);
    EXPECT_EQ(ErrorOf([&] { list.LoadFromFile("/proc/self/mem"); }), "Stream read error");
    EXPECT_EQ(StateOf(list), kPrepared);
}

// Memory runs out at each allocation of a load in turn (reading the file, its lines): the load
// throws, the list is as it was, and a save writes the text the user had, not an empty file.
TEST(LoadFailure, OutOfMemoryAtAnyPointLeavesTheList)
{
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes += "call DoSomething(" + std::to_string(i) + ")\r\n";
    const std::string big = dir.file("big.ai");
    WriteBytes(big, bytes);
    const std::string previous = dir.file("previous.ai");

    const std::vector<std::pair<const char*, std::function<void(TSynEditStringList&)>>> loads = {
        {"LoadFromFile", [&](TSynEditStringList& list) { list.LoadFromFile(big); }},
        {"LoadFromBytes", [&](TSynEditStringList& list) { list.LoadFromBytes(bytes); }},
        {"SetText", [&](TSynEditStringList& list) { list.SetText(bytes); }},
    };
    for (const auto& [name, load] : loads) {
        long failedAt = 0;
        for (;; ++failedAt) {
            SCOPED_TRACE(std::string(name) + ", allocation " + std::to_string(failedAt));
            TSynEditStringList list;
            Prepare(list);
            bool refused = false;
            std::string outcome = "loaded";
            {
                const AllocationFailure failure(failedAt);
                try {
                    load(list);
                } catch (const std::bad_alloc&) {
                    outcome = "bad_alloc";
                }
                refused = failure.Happened();
            }
            if (!refused) {
                EXPECT_EQ(outcome, "loaded");
                EXPECT_EQ(list.Count(), 5000);
                break;
            }
            EXPECT_EQ(outcome, "bad_alloc");
            EXPECT_EQ(StateOf(list), kPrepared);
            list.SaveToFile(previous);
            EXPECT_EQ(ReadBytes(previous), "keep!\nthis\n");
        }
        // Each load allocates more than once, so a failure after the first is covered too.
        EXPECT_GE(failedAt, 2) << name;
    }
}

struct SaveSetUp
{
    TempDir dir;
    std::string path = dir.file("script.ai");
    TSynEditStringList list;

    SaveSetUp()
    {
        WriteBytes(path, kOriginal);
        std::string text;
        for (int i = 0; i < 4000; ++i)
            text += "call DoSomething(" + std::to_string(i) + ")\n";
        list.SetText(text); // about 100 KiB
    }
    void expectOriginalAlone() const
    {
        EXPECT_EQ(ReadBytes(path), kOriginal);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"script.ai"});
    }
};

TEST(SaveFailure, FolderOrBadPathIsCannotCreate)
{
    SaveSetUp s;
    for (const std::string& path :
         {s.dir.path(), s.dir.file("no folder/x.ai"), s.path + "/x.ai", s.dir.path() + "/"}) {
        EXPECT_EQ(ErrorOf([&] { s.list.SaveToFile(path); }), "Cannot create file " + path);
    }
    s.expectOriginalAlone();
}

TEST(SaveFailure, ReadOnlyTargetIsCannotCreateEvenForRoot)
{
    SaveSetUp s;
    ASSERT_EQ(::chmod(s.path.c_str(), 0444), 0);
    EXPECT_EQ(ErrorOf([&] { s.list.SaveToFile(s.path); }), "Cannot create file " + s.path);
    s.expectOriginalAlone();
}

TEST(Save, UnwritableFolderWritesTheFileInPlace)
{
    SaveSetUp s;
    // The target itself may be written, but no new file may be made beside it: the text goes
    // into the file, which stays the same file.
    ASSERT_EQ(::chmod(s.path.c_str(), 0666), 0);
    struct stat before
    {
    };
    ASSERT_EQ(::stat(s.path.c_str(), &before), 0);
    ASSERT_EQ(::chmod(s.dir.path().c_str(), 0555), 0);
    const std::string result =
        RunInChild([&] { return ErrorOf([&] { s.list.SaveToFile(s.path); }); }, true);
    ASSERT_EQ(::chmod(s.dir.path().c_str(), 0700), 0);
    EXPECT_EQ(result, "no error");
    EXPECT_TRUE(ReadBytes(s.path) == s.list.Text());
    struct stat after
    {
    };
    ASSERT_EQ(::stat(s.path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(s.dir.entries(), std::vector<std::string>{"script.ai"});
}

TEST(SaveFailure, UnwritableTargetIsCannotCreateForAnOrdinaryUser)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to own a file the child may not write";
    SaveSetUp s;
    ASSERT_EQ(::chmod(s.dir.path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(s.path.c_str(), 0644), 0); // root's file, others may only read
    const std::string result =
        RunInChild([&] { return ErrorOf([&] { s.list.SaveToFile(s.path); }); }, true);
    EXPECT_EQ(result, "Cannot create file " + s.path);
    s.expectOriginalAlone();
}

TEST(SaveFailure, FullDiskIsStreamWriteErrorAndKeepsTheOriginal)
{
    SaveSetUp s;
    const long total = static_cast<long>(s.list.Text().size());
    for (const long limit : {1000L, 16383L, 16384L, 16385L, 70000L, total - 1}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        const std::string result = RunWithFileSizeLimit(
            [&] { return ErrorOf([&] { s.list.SaveToFile(s.path); }); }, limit);
        EXPECT_EQ(result, "Stream write error");
        s.expectOriginalAlone();
    }
    // Exactly enough room is enough.
    const std::string result =
        RunWithFileSizeLimit([&] { return ErrorOf([&] { s.list.SaveToFile(s.path); }); }, total);
    EXPECT_EQ(result, "no error");
    EXPECT_EQ(ReadBytes(s.path), s.list.Text());
}

// Only a regular file has an end to read and takes a text whole: a pipe would block the window,
// /dev/zero would fill the memory, a device would swallow the text or take part of it. Each case
// runs in a child that an alarm and a cap on its memory end, so that a hang fails the case.
TEST(NonRegularFile, IsRefusedByLoadAndBySave)
{
    TempDir dir;
    const std::string pipe = dir.file("pipe.ai");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
    const std::string socket = dir.file("socket.ai");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socket.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socket.c_str(), socket.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    for (const std::string& path : {pipe, socket, std::string("/dev/zero"),
                                    std::string("/dev/null"), std::string("/dev/full")}) {
        const std::string result = RunInChild(
            [&] {
                ::alarm(10);
#if !defined(__SANITIZE_ADDRESS__)
                const rlimit memory{rlim_t{1} << 30, rlim_t{1} << 30};
                ::setrlimit(RLIMIT_AS, &memory);
#endif
                TSynEditStringList list;
                Prepare(list);
                std::string outcome = ErrorOf([&] { list.LoadFromFile(path); });
                outcome += " / " + StateOf(list);
                return outcome + " / " + ErrorOf([&] { list.SaveToFile(path); });
            },
            false);
        EXPECT_EQ(result,
                  "Cannot open file " + path + " / " + kPrepared + " / Cannot create file " + path);
    }
    ::close(fd);
    struct stat st
    {
    };
    ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"pipe.ai", "socket.ai"}));
}

TEST(Save, FollowsASymlinkAndKeepsTheLink)
{
    TempDir dir;
    const std::string target = dir.file("real.ai");
    const std::string link = dir.file("link.ai");
    WriteBytes(target, kOriginal);
    ASSERT_EQ(::symlink("real.ai", link.c_str()), 0);

    TSynEditStringList list;
    list.SetText("new");
    list.SaveToFile(link);
    struct stat st
    {
    };
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadBytes(target), "new\r\n");

    // A link to a file that does not exist yet creates that file.
    const std::string dangling = dir.file("dangling.ai");
    ASSERT_EQ(::symlink("made.ai", dangling.c_str()), 0);
    list.SaveToFile(dangling);
    EXPECT_EQ(ReadBytes(dir.file("made.ai")), "new\r\n");
    EXPECT_EQ(dir.entries(),
              (std::vector<std::string>{"dangling.ai", "link.ai", "made.ai", "real.ai"}));
}

TEST(Save, KeepsTheTargetsPermissions)
{
    TempDir dir;
    const std::string path = dir.file("script.j");
    WriteBytes(path, kOriginal);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    TSynEditStringList list;
    list.SetText("x");
    list.SaveToFile(path);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(path), "x\r\n");
}

} // namespace
