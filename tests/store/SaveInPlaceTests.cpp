// Saving keeps the file the user has: where a new file renamed over it would get another owner,
// group, mode or inode, or cannot be made at all, the text goes into the file itself, and a
// failure puts the old bytes back.
#include "BufferTestSupport.h"
#include "FileIO.h"
#include "SynEditTextBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using buffertest::ErrorOf;
using buffertest::ReadBytes;
using buffertest::RunInChild;
using buffertest::RunWithFileSizeLimit;
using buffertest::TempDir;
using buffertest::WriteBytes;
using syn::TSynEditStringList;

constexpr uid_t kNobody = 65534;
const std::string kOriginal = "function old takes nothing returns nothing\r\nendfunction\r\n";

// What makes a file the one the user had, and whether it is still the same inode.
std::string IdentityOf(const std::string& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        return "missing";
    return "owner " + std::to_string(st.st_uid) + ":" + std::to_string(st.st_gid) + " mode " +
           std::to_string(st.st_mode & 07777) + " links " + std::to_string(st.st_nlink);
}

ino_t InodeOf(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string TextOfBytes(std::size_t size)
{
    std::string text;
    for (int i = 0; text.size() < size; ++i)
        text += "call DoSomething(" + std::to_string(i) + ")\n";
    return text;
}

// A folder "scripts" with "script.ai" in it, and a second hard link "other.ai" where asked for.
struct Scripts
{
    TempDir dir;
    std::string folder = dir.file("scripts");
    std::string path = folder + "/script.ai";
    std::string other = folder + "/other.ai";

    Scripts(const std::string& bytes, bool secondLink)
    {
        // Others may pass through, for the cases run as an ordinary user.
        ::chmod(dir.path().c_str(), 0755);
        ::mkdir(folder.c_str(), 0755);
        WriteBytes(path, bytes);
        if (secondLink)
            ::link(path.c_str(), other.c_str());
    }
};

struct Case
{
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t fileMode;
    mode_t folderMode;
    bool secondLink;
    bool asNobody;
    bool inPlace; // else renamed: a new inode with the same owner, group and mode
};

const Case kCases[] = {
    {"own file", 0, 0, 0644, 0755, false, false, false},
    {"another user's file, saved by root", kNobody, kNobody, 0640, 0755, false, false, false},
    {"writable file in a folder the user cannot write", 0, 0, 0666, 0555, false, true, true},
    {"another user's writable file in a sticky folder", 0, 0, 0666, 01777, false, true, true},
    {"group-writable file of another owner", 0, kNobody, 0664, 0777, false, true, true},
    {"file with a second hard link", 0, 0, 0644, 0755, true, false, true},
};

TEST(SaveIdentity, KeepsOwnerGroupModeAndLinks)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to own files for another user";
    for (const Case& c : kCases) {
        // Longer and shorter than the old file, which is then cut to the new length.
        for (const std::size_t size : {std::size_t{100000}, std::size_t{20}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(size) + " bytes");
            Scripts s(TextOfBytes(50000), c.secondLink);
            ASSERT_EQ(::chown(s.path.c_str(), c.owner, c.group), 0);
            ASSERT_EQ(::chmod(s.path.c_str(), c.fileMode), 0);
            ASSERT_EQ(::chmod(s.folder.c_str(), c.folderMode), 0);
            const std::string identity = IdentityOf(s.path);
            const ino_t inode = InodeOf(s.path);
            TSynEditStringList list;
            list.SetText(TextOfBytes(size));

            const std::string result =
                RunInChild([&] { return ErrorOf([&] { list.SaveToFile(s.path); }); }, c.asNobody);
            ::chmod(s.folder.c_str(), 0755);
            EXPECT_EQ(result, "no error");
            EXPECT_TRUE(ReadBytes(s.path) == list.Text());
            EXPECT_EQ(IdentityOf(s.path), identity);
            EXPECT_EQ(InodeOf(s.path) == inode, c.inPlace);
            if (c.secondLink) {
                EXPECT_TRUE(ReadBytes(s.other) == list.Text());
                EXPECT_EQ(NamesIn(s.folder), (std::vector<std::string>{"other.ai", "script.ai"}));
            } else {
                EXPECT_EQ(NamesIn(s.folder), std::vector<std::string>{"script.ai"});
            }
        }
    }
}

// No room for the new text, saving in place: the space is reserved before the first byte goes
// in, so the old file stays whole under both names.
TEST(SaveInPlaceFailure, FileSizeLimitKeepsTheOldBytes)
{
    Scripts s(kOriginal, true);
    TSynEditStringList list;
    list.SetText(TextOfBytes(100000));
    const long total = static_cast<long>(list.Text().size());
    for (const long limit : {1000L, 16384L, total - 1}) {
        SCOPED_TRACE("file size limit " + std::to_string(limit));
        const std::string result =
            RunWithFileSizeLimit([&] { return ErrorOf([&] { list.SaveToFile(s.path); }); }, limit);
        EXPECT_EQ(result, "Stream write error");
        EXPECT_EQ(ReadBytes(s.path), kOriginal);
        EXPECT_EQ(ReadBytes(s.other), kOriginal);
        EXPECT_EQ(NamesIn(s.folder), (std::vector<std::string>{"other.ai", "script.ai"}));
    }
    const std::string result =
        RunWithFileSizeLimit([&] { return ErrorOf([&] { list.SaveToFile(s.path); }); }, total);
    EXPECT_EQ(result, "no error");
    EXPECT_TRUE(ReadBytes(s.other) == list.Text());
}

// A failure once the new bytes have started to go in (here the text's producer gives up half
// way): the old bytes and the old length come back, whether the new text was longer or shorter.
TEST(SaveInPlaceFailure, FailureWhileWritingPutsTheOldBytesBack)
{
    const std::string old = TextOfBytes(std::size_t{3} << 20);
    for (const std::size_t newSize : {std::size_t{4} << 20, std::size_t{2} << 20}) {
        SCOPED_TRACE("new size " + std::to_string(newSize));
        Scripts s(old, true);
        const std::string identity = IdentityOf(s.path);
        const std::string written(std::size_t{3} << 19, 'n');
        std::string error = "no error";
        try {
            syn::WriteFileSafely(s.path, newSize, [&](syn::FileWriter& writer) {
                writer.write(written);
                writer.flush();
                throw std::runtime_error("gave up");
            });
        } catch (const std::exception& e) {
            error = e.what();
        }
        EXPECT_EQ(error, "gave up");
        EXPECT_TRUE(ReadBytes(s.path) == old);
        EXPECT_EQ(IdentityOf(s.path), identity);
        EXPECT_EQ(NamesIn(s.folder), (std::vector<std::string>{"other.ai", "script.ai"}));
    }
}

} // namespace
