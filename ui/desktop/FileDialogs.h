// The open and save dialogs: their settings and memory, and the seam that shows them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QWidget;

namespace ui {

enum class TFileDialogKind
{
    Open,
    Save,
    Folder, // chooses an existing folder; FileName is the folder
};

// What the window stores with a file dialog, and what the dialog remembers between uses.
struct TFileDialog
{
    TFileDialogKind Kind = TFileDialogKind::Open;
    std::string Filter;     // description and pattern pairs: "AI Files|*.ai|J Files|*.j"
    int FilterIndex = 1;    // from 1; 0 opens on the first pair too
    std::string DefaultExt; // added by the dialog to a typed name without one (".ai")
    std::string FileName;   // the name last confirmed, full path
    // The folder the dialog opens in, with FileName's own name preselected; empty: FileName's
    // folder.
    std::string InitialDir;
    bool MultiSelect = false;           // an open dialog that takes several existing files
    std::vector<std::string> FileNames; // every name last confirmed, FileName first
};

struct TFileDialogAnswer
{
    std::string FileName;               // full path
    int FilterIndex = 1;                // the pair chosen, from 1
    std::vector<std::string> FileNames; // with MultiSelect, every file chosen
};

class IFileDialogs
{
public:
    virtual ~IFileDialogs() = default;
    // Shows the dialog modally, opening on its remembered name and filter; nothing when the user
    // cancels.
    virtual std::optional<TFileDialogAnswer> Show(const TFileDialog& dialog) = 0;
};

// Shows the dialog. A confirmed name and filter become what the dialog opens on next time; a
// cancelled use changes nothing. Returns whether a name was confirmed.
bool Execute(TFileDialog& dialog, IFileDialogs& dialogs);

// The filter's (description, pattern) pairs.
std::vector<std::pair<std::string, std::string>> FilterPairs(std::string_view filter);

// Qt's file dialogs.
class QtFileDialogs final : public IFileDialogs
{
public:
    explicit QtFileDialogs(QWidget* parent) : m_parent(parent) {}
    std::optional<TFileDialogAnswer> Show(const TFileDialog& dialog) override;

private:
    QWidget* m_parent;
};

} // namespace ui
