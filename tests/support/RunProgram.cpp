/*
 * Runs a child program with empty standard input and its output and error each sent to a file in a
 * scratch folder, waits for it to end, then reads both files back. RunProgram makes the folder and
 * the paths, and the platform's run() starts the child and returns its exit status, or -1 when
 * there is none to give. The files are read after run() has returned and before the scratch folder
 * goes out of scope and takes them along. A child that prints a lot cannot stall on a full pipe,
 * since files catch its output.
 */
#include "RunProgram.h"

#include "TestFiles.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace testfiles {

namespace {

#ifdef _WIN32

// One argument as the command line carries it, so that the program's argv gets it back whole:
// quotes around it, a quote inside escaped, and the backslashes before a quote doubled.
std::wstring quoted(const std::wstring& arg)
{
    // Backslashes are special only in front of a quote, so an argument without blanks or quotes
    // goes through as it is. An empty one needs its quotes, or it would vanish from argv.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // A run of backslashes is held back until the next character shows what it means. Before a
        // quote, n become 2n + 1: one backslash and a quote go out as three and a quote. Before
        // another character they stay n.
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    // Trailing backslashes end up before the closing quote and are doubled, so that the last one
    // does not escape it.
    text.append(backslashes * 2, L'\\');
    return text + L"\"";
}

HANDLE inheritable(const std::filesystem::path& path, DWORD access, DWORD disposition)
{
    // TRUE marks the handle inheritable; the child gets it only because CreateProcessW is also
    // told to inherit.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int run(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
        const std::filesystem::path& outPath, const std::filesystem::path& errPath)
{
    const std::filesystem::path exe = std::filesystem::absolute(PathOf(program));
    std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
    for (const std::string& arg : args)
        commandLine += L" " + quoted(PathOf(arg).wstring());

    const HANDLE in = inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const HANDLE out = inheritable(outPath, GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = inheritable(errPath, GENERIC_WRITE, CREATE_ALWAYS);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring where = folder.empty() ? std::wstring() : PathOf(folder).wstring();
    // CreateProcessW may write into the command line, hence the modifiable buffer.
    const bool started =
        ::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                         nullptr, folder.empty() ? nullptr : where.c_str(), &startup, &process);
    // The child holds its own copies, so this process closes its handles whether or not the start
    // worked.
    for (const HANDLE h : {in, out, err})
        if (h != INVALID_HANDLE_VALUE)
            ::CloseHandle(h);
    if (!started)
        return -1;
    DWORD code = 0;
    const bool ended = ::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                       ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return ended ? static_cast<int>(code) : -1;
}

#else

int run(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
        const std::filesystem::path& outPath, const std::filesystem::path& errPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // File actions run in the order they were added, so the output files are opened before the
    // child changes folder.
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // argv points into these strings, so the vector is complete before the first pointer is taken;
    // growing it later would leave them dangling.
    std::vector<std::string> strings{program};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

} // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& folder)
{
    const TempDir caught;
    const std::string outPath = caught.file("stdout");
    const std::string errPath = caught.file("stderr");
    ProgramResult result;
    result.exitCode = run(program, args, folder, PathOf(outPath), PathOf(errPath));
    try {
        result.rawOut = ReadBytes(outPath);
        result.out = result.rawOut;
        result.err = ReadBytes(errPath);
#ifdef _WIN32
        result.out = WithLineFeeds(result.out);
        result.err = WithLineFeeds(result.err);
#endif
    } catch (const std::exception&) {
        // An output file that cannot be read turns the result into a failed run instead of
        // throwing into the test.
        result.exitCode = -1;
    }
    return result;
}

std::string WithLineFeeds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped: CR CR LF becomes CR LF, and a lone CR stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

} // namespace testfiles
