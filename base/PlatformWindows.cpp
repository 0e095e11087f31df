// Windows file calls for the file layer: handles, wide names, ReplaceFileW, folder listings. The
// UTF-8 names of the rest of the program become UTF-16 here and nowhere else, so a script in a
// folder named in any language opens, whatever the system's ANSI code page.
#include "Platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace syn::platform {

namespace {

// ReadFile and WriteFile take at most a DWORD of bytes; a gigabyte at a time is plenty.
constexpr std::size_t kMaxChunk = std::size_t{1} << 30;

HANDLE handleOf(NativeFile file)
{
    return reinterpret_cast<HANDLE>(file);
}

File adopt(HANDLE handle)
{
    return handle == INVALID_HANDLE_VALUE ? File() : File(reinterpret_cast<NativeFile>(handle));
}

// The UTF-16 form of a UTF-8 name; false for a name that is not UTF-8 or holds a NUL, which the
// system would cut the name at.
bool widen(std::string_view utf8, std::wstring& wide)
{
    wide.clear();
    if (utf8.empty())
        return true;
    if (utf8.size() > INT_MAX || utf8.find('\0') != std::string_view::npos)
        return false;
    const int size = static_cast<int>(utf8.size());
    const int count =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (count <= 0)
        return false;
    wide.resize(static_cast<std::size_t>(count));
    return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(),
                                 count) == count;
}

std::string narrow(std::wstring_view wide)
{
    if (wide.empty() || wide.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(wide.size());
    const int count =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (count <= 0)
        return {};
    std::string utf8(static_cast<std::size_t>(count), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), count, nullptr, nullptr);
    return utf8;
}

HANDLE openFile(const std::string& name, DWORD access, DWORD share, DWORD disposition, DWORD flags)
{
    std::wstring wide;
    if (!widen(name, wide)) {
        ::SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    return ::CreateFileW(wide.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A file on a disk: not a console or another device (NUL, CON, COM1), not a pipe, not a folder.
bool isRegular(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info)
{
    return ::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info) &&
           (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    FileIdentity identity;
    identity.volume = info.dwVolumeSerialNumber;
    identity.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return identity;
}

bool sizeOf(HANDLE handle, std::uint64_t& size)
{
    LARGE_INTEGER value{};
    if (!::GetFileSizeEx(handle, &value))
        return false;
    size = static_cast<std::uint64_t>(value.QuadPart);
    return true;
}

// What an open handle is: a file on a disk, a folder, or something else (a console or another
// device, a pipe).
TFileKind kindOf(HANDLE handle)
{
    if (::GetFileType(handle) != FILE_TYPE_DISK)
        return TFileKind::Other;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info))
        return TFileKind::Broken;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0)
        return TFileKind::Other;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TFileKind::Folder
                                                                   : TFileKind::Regular;
}

// Opens what a name names only to look at it, following symbolic links and junctions; a folder
// opens too. A link to nothing, or a loop of links, does not open.
File openToLookAt(const std::wstring& wide)
{
    return adopt(::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

TFileKind kindOfName(const std::wstring& wide)
{
    const File file = openToLookAt(wide);
    return file.valid() ? kindOf(handleOf(file.get())) : TFileKind::Broken;
}

// A name in a folder: "C:" and a folder that ends in a separator take it as it is.
std::wstring inFolder(const std::wstring& folder, std::wstring_view name)
{
    std::wstring path = folder;
    const bool drive = path.size() == 2 && path[1] == L':';
    if (!path.empty() && !drive && path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    path += name;
    return path;
}

// A name as UTF-8, or false when it holds UTF-16 that is not text (a lone surrogate), which no
// UTF-8 name can reach again.
bool narrowExactly(std::wstring_view wide, std::string& utf8)
{
    utf8.clear();
    if (wide.empty() || wide.size() > INT_MAX)
        return wide.empty();
    const int size = static_cast<int>(wide.size());
    const int count = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size,
                                            nullptr, 0, nullptr, nullptr);
    if (count <= 0)
        return false;
    utf8.resize(static_cast<std::size_t>(count));
    return ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, utf8.data(),
                                 count, nullptr, nullptr) == count;
}

UINT g_consoleCodePage = 0;

void restoreConsoleCodePage()
{
    std::fflush(stdout);
    std::fflush(stderr);
    ::SetConsoleOutputCP(g_consoleCodePage);
}

// A console shows bytes in its own code page; the tools print UTF-8 (file names, decoded text),
// so the console reads UTF-8 until the tool ends and then gets its code page back.
void useUtf8Console()
{
    const auto isConsole = [](DWORD which) {
        const HANDLE handle = ::GetStdHandle(which);
        DWORD mode = 0;
        return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
               ::GetConsoleMode(handle, &mode);
    };
    if (!isConsole(STD_OUTPUT_HANDLE) && !isConsole(STD_ERROR_HANDLE))
        return;
    const UINT previous = ::GetConsoleOutputCP();
    if (previous == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8))
        return;
    g_consoleCodePage = previous;
    std::atexit(restoreConsoleCodePage);
}

} // namespace

