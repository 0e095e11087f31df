// The document the window shows: the file its text belongs to, the unsaved-work questions, the
// file commands' logic, its recovery copy, the checks for changes other programs make to its
// file, and where the program's own data files are looked up. The window only wires menus,
// dialogs and timers to it.
#pragma once

#include "FileDialogs.h"
#include "FileStamp.h"
#include "MessageBoxes.h"
#include "Recovery.h"
#include "Signal.h"
#include "SynEdit.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What a file on disk looked like; the stamp of the file the text was last loaded from or saved
// to is the text's own (TSynDocument::FileStamp).
using TFileStamp = syn::TFileStamp;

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
    // Asks for a file to open in the open dialog, shown in this document's folder; nothing when
    // the dialog was cancelled.
    std::optional<std::string> AskFileToOpen();
    // Save writes to the file the text belongs to or, for an untitled text, does Save As. Both
    // return false when a dialog or question was cancelled and throw when writing fails. When
    // another program has changed the file since it was loaded or saved, Save asks first.
    bool Save();
    bool SaveAs();

    // --- Changes other programs make to the file ---
    // Whether the file exists and differs from what the text was last loaded from or saved to.
    bool ChangedOnDisk() const;
    // After a change was reported: a text without edits is offered a reload, once per change;
    // edited text waits for Save's question.
    void CheckDisk();

    // --- The recovery copy ---
    // Where copies go; without a store the document keeps none.
    void SetRecoveryStore(const TRecoveryStore* store) { m_recovery = store; }
    // Writes the edited text to its copy, or removes the copy once nothing is left to lose.
    void SaveRecoveryCopy();
    void RemoveRecoveryCopy();
    const std::string& RecoveryCopyPath() const { return m_copyPath; }
    // The copy's text as an edited text under the copy's file name, one undo step over the file
    // as it is on disk (or over an empty text), so Undo shows what the file holds.
    void Recover(const TRecoveryCopy& copy);

    // The file name or the saved state changed.
    syn::TSignal<> OnChanged;
    // A file was opened, or saved under a name chosen for it: for the recent files.
    syn::TSignal<const std::string&> OnFileUsed;

private:
    void write(const std::string& fileName);
    void loaded();
    // Before overwriting the file: false when another program changed it and the user keeps it.
    bool mayOverwrite(const std::string& fileName);
    void openInFolderOfFile(ui::TFileDialog& dialog) const;

    syn::TSynEdit& m_editor;
    ui::IFileDialogs& m_fileDialogs;
    ui::IMessageBoxes& m_boxes;
    ui::TFileDialog& m_openDialog;
    ui::TFileDialog& m_saveDialog;
    std::string m_fileName;
    TFileStamp m_askedStamp; // the last change the user was asked about
    bool m_checkingDisk = false;
    const TRecoveryStore* m_recovery = nullptr;
    std::string m_copyPath; // the text's copy once one was written
};

// Where a data file of the program (a word list) is looked for: the folders in order (an empty
// one is the working directory), the first that holds it wins; when none does, the name as
// given, so that a failure names the file the user expects.
class TDataPaths
{
public:
    explicit TDataPaths(std::vector<std::string> folders) : m_folders(std::move(folders)) {}
    // The editor's order: the working directory, the user's folder, then the installed
    // <dir of the executable>/../share/jass-edit/wordlists.
    static TDataPaths ForEditor(const std::string& userFolder, const std::string& programFolder);

    const std::vector<std::string>& Folders() const { return m_folders; }
    std::string Find(const std::string& name) const;
    // Files that belong together (the two word lists, line for line) come from one folder: the
    // first that holds any of them. The working directory ("") when none does, so that the
    // boxes name the files as the user knows them.
    std::string FolderOf(std::initializer_list<const char*> names) const;
    // A name in a folder found by FolderOf.
    static std::string PathIn(const std::string& folder, const std::string& name);

private:
    std::vector<std::string> m_folders;
};

// A file name as the document keeps it: absolute, so that copies, recent files and the
// changed-on-disk checks do not depend on the working directory.
std::string AbsoluteFileName(const std::string& fileName);

} // namespace app
