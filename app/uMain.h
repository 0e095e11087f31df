// TForm1: the main window with its documents (one tab each), menu, dialogs and command handlers.
#pragma once

#include "CheckController.h"
#include "Document.h"
#include "ErrorGuard.h"
#include "FileDialogs.h"
#include "FindReplaceDialogs.h"
#include "LanguageFeatures.h"
#include "MessageBoxes.h"
#include "SynCompletionProposal.h"
#include "SynEditPlatform.h"
#include "SynEditView.h"
#include "SynHighlighterJASS.h"
#include "ToolDialogs.h"
#include "Workspace.h"

#include <QMainWindow>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class FindInFilesDock;
} // namespace ui

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QFileSystemWatcher;
class QLabel;
class QMenu;
class QMenuBar;
class QTimer;

namespace app {
class TRecoveryStore;
class TSettings;
} // namespace app

// The desktop services the window uses; members left empty get Qt's.
struct TDesktop
{
    ui::IFileDialogs* FileDialogs = nullptr;
    ui::IMessageBoxes* MessageBoxes = nullptr;
    syn::IBeep* Beep = nullptr;
    syn::IClipboard* Clipboard = nullptr;
    ui::IToolDialogs* ToolDialogs = nullptr;
};

class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(const TDesktop& desktop = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // The full name of the file the current text belongs to; empty for an untitled text.
    const std::string& CurrentFileName() const { return Document().FileName(); }
    // The current document, its tab, and all of them.
    app::TDocument& Document() const { return m_workspace->Current()->Document(); }
    app::TDocumentTab& CurrentTab() const { return *m_workspace->Current(); }
    app::TWorkspace& Workspace() const { return *m_workspace; }
    app::TLanguageFeatures& Language() const { return *m_language; }
    app::TCheckService& Checks() const { return *m_checks; }
    syn::TSynJASSSyn* Highlighter() const { return m_highlighter.get(); }
    ui::IMessageBoxes& MessageBoxes() const { return *m_boxes; }
    app::TSettings& Settings() const { return *m_settings; }
    const app::TRecoveryStore& RecoveryStore() const { return *m_recovery; }
    const app::TDataPaths& DataPaths() const { return m_dataPaths; }
    // The status bar's message beside its fields ("Not found", "3 replacements", ...).
    QString StatusMessage() const;

    ui::FindInFilesDock* FindInFiles() const { return m_findInFiles; }

    // After FormCreate, before the window shows: offers the recovery copies that crashed runs
    // left, then opens each of `fileNames` (from the command line) in a tab of its own, the first
    // one current. With files, only their own copies are offered.
    void StartUp(const std::vector<std::string>& fileNames);

    // Opens a file in a tab and puts the caret at a line and byte column (1-based; 0 leaves the
    // caret where it is). A file that is open already shows its tab; otherwise it takes the
    // place of an untouched untitled text or gets a new tab. Go to definition, the panels and
    // Find in Files come here. False when the file could not be opened: the error box said why.
    bool OpenFileAt(const std::string& fileName, int line = 0, int byteColumn = 0);
    // Opens each file in a tab (dropped files, the command line); the first one becomes current.
    void OpenFilesInTabs(const std::vector<std::string>& fileNames);

    // --- Components ---
    // The current document's editor view.
    ui::SynEditView* SynEdit1 = nullptr;
    ui::TSynCompletionProposal* SynCmpPrp = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* OpenInNewTab1 = nullptr;
    QMenu* RecentFiles1 = nullptr;
    QAction* N3 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
    QAction* N14 = nullptr;
    QAction* Close1 = nullptr;
    QAction* CloseOthers1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* Undo1 = nullptr;
    QAction* Redo = nullptr;
    QAction* N6 = nullptr;
    QAction* Cut1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* N5 = nullptr;
    QAction* Find1 = nullptr;
    QAction* FindNext1 = nullptr;
    QAction* FindPrevious1 = nullptr;
    QAction* Replace1 = nullptr;
    QAction* FindInFiles1 = nullptr;
    QAction* N7 = nullptr;
    QAction* GoToLine1 = nullptr;
    QAction* BuildWordLists1 = nullptr;
    QMenu* View1 = nullptr;
    QAction* ShowProblems1 = nullptr;
    QAction* ShowOutline1 = nullptr;
    QAction* N10 = nullptr;
    QAction* ColourNames1 = nullptr;
    QAction* N15 = nullptr;
    QAction* NextTab1 = nullptr;
    QAction* PreviousTab1 = nullptr;
    QAction* OpenFilesInTabs1 = nullptr;
    QMenu* Navigate1 = nullptr;
    QAction* NextProblem1 = nullptr;
    QAction* PreviousProblem1 = nullptr;
    QAction* N11 = nullptr;
    QAction* GoToDefinition1 = nullptr;
    QAction* Back1 = nullptr;
    QAction* FindReferences1 = nullptr;
    QAction* RenameSymbol1 = nullptr;
    QAction* N12 = nullptr;
    QAction* CallTip1 = nullptr;
    QMenu* Tools1 = nullptr;
    QAction* ApiScripts1 = nullptr;
    QAction* N13 = nullptr;
    QMenu* Encoding1 = nullptr;
    QAction* Windows12521 = nullptr;
    QAction* UTF81 = nullptr;
    ui::TFileDialog OpenDialog1;
    ui::TFileDialog SaveDialog1;
    ui::TFindDialog* FindDialog1 = nullptr;
    ui::TReplaceDialog* ReplaceDialog1 = nullptr;

public slots:
    void FormCreate();
    void New1Click();
    void Open1Click();
    void OpenInNewTab1Click();
    void Save1Click();
    void SaveAs1Click();
    void Close1Click();
    void CloseOthers1Click();
    void Exit1Click();
    void Undo1Click();
    void RedoClick();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Find1Click();
    void FindNext1Click();
    void FindPrevious1Click();
    void Replace1Click();
    void FindInFiles1Click();
    void GoToLine1Click();
    void FindDialog1FindClick();
    void ReplaceDialog1ReplaceClick();
    void BuildWordLists1Click();
    void ShowProblems1Click();
    void ShowOutline1Click();
    void ColourNames1Click();
    void NextTab1Click();
    void PreviousTab1Click();
    void OpenFilesInTabs1Click();
    void NextProblem1Click();
    void PreviousProblem1Click();
    void GoToDefinition1Click();
    void Back1Click();
    void FindReferences1Click();
    void RenameSymbol1Click();
    void CallTip1Click();
    void ApiScripts1Click();
    void Windows12521Click();
    void UTF81Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMenu();
    void createStatusBar();
    void updateStatusBar();
    void showStatusMessage(const QString& text);
    template <class Entry> void guarded(Entry&& entry)
    {
        ui::Guard(*m_boxes, std::forward<Entry>(entry));
    }

    // The tabs: a new document with its view, wired to the window; the current one changed.
    app::TDocumentTab* newTab(ui::SynEditView* view = nullptr);
    void wireTab(app::TDocumentTab& tab);
    void currentTabChanged(app::TDocumentTab* tab);
    // Closes a tab after "Save changes?" when it holds edits; the last document is emptied
    // instead. False when the user kept it.
    bool closeTab(app::TDocumentTab* tab);
    // Opens a file in a tab of its own (or an untouched untitled text's); throws when it cannot
    // be read, leaving no tab behind.
    app::TDocumentTab* openInTab(const std::string& fileName);
    // The current document when it is untouched untitled text, else a new tab.
    app::TDocumentTab* tabForFile();
    // Empties a document as New does: it becomes the lowest free "Untitled".
    void newDocument(app::TDocumentTab& tab);

    // uMainDesktop.cpp: recent files, searching again, recovery copies, the file watcher, the
    // window kept in the settings.
    void createDesktopHabits();
    void updateRecentFilesMenu();
    void openRecentFile(const std::string& fileName);
    void loadWordLists(const std::string& folder);
    // Offers the copies crashed runs left (of `fileNames` only, when given) and recovers each one
    // chosen into a tab.
    void offerRecovery(const std::vector<std::string>& fileNames);
    void findAgain(bool down);
    void keepMatchClear();
    void rememberSearch(const ui::TFindReplaceDialogBase& dialog);
    void watchFiles();
    void fileChangedOnDisk(const QString& path);
    void textRefused();
    void restoreWindow();
    void keepWindow();

    std::unique_ptr<ui::IFileDialogs> m_ownFileDialogs;
    std::unique_ptr<ui::IMessageBoxes> m_ownBoxes;
    std::unique_ptr<syn::IBeep> m_ownBeep;
    std::unique_ptr<syn::IClipboard> m_ownClipboard;
    std::unique_ptr<ui::IToolDialogs> m_ownToolDialogs;
    ui::IFileDialogs* m_fileDialogs;
    ui::IMessageBoxes* m_boxes;
    syn::IBeep* m_beep;
    syn::IClipboard* m_clipboard;
    ui::IToolDialogs* m_toolDialogs;

    std::unique_ptr<syn::TSynJASSSyn> m_highlighter;
    app::TCheckService* m_checks = nullptr;
    app::TWorkspace* m_workspace = nullptr;
    app::TLanguageFeatures* m_language = nullptr;
    ui::FindInFilesDock* m_findInFiles = nullptr;
    app::TDataPaths m_dataPaths{{""}};
    int m_viewsMade = 0;
    bool m_placed = false;
    bool m_restored = false; // the window took the place and size the user left it in

    std::unique_ptr<app::TSettings> m_settings;
    std::unique_ptr<app::TRecoveryStore> m_recovery;
    QFileSystemWatcher* m_watcher = nullptr;
    ui::TFileDialog m_apiScriptDialog;
    // F3 and Shift+F3 repeat the last press of Find Next, Replace or Replace All.
    std::string m_lastSearch;
    syn::TFindOptions m_lastSearchOptions = 0;

    QLabel* m_statusCaret = nullptr;
    QLabel* m_statusMode = nullptr;
    QLabel* m_statusModified = nullptr;
    QLabel* m_statusEncoding = nullptr;
    QLabel* m_statusFile = nullptr;
    QLabel* m_statusMessage = nullptr;
    QLabel* m_statusCheck = nullptr;
};
