// Whole-file reads, and saves that replace a file by renaming a new one over it or, where that
// would not keep the file the user had, write into it in place. The steps are the same on every
// system; Platform*.cpp makes each call.
#include "FileIO.h"

#include "LargeBuffer.h"
#include "Platform.h"
#include "SynEditError.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace syn {

namespace {

constexpr std::size_t kMinReadBuffer = std::size_t{1} << 16;
constexpr int kTempNameAttempts = 100;

[[noreturn]] void fail(std::string_view message, const std::string& fileName = {})
{
    throw ESynError(FormatMessage(message, fileName));
}

// Reads from `file` to its end, which `size` says is that far. False on a read error.
bool readToEnd(NativeFile file, std::uint64_t size, FileBytes& bytes)
{
    // One byte more than the size, so that the end shows as a read of zero bytes and a file
    // that grew while being read still comes whole.
    std::size_t capacity = static_cast<std::size_t>(size) + 1;
    bytes = FileBytes{std::make_unique_for_overwrite<char[]>(capacity), 0};
    AdviseHugePages(bytes.data.get(), capacity);
    for (;;) {
        if (bytes.size == capacity) {
            const std::size_t grown = capacity < kMinReadBuffer ? kMinReadBuffer : capacity * 2;
            auto larger = std::make_unique_for_overwrite<char[]>(grown);
            std::memcpy(larger.get(), bytes.data.get(), bytes.size);
            bytes.data = std::move(larger);
            capacity = grown;
        }
        const std::int64_t n =
            platform::ReadSome(file, bytes.data.get() + bytes.size, capacity - bytes.size);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.size += static_cast<std::size_t>(n);
    }
}

// A name beside the target that no other save picks: ".NAME.xxxxxx.tmp".
std::string tempNameFor(const std::string& target, int attempt)
{
    static unsigned counter = 0;
    const auto now = static_cast<std::uint64_t>(
        std::chrono::system_clock::now().time_since_epoch() / std::chrono::nanoseconds(1));
    const std::uint64_t seed = (now % 1000000000u) ^ (platform::ProcessId() << 20) ^
                               (++counter * 7919u) ^ static_cast<std::uint64_t>(attempt);
    const std::size_t nameStart = platform::NameStart(target);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%06lx.tmp",
                  static_cast<unsigned long>(seed & 0xFFFFFFu));
    return target.substr(0, nameStart) + "." + target.substr(nameStart) + suffix;
}

// Puts the old bytes and length back after a failed write in place. Should this fail too, the
// error already on its way stands, and the editor still holds the text to save elsewhere.
void restoreOldBytes(NativeFile file, const FileBytes& old) noexcept
{
    if (!platform::WriteAllAt(file, old.data.get(), old.size, 0) ||
        !platform::Truncate(file, old.size))
        return;
    platform::Sync(file);
}

// Writes the text into the file itself, for where a new file renamed over it would not be the
// file the user had. The space is reserved first, so that a full disk fails before a byte
// changes. The old bytes are kept in memory until the new ones are on disk and written back on
// failure: memory is enough, since the copy only has to outlive this call, and every failure
// the program can see (a write or flush error, a limit on file sizes) comes back here. A crash
// or power loss while writing leaves the new bytes with the end of the old ones after them; a
// copy on disk would need a folder we may write, which is often what is missing here.
void writeInPlace(const std::string& target, const std::string& fileName,
                  const platform::FileIdentity& checked, std::size_t size,
                  const std::function<void(FileWriter&)>& produce)
{
    // Still the file checked before, not something put in its place since.
    std::uint64_t oldSize = 0;
    platform::File file = platform::OpenForUpdate(target, checked, oldSize);
    if (!file.valid())
        fail(kCannotCreateFile, fileName);
    FileBytes old;
    if (!readToEnd(file.get(), oldSize, old))
        fail(kStreamWriteError);

    if (size > 0 && !platform::Reserve(file.get(), size)) {
        // Where the system reserves by writing, the file may have grown past its old end; the
        // old bytes themselves are untouched.
        platform::Truncate(file.get(), old.size);
        fail(kStreamWriteError);
    }
    try {
        if (!platform::SeekToStart(file.get()))
            fail(kStreamWriteError);
        FileWriter writer(file.get());
        produce(writer);
        writer.flush();
        // The new bytes lie over the start of the old ones: cut what is left of those, and what
        // was reserved beyond the text.
        if (!platform::Truncate(file.get(), writer.written()))
            fail(kStreamWriteError);
        if (!platform::Sync(file.get()))
            fail(kStreamWriteError);
    } catch (...) {
        restoreOldBytes(file.get(), old);
        throw;
    }
    if (!file.close())
        fail(kStreamWriteError);
}

} // namespace

