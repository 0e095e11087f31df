// File-system faults met by the main window's Open, Save and Save As: a full disk and a file size
// limit at several offsets, rights that forbid the write, missing folders, folders, links, pipes
// and devices in the place of files, a file that vanishes after the dialog, and memory that runs
// out while a file loads. Every case reads back the file on
// disk, the error box, the editor's text, modified state and undo, and the folder's listing.
#include "FakeDesktop.h"
#include "uMain.h"

#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kOriginal = "function old takes nothing returns nothing\r\nendfunction\r\n";
constexpr long kPage = 4096;
constexpr long kWriteBuffer = 1L << 20; // what the line list gathers before each write

// File dialogs that answer from a script and can act between the answer and the load, as another
// program might.
struct ScriptedDialogs final : ui::IFileDialogs
{
    FakeFileDialogs Script;
    std::function<void()> AfterAnswer;

    std::optional<ui::TFileDialogAnswer> Show(const ui::TFileDialog& dialog) override
    {
        auto answer = Script.Show(dialog);
        if (AfterAnswer)
            std::exchange(AfterAnswer, nullptr)();
        return answer;
    }
};

// What the user had before the command; the command must leave all of it.
struct Before
{
    std::string Text;
    bool CanUndo = false;
    std::string FileName;
};

struct Fixture
{
    WorkingDirectory cwd;
    ScriptedDialogs dialogs;
    FakeBoxes boxes;
    FakeBeep beep;
    FakeClipboard clipboard;
    TForm1 form{TDesktop{&dialogs, &boxes, &beep, &clipboard}};
    std::string folder = cwd.Path("scripts");
    std::string script = folder + "/script.ai";

    Fixture()
    {
        boxes.ReplaceAnswer = true;
        // Cases put the original back on a fresh file system after the load, which counts as
        // another program's change: the user lets Save write over it.
        boxes.OverwriteAnswer = true;
        fs::create_directory(folder);
        // Others may pass through, for the cases run as an ordinary user.
        fs::permissions(cwd.Path(""), fs::perms::all, fs::perm_options::replace);
    }

    syn::TSynEdit& editor() { return form.SynEdit1->Editor(); }

    // Opens the original and edits it into `text` (one undoable step).
    void openAndEdit(const std::string& text)
    {
        WriteFile(script, kOriginal);
        dialogs.Script.Confirm(script);
        form.Open1Click();
        QVERIFY(boxes.Errors.empty());
        editor().SelectAll();
        editor().SetSelText(text);
        QVERIFY(editor().Modified());
    }

    Before before()
    {
        return {editor().Lines().Text(), editor().CanUndo(), form.CurrentFileName()};
    }

    // One line per fact, so that a failing case shows every difference at once.
    std::string report(const Before& b, const std::string& fileName)
    {
        std::string out = "box:";
        for (const std::string& error : boxes.Errors)
            out += " " + error;
        if (boxes.Errors.empty())
            out += " none";
        std::error_code error;
        if (!fs::exists(script, error))
            out += " | file missing";
        else if (const std::string bytes = ReadFile(script); bytes == kOriginal)
            out += " | file original";
        else
            out += bytes == b.Text ? " | file new"
                                   : " | file " + std::to_string(bytes.size()) + " other bytes";
        out += editor().Lines().Text() == b.Text ? " | text kept" : " | text changed";
        out += editor().Modified() ? " | modified" : " | not modified";
        out += editor().CanUndo() == b.CanUndo ? " | undo kept" : " | undo changed";
        out += form.CurrentFileName() == fileName
                   ? " | name " + fs::path(fileName).filename().string()
                   : " | name " + form.CurrentFileName();
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder, error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        out += " | folder:";
        for (const std::string& name : names)
            out += " " + name;
        return out;
    }
};

