// The recovery copies' names, their header and the search for copies a crashed run left.
#include "Recovery.h"

#include "FileIO.h"
#include "Settings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <system_error>
#include <unistd.h>

namespace app {

namespace {

// "jass-edit recovery copy\npid N\nfile LENGTH\nNAME\n" and then the text: the name is counted,
// not cut at a line break, since a file name may hold one.
constexpr std::string_view kMagic = "jass-edit recovery copy\n";
// The copies of named documents begin with sixteen hex digits, so the "u" in front keeps the
// untitled ones apart from them.
constexpr std::string_view kUntitledPrefix = "untitled-";

// FNV-1a: stable from run to run and machine to machine, unlike std::hash.
std::uint64_t fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // Without the cast a byte above 127 could be sign-extended and change the upper bits of
        // the hash as well.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

// Read takes the parts back in this order. For the file "a.j" and process 42, "pid 42\nfile
// 3\na.j\n" follows the magic line; an untitled text gives length 0 and an empty name line.
std::string header(const std::string& fileName)
{
    return std::string(kMagic) + "pid " + std::to_string(::getpid()) + "\nfile " +
           std::to_string(fileName.size()) + "\n" + fileName + "\n";
}

// Reads "KEY NUMBER\n" at `at` and moves past it.
bool readField(std::string_view bytes, std::size_t& at, std::string_view key, long& value)
{
    if (bytes.substr(at, key.size() + 1) != std::string(key) + ' ')
        return false;
    const char* first = bytes.data() + at + key.size() + 1;
    const char* last = bytes.data() + bytes.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // The end is tested before *end is read. from_chars accepts a minus sign, so a negative number
    // has to be refused here.
    if (error != std::errc() || end == last || *end != '\n' || value < 0)
        return false;
    // In "pid 42\n" the number starts 4 bytes in and ends at 6, so `at` moves on by 7: just past
    // the line break, and never beyond the end of the bytes.
    at = static_cast<std::size_t>(end - bytes.data()) + 1;
    return true;
}

bool running(long pid)
{
    // kill() takes 0 and negative numbers as process groups, so they must not reach it. Signal 0
    // below sends nothing and just asks whether the process exists.
    if (pid <= 0)
        return false;
    if (pid == ::getpid())
        return true;
    // A process of another user counts too: its copy is not ours to offer.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

std::string TRecoveryStore::PathFor(const std::string& fileName) const
{
    const std::filesystem::path folder(m_folder);
    if (!fileName.empty()) {
        char hash[17];
        const auto end = std::to_chars(hash, hash + 16, fnv1a(fileName), 16).ptr;
        // to_chars writes no leading zeros, so short hashes are padded: 1a2b gets 12 zeros in
        // front. The width stays at 16 digits.
        std::string name(16 - static_cast<std::size_t>(end - hash), '0');
        name.append(hash, end);
        name += '-' + std::filesystem::path(fileName).filename().string();
        return (folder / name).string();
    }
    std::error_code error;
    for (int n = 1;; ++n) {
        const std::filesystem::path path =
            folder / (std::string(kUntitledPrefix) + std::to_string(n));
        // In a folder that does not exist yet the first name is free, which gives "untitled-1".
        // Nothing is created here; the name is taken once Write has made the file.
        if (!std::filesystem::exists(path, error))
            return path.string();
    }
}

void TRecoveryStore::Write(const std::string& path, const std::string& fileName,
                           const syn::TSynEditStringList& lines) const
{
    // MakePrivateFolder narrows just the folder it is given, so the parent needs a call of its
    // own, and gets it first.
    TSettings::MakePrivateFolder(std::filesystem::path(m_folder).parent_path().string());
    TSettings::MakePrivateFolder(m_folder);
    const std::string head = header(fileName);
    const std::string_view lineBreak =
        lines.LineBreakStyle() == syn::TLineBreakStyle::CRLF ? "\r\n" : "\n";
    const int count = lines.Count();
    // Counts the same bytes that the callback writes: with CRLF the lines "ab" and "c" add 4 and 3
    // to the header. The last line gets a break too.
    std::size_t size = head.size();
    for (int i = 0; i < count; ++i)
        size += lines.Get(i).size() + lineBreak.size();
    syn::WriteFileSafely(path, size, [&](syn::FileWriter& writer) {
        writer.write(head);
        for (int i = 0; i < count; ++i) {
            writer.write(lines.Get(i));
            writer.write(lineBreak);
        }
    });
    // A new file is made with the default mode; a replaced one keeps the mode it had.
    std::error_code error;
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
}

void TRecoveryStore::Remove(const std::string& path) noexcept
{
    // The overload with an error code reports failure without throwing, as noexcept needs; a file
    // already gone is no error.
    std::error_code error;
    std::filesystem::remove(path, error);
}

std::optional<TRecoveryCopy> TRecoveryStore::Read(const std::string& path)
{
    std::string bytes;
    try {
        bytes = syn::ReadFileText(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!bytes.starts_with(kMagic))
        return std::nullopt;
    std::size_t at = kMagic.size();
    TRecoveryCopy copy;
    long nameLength = 0;
    if (!readField(bytes, at, "pid", copy.Pid) || !readField(bytes, at, "file", nameLength))
        return std::nullopt;
    const auto length = static_cast<std::size_t>(nameLength);
    // Compared by subtraction, so that a huge length in the header cannot overflow a sum. The 1 is
    // for the line break after the name; the text behind it may be empty.
    if (bytes.size() - at < length + 1 || bytes[at + length] != '\n')
        return std::nullopt;
    copy.Path = path;
    copy.FileName = bytes.substr(at, length);
    copy.Text = bytes.substr(at + length + 1);
    std::error_code error;
    // If the time cannot be read it becomes the earliest one, and Orphans sorts the copy last.
    copy.Written = std::filesystem::last_write_time(path, error);
    return copy;
}

std::vector<TRecoveryCopy> TRecoveryStore::Orphans() const
{
    std::vector<TRecoveryCopy> copies;
    std::error_code error;
    // Before the first copy is written there may be no folder, which simply means no copies.
    std::filesystem::directory_iterator entries(m_folder, error);
    if (error)
        return copies;
    for (const std::filesystem::directory_entry& entry : entries) {
        if (!entry.is_regular_file(error))
            continue;
        std::optional<TRecoveryCopy> copy = Read(entry.path().string());
        if (copy && !running(copy->Pid))
            copies.push_back(std::move(*copy));
    }
    std::sort(copies.begin(), copies.end(),
              [](const TRecoveryCopy& a, const TRecoveryCopy& b) { return a.Written > b.Written; });
    return copies;
}

} // namespace app