FileBytes ReadWholeFile(const std::string& fileName)
{
    std::uint64_t size = 0;
    // Only a regular file has an end: a pipe would block the window, a device fill the memory.
    const platform::File file = platform::OpenForReading(fileName, size);
    if (!file.valid())
        fail(kCannotOpenFile, fileName);
    FileBytes bytes;
    if (!readToEnd(file.get(), size, bytes))
        fail(kStreamReadError);
    return bytes;
}

bool IsFolder(const std::string& path)
{
    return platform::KindOf(path) == TFileKind::Folder;
}

bool ReadFolder(const std::string& path, std::vector<TFolderEntry>& entries, TFolderId& id)
{
    entries.clear();
    if (!platform::ListFolder(path, entries, id)) {
        entries.clear();
        return false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const TFolderEntry& a, const TFolderEntry& b) { return a.Name < b.Name; });
    return true;
}

void TFileReader::reserve(std::size_t capacity)
{
    if (capacity <= m_capacity)
        return;
    // Grown in steps, so that files of slowly rising sizes do not each allocate.
    capacity = std::max(capacity, m_capacity + m_capacity / 2);
    m_data.reset();
    m_capacity = 0;
    m_data = std::make_unique_for_overwrite<char[]>(capacity);
    m_capacity = capacity;
}

TReadOutcome TFileReader::Read(const std::string& fileName, std::size_t maxSize)
{
    m_size = 0;
    std::uint64_t fileSize = 0;
    platform::OpenFailure failure = platform::OpenFailure::None;
    const platform::File file = platform::OpenForReading(fileName, fileSize, failure);
    if (!file.valid())
        return failure == platform::OpenFailure::NotRegular ? TReadOutcome::NotRegular
                                                            : TReadOutcome::Unreadable;
    if (fileSize > maxSize)
        return TReadOutcome::TooLarge;
    // One byte more than the size, so that the end shows as a read of zero bytes; a file that
    // grows while it is read is taken up to one byte beyond the limit, and then refused.
    const std::size_t ceiling = maxSize < SIZE_MAX ? maxSize + 1 : maxSize;
    reserve(static_cast<std::size_t>(fileSize) + 1);
    for (;;) {
        if (m_size == m_capacity) {
            if (m_size >= ceiling) {
                m_size = 0;
                return TReadOutcome::TooLarge;
            }
            const std::size_t grown = std::min(std::max(m_capacity * 2, kMinReadBuffer), ceiling);
            auto larger = std::make_unique_for_overwrite<char[]>(grown);
            std::memcpy(larger.get(), m_data.get(), m_size);
            m_data = std::move(larger);
            m_capacity = grown;
        }
        const std::int64_t n =
            platform::ReadSome(file.get(), m_data.get() + m_size, m_capacity - m_size);
        if (n < 0) {
            m_size = 0;
            return TReadOutcome::Unreadable;
        }
        if (n == 0)
            break;
        m_size += static_cast<std::size_t>(n);
    }
    if (m_size > maxSize) {
        m_size = 0;
        return TReadOutcome::TooLarge;
    }
    return TReadOutcome::Read;
}

std::string ReadFileText(const std::string& fileName)
{
    const FileBytes bytes = ReadWholeFile(fileName);
    return std::string(bytes.data.get(), bytes.size);
}

FileWriter::FileWriter(NativeFile file)
    : m_file(file), m_buffer(std::make_unique_for_overwrite<char[]>(kBufferSize))
{
}

FileWriter::~FileWriter() = default;