// A text of more than a megabyte whose saved size is one more than a whole number of pages, so
// that a disk counted in pages can be full exactly at its last byte.
std::string LargeText()
{
    std::string text;
    for (int i = 0; text.size() < std::size_t(1600000); ++i)
        text += "    call DoSomething(" + std::to_string(i) + ", \"some text\")\r\n";
    std::string last = "x";
    while ((text.size() + last.size() + 2) % kPage != 1)
        last += 'x';
    return text + last;
}

std::string Expected(const std::string& box, const std::string& file, const std::string& name,
                     const std::string& folder = "script.ai")
{
    return "box: " + box + " | file " + file + " | text kept | " +
           (box == "none" ? "not modified" : "modified") + " | undo kept | name " + name +
           " | folder: " + folder;
}

// Reports are compared as QStrings, so that a failure prints both texts.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Runs `body` in a forked child after `setUp`, and returns what either returned (a set-up that
// returns text stops there). The child ends with _exit, so nothing of the parent is torn down.
std::string InChild(const std::function<std::string()>& setUp,
                    const std::function<std::string()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "child failed: pipe";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "child failed: fork";
    if (pid == 0) {
        ::close(fds[0]);
        std::string result = setUp();
        if (result.empty())
            result = body();
        for (std::size_t at = 0; at < result.size();) {
            const ssize_t n = ::write(fds[1], result.data() + at, result.size() - at);
            if (n <= 0)
                break;
            at += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? out : "child failed: killed by a signal";
}

// The child becomes the user and group 65534 when it runs as root; an ordinary user has no
// rights to drop and goes on as it is.
std::string DropToNobody()
{
    if (::geteuid() != 0)
        return {};
    constexpr uid_t kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        return "skip: cannot become user 65534 (" + std::string(std::strerror(errno)) + ")";
    return {};
}

// Mounts a tmpfs of `bytes` over `dir` in a mount namespace of the child's own, so the disk goes
// away with the child.
std::function<std::string()> SmallDiskOver(const std::string& dir, long bytes)
{
    return [dir, bytes]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0)
            return "skip: no mount namespace (" + std::string(std::strerror(errno)) + ")";
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return "skip: cannot make the mounts private";
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return "skip: cannot mount a tmpfs (" + std::string(std::strerror(errno)) + ")";
        return {};
    };
}

// Caps the child's address space at what it uses now and `headroom` bytes more, so that a large
// allocation fails as it does on a machine whose memory is exhausted.
std::function<std::string()> AddressSpaceHeadroom(long headroom)
{
    return [headroom]() -> std::string {
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        if (pages <= 0)
            return "skip: cannot read the address space's size";
        const auto cap = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + headroom);
        const rlimit rl{cap, cap};
        if (::setrlimit(RLIMIT_AS, &rl) != 0)
            return "skip: cannot cap the address space";
        return {};
    };
}

// For a command that might never return (a pipe with no writer, an endless device): an alarm ends
// the child and a cap on its memory stops it from filling the machine's.
std::string NoHang()
{
    ::alarm(10);
    return AddressSpaceHeadroom(1L << 30)();
}

// While alive, files may grow to `limit` bytes at most and a write beyond fails instead of
// raising SIGXFSZ. Only the soft limit changes, so the old one can come back.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(long limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = m_old;
        lower.rlim_cur = static_cast<rlim_t>(limit);
        m_set = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_set = false;
};

} // namespace

class RobustnessFileFaultsTests : public QObject
{
    Q_OBJECT

private slots:
    // A disk that fills up while the new text is written: below, at and above the size of one
    // write, and at the very last byte. The old file stays whole; with room enough the save works.
    void fullDiskKeepsTheOriginal_data()
    {
        const long total = static_cast<long>(LargeText().size());
        QTest::addColumn<long>("room");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("64 KiB free") << 16 * kPage << false << false;
        QTest::newRow("one write's size free") << kWriteBuffer << false << false;
        QTest::newRow("one write and a page free") << kWriteBuffer + kPage << false << false;
        QTest::newRow("all but the last byte free") << total - 1 << false << false;
        QTest::newRow("exactly enough room") << total - 1 + kPage << true << false;
        // A second hard link makes the save write into the file, whose page it reuses.
        QTest::newRow("in place, 64 KiB free") << 16 * kPage << false << true;
        QTest::newRow("in place, one write's size free") << kWriteBuffer << false << true;
        QTest::newRow("in place, a page short") << total - 1 - kPage << false << true;
        QTest::newRow("in place, exactly enough room") << total - 1 << true << true;
    }

