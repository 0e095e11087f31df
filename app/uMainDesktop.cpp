// The main window's desktop habits: recent files, Find in Files, searching again and going to a
// line, building the word lists, recovery copies, and files that other programs change.
#include "uMain.h"

#include "FileIO.h"
#include "FindInFilesDock.h"
#include "QtTextCodec.h"
#include "Recovery.h"
#include "Settings.h"
#include "SynEditError.h"
#include "SynEditSearchDialogs.h"
#include "WordListBuilder.h"
#include "uMainStrings.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// The wait cursor for as long as a long command runs, also when it fails.
class TWaitCursor
{
public:
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}

} // namespace

void TForm1::createDesktopHabits()
{
    m_dataPaths = app::TDataPaths::ForEditor(
        app::TSettings::UserFolder(),
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());

    // Each open file is watched; a report asks its document to look once the writes are over.
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this,
            [this](const QString& path) { fileChangedOnDisk(path); });

    connect(RecentFiles1, &QMenu::aboutToShow, this,
            [this] { guarded([this] { updateRecentFilesMenu(); }); });
    updateRecentFilesMenu();

    m_apiScriptDialog.Kind = ui::TFileDialogKind::Open;
    m_apiScriptDialog.Filter = app::strings::kApiScriptFilter;
    m_apiScriptDialog.MultiSelect = true;
}

// --- Recent files ---

void TForm1::updateRecentFilesMenu()
{
    RecentFiles1->clear();
    // Other editors may have opened files meanwhile.
    m_settings->Sync();
    const std::vector<std::string> files = m_settings->RecentFiles();
    for (std::size_t i = 0; i < files.size() && i < app::TSettings::kMaxRecentFiles; ++i) {
        const std::string file = files[i];
        QAction* action = RecentFiles1->addAction(QString::fromLatin1(app::strings::kRecentFileItem)
                                                      .arg(i + 1)
                                                      .arg(QFile::decodeName(file.c_str())));
        connect(action, &QAction::triggered, this, [this, file] { openRecentFile(file); });
    }
    RecentFiles1->menuAction()->setEnabled(!files.empty());
}

void TForm1::openRecentFile(const std::string& fileName)
{
    guarded([&] {
        // As Open: a file open in another tab shows there, and with Open Files in Tabs a file
        // gets a tab of its own; otherwise the current document asks and reads it.
        const bool inTab = OpenFilesInTabs1->isChecked();
        app::TDocumentTab* open = m_workspace->FindFile(fileName);
        if (open != nullptr && (inTab || open != m_workspace->Current())) {
            m_workspace->SetCurrent(open);
            return;
        }
        if (!inTab && !Document().ConfirmDiscard())
            return;
        try {
            if (inTab)
                m_workspace->SetCurrent(openInTab(fileName));
            else
                Document().Open(fileName);
        } catch (...) {
            // A file that is gone leaves the list; the box says why.
            m_settings->RemoveRecentFile(fileName);
            updateRecentFilesMenu();
            throw;
        }
    });
}

// --- Find in Files ---

void TForm1::FindInFiles1Click()
{
    guarded([this] {
        syn::TFindInFilesQuery initial = m_findInFiles->LastQuery();
        // The first search looks in the open file's folder.
        if (!m_findInFiles->Searched()) {
            const std::string& current = Document().FileName();
            initial.Folder = current.empty()
                                 ? std::filesystem::current_path().string()
                                 : std::filesystem::path(current).parent_path().string();
        }
        const std::string atCaret = syn::SearchTextAtCaret(SynEdit1->Editor());
        if (!atCaret.empty())
            initial.Text = ui::ToQString(SynEdit1->Editor().Codec(), atCaret).toStdString();
        std::optional<syn::TFindInFilesQuery> query = m_toolDialogs->AskFindInFiles(initial);
        if (!query)
            return;
        query->Folder = app::AbsoluteFileName(query->Folder);
        if (!syn::IsFolder(query->Folder))
            throw syn::ESynError(
                syn::FormatMessage(app::strings::kCannotOpenFolder, query->Folder));
        m_findInFiles->Start(*query);
    });
}

// --- Searching again, going to a line ---

void TForm1::rememberSearch(const ui::TFindReplaceDialogBase& dialog)
{
    m_lastSearch = dialog.FindText();
    m_lastSearchOptions = dialog.Options();
}

void TForm1::findAgain(bool down)
{
    guarded([&] {
        if (m_lastSearch.empty()) {
            // Nothing to repeat yet: F3 asks what to find.
            FindDialog1->Execute(syn::SearchTextAtCaret(SynEdit1->Editor()));
            return;
        }
        const int found =
            syn::FindAgain(SynEdit1->Editor(), m_lastSearch, m_lastSearchOptions, down, *m_beep);
        keepMatchClear();
        showStatusMessage(found == 0 ? QString::fromLatin1(app::strings::kNotFound) : QString());
    });
}

void TForm1::FindNext1Click()
{
    findAgain(true);
}

void TForm1::FindPrevious1Click()
{
    findAgain(false);
}

