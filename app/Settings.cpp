// The settings file and the user's folders, with the modes that keep them private.
#include "Settings.h"

#include "SynEditError.h"
#include "WordListBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace app {

namespace {

// Reads and writes the user's settings through one QSettings object and works out the folders the
// program keeps for itself. Getters take what that object holds at the moment and fall back to a
// default or an empty value. Setters go through setList or setValue, which end in Sync, so a
// change reaches the file at once and the file's mode is narrowed again. File names are bytes
// outside and QString inside, converted on the way in and out. The folder functions are static and
// need no settings object; of them MakePrivateFolder alone touches the disk.
constexpr const char* kRecentFilesKey = "recentFiles";
constexpr const char* kApiScriptsKey = "apiScripts";
constexpr const char* kRecoveryDelayKey = "recoveryDelay";
constexpr const char* kWindowGeometryKey = "windowGeometry";
constexpr const char* kWindowStateKey = "windowState";
constexpr const char* kColourNamesKey = "colourNamesByKind";
constexpr const char* kOpenFilesInTabsKey = "openFilesInTabs";

// A folder needs the execute bit to be entered, a file here does not: 0700 against 0600.
constexpr auto kPrivateFolder = std::filesystem::perms::owner_all;
constexpr auto kPrivateFile =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// The reverse of the decodeName in setList, so that a name comes back from the settings as the
// bytes the file layer uses.
std::string localBytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

// The names are given here and not taken from the running application, so renaming that does not
// move the settings.
TSettings::TSettings()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Valdrenn"),
                 QStringLiteral("jass-edit"))
{
}

std::vector<std::string> TSettings::list(const char* key) const
{
    std::vector<std::string> values;
    // A missing key gives an empty list, and a value stored as a single string gives a list of
    // one.
    for (const QString& value : m_settings.value(QString::fromLatin1(key)).toStringList())
        values.push_back(localBytes(value));
    return values;
}

void TSettings::setList(const char* key, const std::vector<std::string>& values)
{
    QStringList list;
    for (const std::string& value : values)
        list << QFile::decodeName(value.c_str());
    m_settings.setValue(QString::fromLatin1(key), list);
    Sync();
}

std::vector<std::string> TSettings::RecentFiles() const
{
    return list(kRecentFilesKey);
}

void TSettings::SetRecentFiles(const std::vector<std::string>& files)
{
    setList(kRecentFilesKey, files);
}

void TSettings::AddRecentFile(const std::string& file)
{
    // Another editor may have added files since this one last looked.
    m_settings.sync();
    std::vector<std::string> files = RecentFiles();
    // Taken out before it goes in front, so a known file moves up: adding c to a, b, c gives c, a,
    // b. Names are compared as bytes, so two spellings of one file are two entries.
    std::erase(files, file);
    files.insert(files.begin(), file);
    // With eight files listed, a new one makes nine and the last, the oldest, drops out.
    if (files.size() > kMaxRecentFiles)
        files.resize(kMaxRecentFiles);
    SetRecentFiles(files);
}

void TSettings::RemoveRecentFile(const std::string& file)
{
    // The whole list is written back below, so it must first include what other editors have
    // stored.
    m_settings.sync();
    std::vector<std::string> files = RecentFiles();
    std::erase(files, file);
    SetRecentFiles(files);
}

std::vector<std::string> TSettings::ApiScripts() const
{
    return list(kApiScriptsKey);
}

void TSettings::SetApiScripts(const std::vector<std::string>& files)
{
    setList(kApiScriptsKey, files);
}

int TSettings::RecoveryDelay() const
{
    bool ok = false;
    const int delay = m_settings.value(QString::fromLatin1(kRecoveryDelayKey)).toInt(&ok);
    // A missing key, text that is no number, 0 and negative values give the default: "500" is
    // taken, "-5" becomes 3000.
    return ok && delay > 0 ? delay : kDefaultRecoveryDelay;
}

void TSettings::setValue(const char* key, const QVariant& value)
{
    m_settings.setValue(QString::fromLatin1(key), value);
    Sync();
}

QByteArray TSettings::WindowGeometry() const
{
    return m_settings.value(QString::fromLatin1(kWindowGeometryKey)).toByteArray();
}

QByteArray TSettings::WindowState() const
{
    return m_settings.value(QString::fromLatin1(kWindowStateKey)).toByteArray();
}

void TSettings::SetWindow(const QByteArray& geometry, const QByteArray& state)
{
    // Set without a sync of its own: the setValue after it writes both values in one go.
    m_settings.setValue(QString::fromLatin1(kWindowGeometryKey), geometry);
    setValue(kWindowStateKey, state);
}

bool TSettings::ColourNamesByKind() const
{
    return m_settings.value(QString::fromLatin1(kColourNamesKey), false).toBool();
}

void TSettings::SetColourNamesByKind(bool on)
{
    setValue(kColourNamesKey, on);
}

bool TSettings::OpenFilesInTabs() const
{
    return m_settings.value(QString::fromLatin1(kOpenFilesInTabsKey), false).toBool();
}

void TSettings::SetOpenFilesInTabs(bool on)
{
    setValue(kOpenFilesInTabsKey, on);
}

void TSettings::Sync()
{
    m_settings.sync();
    // QSettings creates the file and folder with the default modes; they are narrowed after.
    const std::filesystem::path file(localBytes(m_settings.fileName()));
    std::error_code error;
    // There may be no file before the first value is set, and then there is nothing to narrow.
    if (std::filesystem::exists(file, error)) {
        std::filesystem::permissions(file, kPrivateFile, error);
        std::filesystem::permissions(file.parent_path(), kPrivateFolder, error);
    }
}

std::string TSettings::FileName() const
{
    return localBytes(m_settings.fileName());
}

std::string TSettings::UserFolder()
{
    // What AppConfigLocation names for organisation "Valdrenn" and application "jass-edit",
    // whatever name the running application has been given.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return localBytes(config + QStringLiteral("/Valdrenn/jass-edit"));
}

std::string TSettings::RecoveryFolder()
{
    // The XDG base directory rule: a relative XDG_STATE_HOME is ignored.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // With "/srv/me" the result is "/srv/me/jass-edit/recovery"; unset, empty or "state" gives the
    // folder under the home directory. Nothing is created here.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return localBytes(state + QStringLiteral("/jass-edit/recovery"));
}

void TSettings::MakePrivateFolder(const std::string& folder)
{
    wordlists::CreateFolder(folder);
    std::error_code error;
    // Done for a folder that already existed as well. Just this last folder is narrowed; parents
    // keep their modes.
    std::filesystem::permissions(folder, kPrivateFolder, error);
    // A folder that cannot be made private counts as not created, so TRecoveryStore::Write stops
    // before it puts any text there.
    if (error)
        throw syn::ESynError(syn::FormatMessage(wordlists::kCannotCreateFolder, folder));
}

} // namespace app