    void fullDiskKeepsTheOriginal()
    {
        QFETCH(long, room);
        QFETCH(bool, fits);
        QFETCH(bool, inPlace);
        Fixture f;
        f.openAndEdit(LargeText());
        const Before b = f.before();
        const std::string other = f.folder + "/other.ai";
        // The disk holds the original file in one page, and `room` bytes beside it.
        const std::string result = InChild(SmallDiskOver(f.folder, room + kPage), [&] {
            WriteFile(f.script, kOriginal);
            if (inPlace && ::link(f.script.c_str(), other.c_str()) != 0)
                return std::string("link failed");
            f.form.Save1Click();
            std::string out = f.report(b, f.script);
            if (inPlace)
                out += ReadFile(other) == ReadFile(f.script) ? " | other name same" : " | differs";
            return out;
        });
        if (result.starts_with("skip: "))
            QSKIP(result.c_str());
        const std::string folder = inPlace ? "other.ai script.ai" : "script.ai";
        QCOMPARE(Q(result),
                 Q((fits ? Expected("none", "new", "script.ai", folder)
                         : Expected("Stream write error.", "original", "script.ai", folder)) +
                   (inPlace ? " | other name same" : "")));
    }

    // The same offsets through a limit on the size of files.
    void fileSizeLimitKeepsTheOriginal_data()
    {
        const long total = static_cast<long>(LargeText().size());
        QTest::addColumn<long>("limit");
        QTest::newRow("1000 bytes") << 1000L;
        QTest::newRow("one byte short of one write") << kWriteBuffer - 1;
        QTest::newRow("one write") << kWriteBuffer;
        QTest::newRow("one byte more than one write") << kWriteBuffer + 1;
        QTest::newRow("all but the last byte") << total - 1;
    }

    void fileSizeLimitKeepsTheOriginal()
    {
        QFETCH(long, limit);
        Fixture f;
        f.openAndEdit(LargeText());
        const Before b = f.before();
        {
            FileSizeLimit limited(limit);
            QVERIFY(limited.set());
            f.form.Save1Click();
        }
        QCOMPARE(Q(f.report(b, f.script)),
                 Q(Expected("Stream write error.", "original", "script.ai")));

        // Once there is room, the same text saves.
        f.boxes.Errors.clear();
        f.form.Save1Click();
        QCOMPARE(Q(f.report(b, f.script)), Q(Expected("none", "new", "script.ai")));
    }