void TForm1::keepMatchClear()
{
    FindDialog1->KeepSelectionClear(*SynEdit1);
    ReplaceDialog1->KeepSelectionClear(*SynEdit1);
}

void TForm1::GoToLine1Click()
{
    guarded([this] {
        syn::TSynEdit& editor = SynEdit1->Editor();
        const int count = std::max(editor.Lines().Count(), 1);
        showStatusMessage(QString::fromLatin1(app::strings::kGoToLineRange).arg(count));
        const std::optional<int> line = m_boxes->AskLineNumber(editor.CaretY(), count);
        showStatusMessage({});
        if (!line)
            return;
        const syn::TBufferCoord target{1, std::clamp(*line, 1, count)};
        editor.MoveCaretAndSelection(target, target, false);
        editor.EnsureCursorPosVisible();
    });
}

// --- Word lists ---

void TForm1::BuildWordLists1Click()
{
    guarded([this] {
        std::vector<std::string> scripts = m_settings->ApiScripts();
        if (scripts.empty()) {
            const std::string& current = Document().FileName();
            m_apiScriptDialog.InitialDir =
                current.empty() ? std::string()
                                : std::filesystem::path(current).parent_path().string();
            if (!ui::Execute(m_apiScriptDialog, *m_fileDialogs))
                return;
            scripts = m_apiScriptDialog.FileNames;
        }
        const TWaitCursor wait;
        const wordlists::WordLists lists =
            wordlists::BuildWordLists(wordlists::ReadApiScripts(scripts));
        const std::string folder = app::TSettings::UserFolder();
        app::TSettings::MakePrivateFolder(folder);
        wordlists::WriteWordLists(folder, lists);
        loadWordLists(folder);
        showStatusMessage(QString::fromLatin1(app::strings::kWordListsBuilt)
                              .arg(lists.entries)
                              .arg(QFile::decodeName(folder.c_str())));
    });
}

// --- Start-up, recovery copies, the file on disk ---

void TForm1::StartUp(const std::vector<std::string>& fileNames)
{
    std::vector<std::string> names;
    for (const std::string& fileName : fileNames)
        if (!fileName.empty())
            names.push_back(app::AbsoluteFileName(fileName));
    guarded([&] { offerRecovery(names); });
    // A file whose copy came back is open already: its tab is shown.
    OpenFilesInTabs(names);
}

void TForm1::offerRecovery(const std::vector<std::string>& fileNames)
{
    for (const app::TRecoveryCopy& copy : m_recovery->Orphans()) {
        if (!fileNames.empty() &&
            std::none_of(fileNames.begin(), fileNames.end(),
                         [&](const std::string& name) { return sameFile(copy.FileName, name); }))
            continue;
        if (!m_boxes->AskRecover(copy.FileName)) {
            app::TRecoveryStore::Remove(copy.Path);
            continue;
        }
        // Each copy chosen comes back in a tab of its own (its file's, when that is open).
        app::TDocumentTab* tab =
            copy.FileName.empty() ? nullptr : m_workspace->FindFile(copy.FileName);
        if (tab == nullptr)
            tab = tabForFile();
        tab->Document().Recover(copy);
        m_workspace->SetCurrent(tab);
    }
}

void TForm1::watchFiles()
{
    QStringList wanted;
    for (int i = 0; i < m_workspace->Count(); ++i) {
        const std::string& fileName = m_workspace->At(i)->Document().FileName();
        if (!fileName.empty())
            wanted.push_back(QFile::decodeName(fileName.c_str()));
    }
    const QStringList watched = m_watcher->files();
    QStringList gone;
    for (const QString& path : watched)
        if (!wanted.contains(path))
            gone.push_back(path);
    if (!gone.isEmpty())
        m_watcher->removePaths(gone);
    // A save that renames a new file into place ends the old watch: it is taken up again.
    for (const QString& path : wanted)
        if (!watched.contains(path) && QFileInfo(path).isFile())
            m_watcher->addPath(path);
}

void TForm1::fileChangedOnDisk(const QString& path)
{
    guarded([this] { watchFiles(); });
    const std::string fileName = QFile::encodeName(path).toStdString();
    for (int i = 0; i < m_workspace->Count(); ++i) {
        app::TDocumentTab* tab = m_workspace->At(i);
        if (tab->Document().FileName() == fileName)
            tab->DiskCheckTimer->start();
    }
}

// --- The window kept in the settings ---

void TForm1::restoreWindow()
{
    guarded([this] {
        const QByteArray geometry = m_settings->WindowGeometry();
        if (!geometry.isEmpty() && restoreGeometry(geometry)) {
            m_restored = true;
            restoreState(m_settings->WindowState());
        }
        const bool colours = m_settings->ColourNamesByKind();
        ColourNames1->setChecked(colours);
        if (colours)
            m_language->SetColourNamesByKind(true);
        OpenFilesInTabs1->setChecked(m_settings->OpenFilesInTabs());
    });
}

void TForm1::keepWindow()
{
    guarded([this] { m_settings->SetWindow(saveGeometry(), saveState()); });
}