bool CloseFile(NativeFile file) noexcept
{
    return ::CloseHandle(handleOf(file));
}

File OpenForReading(const std::string& name, std::uint64_t& size, OpenFailure& failure)
{
    // Others may go on reading, writing or renaming the file while it is read, as on POSIX.
    File file =
        adopt(openFile(name, GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN));
    if (!file.valid()) {
        // A folder does not open as a file: its attributes tell it from a missing file.
        std::wstring wide;
        const DWORD attributes =
            widen(name, wide) ? ::GetFileAttributesW(wide.c_str()) : INVALID_FILE_ATTRIBUTES;
        failure =
            attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                ? OpenFailure::NotRegular
                : OpenFailure::Unreadable;
        return file;
    }
    switch (kindOf(handleOf(file.get()))) {
    case TFileKind::Regular:
        break;
    case TFileKind::Folder:
    case TFileKind::Other:
        failure = OpenFailure::NotRegular;
        return File();
    case TFileKind::Broken:
        failure = OpenFailure::Unreadable;
        return File();
    }
    if (!sizeOf(handleOf(file.get()), size)) {
        failure = OpenFailure::Unreadable;
        return File();
    }
    failure = OpenFailure::None;
    return file;
}

std::int64_t ReadSome(NativeFile file, char* data, std::size_t size)
{
    DWORD read = 0;
    const auto wanted = static_cast<DWORD>(size < kMaxChunk ? size : kMaxChunk);
    if (!::ReadFile(handleOf(file), data, wanted, &read, nullptr))
        return -1;
    return read;
}