void FileWriter::writeLarge(std::string_view bytes)
{
    flush();
    if (bytes.size() >= kBufferSize) {
        if (!platform::WriteAll(m_file, bytes.data(), bytes.size()))
            fail(kStreamWriteError);
        m_written += bytes.size();
        return;
    }
    std::memcpy(m_buffer.get(), bytes.data(), bytes.size());
    m_used = bytes.size();
}

void FileWriter::flush()
{
    const std::size_t used = m_used;
    m_used = 0;
    if (!platform::WriteAll(m_file, m_buffer.get(), used))
        fail(kStreamWriteError);
    m_written += used;
}

struct TSafeFileWrite::Identity
{
    platform::FileIdentity checked;
};

TSafeFileWrite::TSafeFileWrite(const std::string& fileName, std::size_t size,
                               std::function<void(FileWriter&)> produce)
    : m_fileName(fileName), m_target(platform::FollowLinks(fileName)), m_size(size),
      m_produce(std::move(produce))
{
    if (platform::NameStart(m_target) == m_target.size())
        fail(kCannotCreateFile, fileName);

    // Only a regular file takes a text whole: a pipe would block the window until someone reads
    // it, a device would swallow the text or keep part of it. A file nobody may write is refused
    // as a read-only file is refused elsewhere, rather than silently replaced.
    const platform::Target target = platform::LookAt(m_target);
    if (target.kind == platform::TargetKind::Refused)
        fail(kCannotCreateFile, fileName);
    const bool exists = target.kind == platform::TargetKind::Regular;
    m_replacing = exists;
    auto inPlace = [&] { m_old = std::make_unique<Identity>(Identity{target.identity}); };
    // A new file renamed over one of several names would leave the others the old text.
    if (exists && target.keepInPlace) {
        inPlace();
        return;
    }

    platform::File file;
    platform::CreateResult created = platform::CreateResult::Failed;
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        m_tempName = tempNameFor(m_target, attempt);
        created = platform::CreateNew(m_tempName, exists, file);
        if (created != platform::CreateResult::NameTaken)
            break;
    }
    if (created != platform::CreateResult::Created) {
        m_tempName.clear();
        // A folder that takes no new file may still hold a file the user may write.
        if (exists && created == platform::CreateResult::Denied) {
            inPlace();
            return;
        }
        fail(kCannotCreateFile, fileName);
    }

    if (exists && !platform::TakeIdentity(file.get(), target.identity)) {
        // Renamed, the new file would belong to someone else than the old one.
        file.close();
        platform::Remove(m_tempName);
        m_tempName.clear();
        inPlace();
        return;
    }
    try {
        FileWriter writer(file.get());
        m_produce(writer);
        writer.flush();
        if (!platform::FinishNew(file.get(), exists ? &target.identity : nullptr))
            fail(kStreamWriteError);
        if (!file.close())
            fail(kStreamWriteError);
    } catch (...) {
        file = platform::File();
        platform::Remove(m_tempName);
        throw;
    }
}

TSafeFileWrite::~TSafeFileWrite()
{
    if (!m_committed && !m_tempName.empty())
        platform::Remove(m_tempName);
}

void TSafeFileWrite::Commit()
{
    if (m_committed)
        return;
    if (m_old) {
        writeInPlace(m_target, m_fileName, m_old->checked, m_size, m_produce);
        m_committed = true;
        return;
    }
    if (!platform::ReplaceWith(m_tempName, m_target, m_replacing))
        fail(kStreamWriteError);
    m_committed = true;
}

void WriteFileSafely(const std::string& fileName, std::size_t size,
                     const std::function<void(FileWriter&)>& produce)
{
    TSafeFileWrite write(fileName, size, produce);
    write.Commit();
}

void WriteFileSafely(const std::string& fileName, std::string_view bytes)
{
    WriteFileSafely(fileName, bytes.size(), [bytes](FileWriter& writer) { writer.write(bytes); });
}

void CreateFolders(const std::string& folder)
{
    if (folder.empty() || !platform::CreateFolders(folder))
        fail(kCannotCreateFolder, folder);
}

std::string PathInFolder(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    if (!path.empty() && platform::NameStart(path) != path.size())
        path += platform::Separator();
    path += name;
    return path;
}

std::string_view FileNameOf(std::string_view path)
{
    return path.substr(platform::NameStart(path));
}

} // namespace syn
