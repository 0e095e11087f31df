// The document the window shows: the file its text belongs to, the unsaved-work questions, the
// file commands' logic, and where the program's own data files are looked up. The window only
// wires menus and dialogs to it.
#pragma once

#include "FileDialogs.h"
#include "MessageBoxes.h"
#include "Signal.h"
#include "SynEdit.h"

#include <string>
#include <vector>

namespace app {

class TDocument
{
public:
    TDocument(syn::TSynEdit& editor, ui::IFileDialogs& fileDialogs, ui::IMessageBoxes& boxes,
              ui::TFileDialog& openDialog, ui::TFileDialog& saveDialog);

    // The full name of the file the text belongs to; empty for an untitled text.
    const std::string& FileName() const { return m_fileName; }
    void SetFileName(std::string fileName);
    syn::TSynEdit& Editor() const { return m_editor; }

    // Asks before edited text is discarded; false when the user cancels or saving fails.
    bool ConfirmDiscard();
    // An empty untitled text.
    void New();
    // Loads a file; a load that fails keeps the text and the name it had, so that a later Save
    // cannot write the old text under the name of the file that could not be read.
    void Open(const std::string& fileName);
    // Asks for a file and opens it; false when the dialog was cancelled.
    bool OpenWithDialog();
    // Save writes to the file the text belongs to or, for an untitled text, does Save As. Both
    // return false when a dialog or question was cancelled and throw when writing fails.
    bool Save();
    bool SaveAs();

    // The file name or the saved state changed.
    syn::TSignal<> OnChanged;

private:
    void write(const std::string& fileName);

    syn::TSynEdit& m_editor;
    ui::IFileDialogs& m_fileDialogs;
    ui::IMessageBoxes& m_boxes;
    ui::TFileDialog& m_openDialog;
    ui::TFileDialog& m_saveDialog;
    std::string m_fileName;
};

// Where a data file of the program (a word list) is looked for: the folders in order (an empty
// one is the working directory), the first that holds it wins; when none does, the name as
// given, so that a failure names the file the user expects.
class TDataPaths
{
public:
    explicit TDataPaths(std::vector<std::string> folders) : m_folders(std::move(folders)) {}
    const std::vector<std::string>& Folders() const { return m_folders; }
    std::string Find(const std::string& name) const;

private:
    std::vector<std::string> m_folders;
};

} // namespace app
