// The program's settings and the user's own folders: one QSettings file (organisation "Valdrenn",
// application "jass-edit", the native format: $XDG_CONFIG_HOME/Valdrenn/jass-edit.conf), kept
// private to the user like everything else the program writes for itself.
#pragma once

#include <QSettings>

#include <cstddef>
#include <string>
#include <vector>

namespace app {

class TSettings
{
public:
    static constexpr std::size_t kMaxRecentFiles = 8;
    static constexpr int kDefaultRecoveryDelay = 3000; // milliseconds

    TSettings();
    TSettings(const TSettings&) = delete;
    TSettings& operator=(const TSettings&) = delete;

    // File names are bytes as the file layer takes them.
    // The files last opened or saved, the latest first.
    std::vector<std::string> RecentFiles() const;
    void SetRecentFiles(const std::vector<std::string>& files);
    // Puts a file at the top of the recent files, once, and keeps the newest kMaxRecentFiles.
    void AddRecentFile(const std::string& file);
    void RemoveRecentFile(const std::string& file);
    // The API scripts in checking order, as the API Scripts dialog sets them.
    std::vector<std::string> ApiScripts() const;
    void SetApiScripts(const std::vector<std::string>& files);
    // How long after a change the recovery copy is written ("recoveryDelay", milliseconds).
    int RecoveryDelay() const;

    // The window as the user left it: its place and size, and its panels. Empty until a window
    // closed once, so the first start shows the window as designed.
    QByteArray WindowGeometry() const;
    QByteArray WindowState() const;
    void SetWindow(const QByteArray& geometry, const QByteArray& state);
    // View > Colour names by kind, and View > Open Files in Tabs (off at first: Open then
    // replaces the current document, as it always did).
    bool ColourNamesByKind() const;
    void SetColourNamesByKind(bool on);
    bool OpenFilesInTabs() const;
    void SetOpenFilesInTabs(bool on);

    // Writes what changed and makes the file (0600) and its folder (0700) the user's alone.
    // Every setter syncs, so other running editors see the change.
    void Sync();
    std::string FileName() const;

    // The user's folder for the program's data files (the word lists): the application config
    // folder, $XDG_CONFIG_HOME/Valdrenn/jass-edit (~/.config/Valdrenn/jass-edit).
    static std::string UserFolder();
    // Where recovery copies go: $XDG_STATE_HOME/jass-edit/recovery (~/.local/state/...).
    static std::string RecoveryFolder();
    // Creates the folder with its missing parents and makes it the user's alone (0700). Throws
    // ESynError "Cannot create folder %s".
    static void MakePrivateFolder(const std::string& folder);

private:
    std::vector<std::string> list(const char* key) const;
    void setList(const char* key, const std::vector<std::string>& values);
    void setValue(const char* key, const QVariant& value);

    QSettings m_settings;
};

} // namespace app