bool WriteAll(NativeFile file, const char* data, std::size_t size)
{
    while (size > 0) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(size < kMaxChunk ? size : kMaxChunk);
        if (!::WriteFile(handleOf(file), data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

bool WriteAllAt(NativeFile file, const char* data, std::size_t size, std::uint64_t offset) noexcept
{
    while (size > 0) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(size < kMaxChunk ? size : kMaxChunk);
        if (!::WriteFile(handleOf(file), data, chunk, &written, &at) || written == 0)
            return false;
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

bool SeekToStart(NativeFile file)
{
    LARGE_INTEGER start{};
    return ::SetFilePointerEx(handleOf(file), start, nullptr, FILE_BEGIN);
}

bool Truncate(NativeFile file, std::uint64_t size) noexcept
{
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFileInformationByHandle(handleOf(file), FileEndOfFileInfo, &end, sizeof end);
}

bool Reserve(NativeFile file, std::uint64_t size)
{
    // With its end moved out, the file gets its room before a byte of the text goes in: a full
    // disk fails here.
    std::uint64_t now = 0;
    if (!sizeOf(handleOf(file), now))
        return false;
    return size <= now || Truncate(file, size);
}

bool Sync(NativeFile file) noexcept
{
    return ::FlushFileBuffers(handleOf(file));
}

std::string FollowLinks(const std::string& name)
{
    std::wstring wide;
    if (!widen(name, wide))
        return name;
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return name;
    // Opening follows every link; the handle then knows the path of the file itself.
    const File file = adopt(::CreateFileW(wide.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid())
        return name;
    constexpr DWORD kFlags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    const DWORD length = ::GetFinalPathNameByHandleW(handleOf(file.get()), nullptr, 0, kFlags);
    if (length == 0)
        return name;
    std::wstring path(length, L'\0');
    const DWORD written =
        ::GetFinalPathNameByHandleW(handleOf(file.get()), path.data(), length, kFlags);
    if (written == 0 || written >= length)
        return name;
    path.resize(written);
    return narrow(path);
}

Target LookAt(const std::string& path)
{
    // Opened for writing to learn whether the user may write it: a read-only file, one whose
    // rights forbid it, a folder and a file another program holds shut all fail here.
    const File file = adopt(openFile(path, FILE_READ_ATTRIBUTES | FILE_WRITE_DATA, kShareAll,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? TargetKind::Missing : TargetKind::Refused, false, {}};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!isRegular(handleOf(file.get()), info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        return {TargetKind::Refused, false, {}};
    return {TargetKind::Regular, info.nNumberOfLinks > 1, identityOf(info)};
}

CreateResult CreateNew(const std::string& name, bool /*replacing*/, File& file)
{
    file = adopt(openFile(name, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL));
    if (file.valid())
        return CreateResult::Created;
    switch (::GetLastError()) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return CreateResult::NameTaken;
    case ERROR_ACCESS_DENIED:
        return CreateResult::Denied;
    default:
        return CreateResult::Failed;
    }
}

// ReplaceFileW gives the new file the old one's attributes, rights and creation time itself.
bool TakeIdentity(NativeFile /*file*/, const FileIdentity& /*old*/)
{
    return true;
}

bool FinishNew(NativeFile file, const FileIdentity* /*old*/)
{
    return ::FlushFileBuffers(handleOf(file));
}

bool ReplaceWith(const std::string& newFile, const std::string& target, bool targetExists)
{
    std::wstring from;
    std::wstring to;
    if (!widen(newFile, from) || !widen(target, to))
        return false;
    if (!targetExists)
        return ::MoveFileExW(from.c_str(), to.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    // With a backup name, every failure of ReplaceFileW leaves the old file whole: under its own
    // name, or under the backup name, from where it is put back.
    const std::wstring backup = from + L".old";
    if (::ReplaceFileW(to.c_str(), from.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS,
                       nullptr, nullptr)) {
        ::DeleteFileW(backup.c_str());
        return true;
    }
    if (::GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        ::MoveFileExW(backup.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
    return false;
}

void Remove(const std::string& name) noexcept
{
    std::wstring wide;
    if (widen(name, wide))
        ::DeleteFileW(wide.c_str());
}

File OpenForUpdate(const std::string& path, const FileIdentity& checked, std::uint64_t& size)
{
    // Others may read meanwhile, but not write.
    File file = adopt(openFile(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file.valid() || !isRegular(handleOf(file.get()), info))
        return File();
    const FileIdentity now = identityOf(info);
    if (now.volume != checked.volume || now.index != checked.index ||
        !sizeOf(handleOf(file.get()), size))
        return File();
    return file;
}

std::size_t NameStart(std::string_view path)
{
    const auto separator = path.find_last_of("/\\");
    if (separator != std::string_view::npos)
        return separator + 1;
    // "C:name" is a name in the current folder of drive C.
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return path.size() >= 2 && path[1] == ':' && letter(path[0]) ? 2 : 0;
}

char Separator()
{
    return '\\';
}

bool CreateFolders(const std::string& folder)
{
    std::wstring wide;
    if (!widen(folder, wide))
        return false;
    const std::filesystem::path path(wide);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return !error && std::filesystem::is_directory(path, error);
}

TFileKind KindOf(const std::string& path)
{
    std::wstring wide;
    return widen(path, wide) && !wide.empty() ? kindOfName(wide) : TFileKind::Broken;
}

bool ListFolder(const std::string& path, std::vector<TFolderEntry>& entries, TFolderId& id)
{
    std::wstring wide;
    if (!widen(path, wide) || wide.empty())
        return false;
    // The identity is the folder's own, links and junctions followed: a junction back up the
    // tree leads to a folder already walked, which the walk then leaves.
    {
        const File folder = openToLookAt(wide);
        BY_HANDLE_FILE_INFORMATION info{};
        if (!folder.valid() || !::GetFileInformationByHandle(handleOf(folder.get()), &info) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            return false;
        const FileIdentity identity = identityOf(info);
        id = {identity.volume, identity.index};
    }
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        ::FindFirstFileExW(inFolder(wide, L"*").c_str(), FindExInfoBasic, &found,
                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) // the root of an empty drive has no "." to find
        return ::GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        TFolderEntry entry;
        const DWORD attributes = found.dwFileAttributes;
        if (!narrowExactly(name, entry.Name)) {
            entry.Name = narrow(name); // shown with replacement characters, and never opened
            entry.Kind = TFileKind::Broken;
        } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            // A symbolic link, a junction, or a file some service stands in for: what it leads
            // to decides.
            entry.Kind = kindOfName(inFolder(wide, name));
        } else if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
            entry.Kind = TFileKind::Other;
        } else {
            entry.Kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TFileKind::Folder
                                                                      : TFileKind::Regular;
        }
        entries.push_back(std::move(entry));
    } while (::FindNextFileW(search, &found));
    const bool complete = ::GetLastError() == ERROR_NO_MORE_FILES;
    ::FindClose(search);
    return complete;
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        arguments.push_back(narrow(wide[i]));
    ::LocalFree(wide);
    useUtf8Console();
    return arguments;
}

std::uint64_t ProcessId()
{
    return ::GetCurrentProcessId();
}

} // namespace syn::platform