    // Rights that forbid the save, for an ordinary user: a read-only file, in a folder that may
    // be written and in one that may not.
    void forbiddenSaveKeepsTheOriginal_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::newRow("read-only file") << 0444 << 0777;
        QTest::newRow("read-only file in an unwritable folder") << 0444 << 0555;
    }

    void forbiddenSaveKeepsTheOriginal()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        Fixture f;
        f.openAndEdit("function new takes nothing returns nothing\r\nendfunction");
        const Before b = f.before();
        fs::permissions(f.script, fs::perms(fileMode), fs::perm_options::replace);
        fs::permissions(f.folder, fs::perms(folderMode), fs::perm_options::replace);
        const std::string result = InChild(DropToNobody, [&] {
            f.form.Save1Click();
            return f.report(b, f.script);
        });
        fs::permissions(f.folder, fs::perms::owner_all, fs::perm_options::add);
        if (result.starts_with("skip: "))
            QSKIP(result.c_str());
        QCOMPARE(Q(result),
                 Q(Expected("Cannot create file " + f.script + ".", "original", "script.ai")));
    }

    // Where a new file renamed over the old one would not be the file the user had, or cannot be
    // made, Save writes into the file itself: the same inode, owner, group, mode and links.
    void saveKeepsTheFileItself_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("group");
        QTest::addColumn<bool>("secondLink");
        QTest::newRow("writable file in an unwritable folder") << 0666 << 0555 << 0 << false;
        QTest::newRow("another user's file in a sticky folder") << 0666 << 01777 << 0 << false;
        QTest::newRow("group-writable file of another owner") << 0664 << 0777 << 65534 << false;
        QTest::newRow("file with a second hard link") << 0644 << 0755 << 0 << true;
    }

    void saveKeepsTheFileItself()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        QFETCH(int, group);
        QFETCH(bool, secondLink);
        if (::geteuid() != 0)
            QSKIP("needs root to own the file for another user");
        Fixture f;
        f.openAndEdit("function new takes nothing returns nothing\r\nendfunction");
        const Before b = f.before();
        const std::string other = f.folder + "/other.ai";
        if (secondLink)
            QVERIFY(::link(f.script.c_str(), other.c_str()) == 0);
        QVERIFY(::chown(f.script.c_str(), 0, static_cast<gid_t>(group)) == 0);
        fs::permissions(f.script, fs::perms(fileMode), fs::perm_options::replace);
        fs::permissions(f.folder, fs::perms(folderMode), fs::perm_options::replace);
        const auto identity = [&] {
            struct stat st
            {
            };
            ::stat(f.script.c_str(), &st);
            return std::to_string(st.st_ino) + " " + std::to_string(st.st_uid) + ":" +
                   std::to_string(st.st_gid) + " " + std::to_string(st.st_mode & 07777) + " " +
                   std::to_string(st.st_nlink);
        };
        const std::string before = identity();
        // The hard link is saved by root itself; the other cases by user 65534.
        const std::string result =
            InChild(secondLink ? [] { return std::string(); } : DropToNobody, [&] {
                f.form.Save1Click();
                return f.report(b, f.script) + " | " + identity();
            });
        fs::permissions(f.folder, fs::perms::owner_all, fs::perm_options::add);
        if (result.starts_with("skip: "))
            QSKIP(result.c_str());
        QCOMPARE(Q(result), Q(Expected("none", "new", "script.ai",
                                       secondLink ? "other.ai script.ai" : "script.ai") +
                              " | " + before));
        if (secondLink)
            QCOMPARE(ReadFile(other), b.Text);
    }

    // Names that cannot be written: Save As reports the system's message, takes the name as the
    // current one (as a failed Save As does) and leaves the text, the old file and the folder.
    void saveAsToAnUnwritableName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing folder") << "no such folder/x.ai";
        QTest::newRow("a folder") << "scripts";
        QTest::newRow("a folder with a slash") << "scripts/";
        QTest::newRow("below a file") << "scripts/script.ai/x.ai";
        QTest::newRow("link into a missing folder") << "scripts/dangling.ai";
        QTest::newRow("link loop") << "scripts/loop.ai";
        QTest::newRow("link to a folder") << "scripts/folder.ai";
        QTest::newRow("a pipe") << "pipe.ai";
        QTest::newRow("a device") << "/dev/null";
    }

    void saveAsToAnUnwritableName()
    {
        QFETCH(QString, name);
        Fixture f;
        f.openAndEdit("function new takes nothing returns nothing\r\nendfunction");
        QVERIFY(::symlink("../gone/x.ai", (f.folder + "/dangling.ai").c_str()) == 0);
        QVERIFY(::symlink("loop.ai", (f.folder + "/loop.ai").c_str()) == 0);
        QVERIFY(::symlink("..", (f.folder + "/folder.ai").c_str()) == 0);
        QVERIFY(::mkfifo(f.cwd.Path("pipe.ai").c_str(), 0666) == 0);
        const Before b = f.before();
        const std::string path =
            name.startsWith('/') ? name.toStdString() : f.cwd.Path(name.toStdString());
        f.dialogs.Script.Confirm(path);
        const std::string result = InChild(NoHang, [&] {
            f.form.SaveAs1Click();
            return f.report(b, path);
        });
        QCOMPARE(Q(result), Q(Expected("Cannot create file " + path + ".", "original",
                                       fs::path(path).filename().string(),
                                       "dangling.ai folder.ai loop.ai script.ai")));
        QVERIFY(fs::is_fifo(f.cwd.Path("pipe.ai")));
    }

    // Saving through a link replaces the file it names and keeps the link; the temporary file
    // is made beside the target and gone afterwards.
    void saveThroughALinkWritesItsTarget()
    {
        Fixture f;
        const std::string elsewhere = f.cwd.Path("elsewhere");
        fs::create_directory(elsewhere);
        const std::string target = elsewhere + "/real.ai";
        WriteFile(target, kOriginal);
        const std::string link = f.folder + "/script.ai";
        QVERIFY(::symlink(target.c_str(), link.c_str()) == 0);
        f.dialogs.Script.Confirm(link);
        f.form.Open1Click();
        f.editor().KeyPress('x');
        const std::string text = f.editor().Lines().Text();
        f.form.Save1Click();
        QVERIFY(f.boxes.Errors.empty());
        QVERIFY(fs::is_symlink(link));
        QCOMPARE(ReadFile(target), text);
        QVERIFY(!f.editor().Modified());
        QCOMPARE(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1L);
        QCOMPARE(std::distance(fs::directory_iterator(f.folder), fs::directory_iterator()), 1L);
    }

    // Files that cannot be loaded: the box names the file, and the text, its undo, its modified
    // state and the current name stay as they were.
    void openThatFailsKeepsTheText_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("removed after the dialog") << "removed";
        QTest::newRow("folder removed after the dialog") << "folder removed";
        QTest::newRow("replaced by a folder after the dialog") << "replaced by a folder";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("link loop") << "link loop";
        QTest::newRow("dangling link") << "dangling link";
        QTest::newRow("no right to read") << "unreadable";
        QTest::newRow("a pipe") << "pipe";
        QTest::newRow("an endless device") << "endless device";
    }

    void openThatFailsKeepsTheText()
    {
        QFETCH(QString, what);
        Fixture f;
        f.openAndEdit("function mine takes nothing returns nothing\r\nendfunction");
        const Before b = f.before();
        const std::string other = f.cwd.Path("other");
        fs::create_directory(other);
        std::string path = other + "/picked.ai";
        WriteFile(path, "picked\r\n");
        if (what == "removed") {
            f.dialogs.AfterAnswer = [&] { fs::remove(path); };
        } else if (what == "folder removed") {
            f.dialogs.AfterAnswer = [&] { fs::remove_all(other); };
        } else if (what == "replaced by a folder") {
            f.dialogs.AfterAnswer = [&] {
                fs::remove(path);
                fs::create_directory(path);
            };
        } else if (what == "folder") {
            path = other;
        } else if (what == "link loop") {
            path = other + "/loop.ai";
            QVERIFY(::symlink("loop.ai", path.c_str()) == 0);
        } else if (what == "dangling link") {
            path = other + "/dangling.ai";
            QVERIFY(::symlink("gone.ai", path.c_str()) == 0);
        } else if (what == "unreadable") {
            fs::permissions(path, fs::perms::none, fs::perm_options::replace);
        } else if (what == "pipe") {
            path = other + "/pipe.ai";
            QVERIFY(::mkfifo(path.c_str(), 0666) == 0);
        } else if (what == "endless device") {
            path = "/dev/zero";
        }
        // Asked about the edited text, the user gives it up for the file picked.
        f.boxes.SaveAnswers.push_back(ui::TSaveChangesAnswer::Discard);
        f.dialogs.Script.Confirm(path);
        std::string result;
        if (what == "unreadable") {
            result = InChild(DropToNobody, [&] {
                f.form.Open1Click();
                return f.report(b, f.script);
            });
            if (result.starts_with("skip: "))
                QSKIP(result.c_str());
        } else {
            result = InChild(NoHang, [&] {
                f.form.Open1Click();
                return f.report(b, f.script);
            });
        }
        // The original was saved before the edit, so the file on disk is still the original.
        QCOMPARE(Q(result), Q(Expected("Cannot open file " + path + ".", "original", "script.ai")));
    }

    // Memory runs out while a file of 50 MB of line feeds is read or cut into its 52 million
    // lines: the box says so, the edited text, its undo, its modified state and its name stay, and
    // Save then writes that text under its own name.
    void openOutOfMemoryKeepsTheText_data()
    {
        QTest::addColumn<long>("headroom");
        QTest::newRow("while reading") << 16L * 1024 * 1024;
        QTest::newRow("while cutting into lines") << 256L * 1024 * 1024;
    }

    void openOutOfMemoryKeepsTheText()
    {
        QFETCH(long, headroom);
        Fixture f;
        const std::string text = "function mine takes nothing returns nothing\r\nendfunction";
        f.openAndEdit(text);
        const Before b = f.before();
        // Written a megabyte at a time: 50 MB freed here would stay in the heap, and the child
        // would find room there to read the file.
        const std::string big = f.cwd.Path("breaks.ai");
        {
            const std::string breaks(std::size_t{1} << 20, '\n');
            FILE* out = std::fopen(big.c_str(), "wb");
            QVERIFY(out != nullptr);
            for (int i = 0; i < 50; ++i)
                QVERIFY(std::fwrite(breaks.data(), 1, breaks.size(), out) == breaks.size());
            QVERIFY(std::fclose(out) == 0);
        }
        f.boxes.SaveAnswers.push_back(ui::TSaveChangesAnswer::Discard);
        f.dialogs.Script.Confirm(big);
        const std::string result = InChild(AddressSpaceHeadroom(headroom), [&] {
            f.form.Open1Click();
            std::string out = f.report(b, f.script);
            f.boxes.Errors.clear();
            f.form.Save1Click();
            return out + "\nafter Save: " + f.report(b, f.script);
        });
        fs::remove(big);
        if (result.starts_with("skip: "))
            QSKIP(result.c_str());
        QCOMPARE(Q(result), Q(Expected("Out of memory.", "original", "script.ai") +
                              "\nafter Save: " + Expected("none", "new", "script.ai")));
    }

    // The folder of the current file disappears while the text is edited: Save reports it and
    // keeps the text, and Save As to a good name then saves it.
    void folderRemovedBeforeSave()
    {
        Fixture f;
        f.openAndEdit("function new takes nothing returns nothing\r\nendfunction");
        const Before b = f.before();
        fs::remove_all(f.folder);
        f.form.Save1Click();
        QCOMPARE(f.boxes.Errors, std::vector<std::string>{"Cannot create file " + f.script + "."});
        QCOMPARE(f.editor().Lines().Text(), b.Text);
        QVERIFY(f.editor().Modified());
        QVERIFY(f.editor().CanUndo());
        QVERIFY(!fs::exists(f.folder));

        const std::string rescue = f.cwd.Path("rescued.ai");
        f.dialogs.Script.Confirm(rescue);
        f.form.SaveAs1Click();
        QCOMPARE(ReadFile(rescue), b.Text);
        QVERIFY(!f.editor().Modified());
    }
};

QTEST_MAIN(RobustnessFileFaultsTests)
#include "robustness_file_faults_tests.moc"
