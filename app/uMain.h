// TForm1: the main window with its editor, menu, dialogs and command handlers.
#pragma once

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

#include <QMainWindow>

#include <memory>
#include <string>
#include <utility>

namespace ui {
class FindInFilesDock;
} // namespace ui

class QAction;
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

    // The full name of the file the text belongs to; empty for an untitled text.
    const std::string& CurrentFileName() const { return m_document->FileName(); }
    app::TDocument& Document() const { return *m_document; }
    app::TLanguageFeatures& Language() const { return *m_language; }
    syn::TSynJASSSyn* Highlighter() const { return m_highlighter.get(); }
    ui::IMessageBoxes& MessageBoxes() const { return *m_boxes; }
    app::TSettings& Settings() const { return *m_settings; }
    const app::TRecoveryStore& RecoveryStore() const { return *m_recovery; }
    const app::TDataPaths& DataPaths() const { return m_dataPaths; }
    // The status bar's message beside its fields ("Not found", "3 replacements", ...).
    QString StatusMessage() const;

    // Opens a file at a place, as a chosen Find in Files result does: a file other than the open
    // one goes through Open's flow (asking "Save changes?" first); then the caret goes to the
    // line and byte column, brought to the middle of the window.
    void openFileAt(const std::string& fileName, int line, syn::TByteColumn column);
    ui::FindInFilesDock* FindInFiles() const { return m_findInFiles; }

    // After FormCreate, before the window shows: offers the recovery copies that crashed runs
    // left, then opens `fileName` (from the command line; empty for none). With a file, only its
    // own copy is offered.
    void StartUp(const std::string& fileName);

    // --- Components ---
    ui::SynEditView* SynEdit1 = nullptr;
    ui::TSynCompletionProposal* SynCmpPrp = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
    QMenu* RecentFiles1 = nullptr;
    QAction* N3 = nullptr;
    QAction* Save1 = nullptr;
    QAction* SaveAs1 = nullptr;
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
    void Save1Click();
    void SaveAs1Click();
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

private:
    void createMenu();
    void createStatusBar();
    void updateStatusBar();
    void showStatusMessage(const QString& text);
    template <class Entry> void guarded(Entry&& entry)
    {
        ui::Guard(*m_boxes, std::forward<Entry>(entry));
    }

    // uMainDesktop.cpp: recent files, searching again, recovery copies, the file watcher.
    void createDesktopHabits();
    void updateRecentFilesMenu();
    void openRecentFile(const std::string& fileName);
    void loadWordLists(const std::string& folder);
    bool offerRecovery(const std::string& fileName);
    void findAgain(bool down);
    void keepMatchClear();
    void rememberSearch(const ui::TFindReplaceDialogBase& dialog);
    void watchFile();
    void textRefused();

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
    std::unique_ptr<app::TDocument> m_document;
    app::TLanguageFeatures* m_language = nullptr;
    ui::FindInFilesDock* m_findInFiles = nullptr;
    syn::TConnection m_documentChanged;
    app::TDataPaths m_dataPaths{{""}};
    bool m_placed = false;

    std::unique_ptr<app::TSettings> m_settings;
    std::unique_ptr<app::TRecoveryStore> m_recovery;
    syn::TConnection m_fileUsed;
    QTimer* m_recoveryTimer = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_diskCheckTimer = nullptr;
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
