// Scratch folders, file bytes and child processes for the line list's tests.
#include "BufferTestSupport.h"

#include "SynEditError.h"

#include <cstdlib>
#include <stdexcept>

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace buffertest {

// Copies the text of each line, so the result can still be compared after the list has been
// edited.
std::vector<std::string> LinesOf(const syn::TSynEditStringList& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.emplace_back(list.Get(i));
    return lines;
}

namespace {

// The child sends its result through a pipe and leaves with _exit, so that exit handlers and
// buffered output inherited from the test program are not run a second time. Changes that setUp
// and body make to memory stay in the child; just the returned text comes back.
std::string runForked(const std::function<bool()>& setUp, const std::function<std::string()>& body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "child failed: pipe";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "child failed: fork";
    if (pid == 0) {
        ::close(fds[0]);
        std::string result;
        int code = 0;
        if (!setUp()) {
            result = "child failed: set-up";
            code = 2;
        } else {
            try {
                result = body();
            } catch (const std::exception& e) {
                result = std::string("child failed: ") + e.what();
                code = 3;
            }
        }
        const char* p = result.data();
        std::size_t left = result.size();
        // A pipe may take part of the data at a time, so the rest is sent in further rounds.
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0)
                break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[4096];
    // The pipe is emptied before waitpid: a child with more text than the pipe holds would block
    // in write and never exit. The end of the data is seen because the parent has closed its own
    // write end.
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Text received before the signal is dropped. The exit codes 2 and 3 are not looked at here,
    // since the text already names the failure.
    if (!WIFEXITED(status))
        return "child failed: killed by a signal";
    return out;
}

} // namespace

std::string RunInChild(const std::function<std::string()>& body, bool unprivileged)
{
    return runForked(
        [unprivileged] {
            // A run that is not root has no rights to drop.
            if (!unprivileged || ::geteuid() != 0)
                return true;
            // The groups go first and the user last, because setgroups and setgid need the root
            // rights that setuid gives up.
            constexpr uid_t kNobody = 65534;
            return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 &&
                   ::setuid(kNobody) == 0 && ::geteuid() == kNobody;
        },
        body);
}

std::string RunWithFileSizeLimit(const std::function<std::string()>& body, long limit)
{
    return runForked(
        [limit] {
            // By default the signal would kill the child; when it is ignored, a write beyond the
            // limit fails with an error that the body can observe.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit rl{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            return ::setrlimit(RLIMIT_FSIZE, &rl) == 0;
        },
        body);
}

std::string ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const syn::ESynError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace buffertest
