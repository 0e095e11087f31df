/*
 * Starts child processes for the benchmarks and turns what they cost into figures. RunSelf runs
 * the current executable again and reads numbers from its standard output through a pipe, while
 * RunProgram discards a program's output and takes its wall time and exit status from outside.
 * Memory figures come from the status files in /proc: StatusKiB reads the calling process's own,
 * PeakOf that of a child still running. Both runners wait for the child they started before they
 * return.
 */
#include "ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

long StatusKiB(const char* field)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long value = -1;
    const std::size_t length = std::strlen(field);
    while (f != nullptr && std::fgets(line, sizeof line, f) != nullptr)
        if (std::strncmp(line, field, length) == 0)
            value = std::strtol(line + length + 1, nullptr, 10);
    if (f != nullptr)
        std::fclose(f);
    return value;
}

std::array<double, 4> RunSelf(std::vector<std::string> args, int fields)
{
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // The link names the running executable whatever the working directory or argv[0] is.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv{self.data()};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    // The child holds its own copy of the write end by now. The parent must close its copy before
    // reading, or the read loop would never see end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        throw std::runtime_error("spawn");
    }
    // Zero-filled and read up to 255 bytes at most, so the text stays terminated for sscanf. A
    // pipe may deliver the line in pieces, hence the loop.
    char out[256] = {};
    std::size_t got = 0;
    for (ssize_t n; (n = ::read(fds[0], out + got, sizeof out - 1 - got)) > 0;)
        got += static_cast<std::size_t>(n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::array<double, 4> values{};
    if (std::sscanf(out, "%lf %lf %lf %lf", &values[0], &values[1], &values[2], &values[3]) <
        fields)
        throw std::runtime_error("no figure from the child");
    return values;
}

namespace {

// VmHWM of a running process in KiB, or -1 once it has ended.
long PeakOf(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    std::FILE* f = std::fopen(path.c_str(), "r");
    char line[256];
    long value = -1;
    while (f != nullptr && std::fgets(line, sizeof line, f) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            value = std::strtol(line + 6, nullptr, 10);
    if (f != nullptr)
        std::fclose(f);
    return value;
}

} // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      bool watchMemory)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string path = program;
    // posix_spawn takes writable char pointers, so the arguments are copied; argv points into
    // `path` and `copies`, which must stay unchanged until the spawn.
    std::vector<std::string> copies = args;
    std::vector<char*> argv{path.data()};
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    ProgramRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot run " + program);
    int status = 0;
    if (watchMemory) {
        // The figure only grows, and the program holds its memory until it ends: the last one
        // read is its peak but for the last moments.
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            // A child that has ended but is not yet reaped shows no VmHWM, so PeakOf gives -1 and
            // max keeps the earlier peak.
            run.peakKiB = std::max(run.peakKiB, PeakOf(pid));
            ::usleep(200);
        }
    } else {
        ::waitpid(pid, &status, 0);
    }
    run.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
