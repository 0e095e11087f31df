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

#include <filesystem>
#include <optional>
#include <system_error>

namespace {

// The wait cursor for as long as a long command runs, also when it fails.
class TWaitCursor
{
public:
    // Override cursors stack in Qt, so each set needs its own restore; copying is deleted because
    // a copy would restore once too often.
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Equal names match even if no such file exists. Otherwise the file system decides, so two
// spellings of one file match, and an error, such as a missing file, counts as not the same.
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}

} // namespace

void TForm1::createDesktopHabits()
{
    m_settings = std::make_unique<app::TSettings>();
    m_recovery = std::make_unique<app::TRecoveryStore>(app::TSettings::RecoveryFolder());
    // The document gets a plain pointer while m_recovery keeps ownership, so the store must stay
    // alive for as long as the document may write copies.
    m_document->SetRecoveryStore(m_recovery.get());
    m_dataPaths = app::TDataPaths::ForEditor(
        app::TSettings::UserFolder(),
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());

    // The copy is written a few seconds after the first change since the last copy, so steady
    // typing still leaves a copy at that pace.
    m_recoveryTimer = new QTimer(this);
    m_recoveryTimer->setSingleShot(true);
    m_recoveryTimer->setInterval(m_settings->RecoveryDelay());
    connect(m_recoveryTimer, &QTimer::timeout, this, [this] {
        // A full disk must not raise a box every few seconds: the status bar says it once.
        try {
            m_document->SaveRecoveryCopy();
        } catch (...) {
            showStatusMessage(QString::fromLatin1(app::strings::kRecoveryNotWritten)
                                  .arg(ui::FromLocalBytes(ui::CurrentErrorMessage())));
        }
    });
    connect(SynEdit1, &ui::SynEditView::statusChanged, this, [this](quint16 changes) {
        // A running timer is left alone, not restarted. With a delay of 5 s, changes at 0, 1 and 4
        // s give one copy at 5 s, and a change at 6 s gives the next at 11 s. Restarting here
        // would put the copy off for as long as someone types.
        if ((changes & (syn::scText | syn::scModified)) && !m_recoveryTimer->isActive())
            m_recoveryTimer->start();
    });

    // Writes come in bursts; the question waits until a burst is over.
    m_watcher = new QFileSystemWatcher(this);
    m_diskCheckTimer = new QTimer(this);
    m_diskCheckTimer->setSingleShot(true);
    m_diskCheckTimer->setInterval(150);
    // Qt stops watching a file that is removed or renamed over, as many programs do when they
    // save, so watchFile first adds the path again. Unlike the recovery timer, this one restarts
    // on each signal: signals at 0, 100 and 200 ms lead to one check at 350 ms.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        guarded([this] { watchFile(); });
        m_diskCheckTimer->start();
    });
    connect(m_diskCheckTimer, &QTimer::timeout, this,
            [this] { guarded([this] { m_document->CheckDisk(); }); });

    m_fileUsed = m_document->OnFileUsed.Connect([this](const std::string& fileName) {
        m_settings->AddRecentFile(fileName);
        updateRecentFilesMenu();
    });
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
    // Clearing also deletes the actions this menu owns, and their connections go with them, so
    // repeated rebuilding does not pile up handlers.
    RecentFiles1->clear();
    // Other editors may have opened files meanwhile.
    m_settings->Sync();
    const std::vector<std::string> files = m_settings->RecentFiles();
    for (std::size_t i = 0; i < files.size() && i < app::TSettings::kMaxRecentFiles; ++i) {
        const std::string file = files[i];
        // The number is filled in before the name, so a "%1" inside a file name stays as it is.
        // The first entry becomes "&1 " and the name, with the digit as its access key.
        QAction* action = RecentFiles1->addAction(QString::fromLatin1(app::strings::kRecentFileItem)
                                                      .arg(i + 1)
                                                      .arg(QFile::decodeName(file.c_str())));
        // The name is captured by value because the list it comes from is gone by the time the
        // item is chosen.
        connect(action, &QAction::triggered, this, [this, file] { openRecentFile(file); });
    }
    RecentFiles1->menuAction()->setEnabled(!files.empty());
}

void TForm1::openRecentFile(const std::string& fileName)
{
    guarded([&] {
        // Asked outside the try block, so declining, or a failure while asking, leaves the entry
        // in the list.
        if (!m_document->ConfirmDiscard())
            return;
        try {
            m_document->Open(fileName);
        } catch (...) {
            // A file that is gone leaves the list; the box says why.
            m_settings->RemoveRecentFile(fileName);
            updateRecentFilesMenu();
            // Thrown on to guarded once the list is up to date, so the failure is still reported.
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
            // For a file /maps/a.ai the search starts in /maps; an untitled text has no folder, so
            // the working folder stands in. Later searches keep the folder of the last query.
            const std::string& current = m_document->FileName();
            initial.Folder = current.empty()
                                 ? std::filesystem::current_path().string()
                                 : std::filesystem::path(current).parent_path().string();
        }
        const std::string atCaret = syn::SearchTextAtCaret(SynEdit1->Editor());
        // Text at the caret replaces the last search text, and without any the last one stays. The
        // editor holds bytes in its own encoding, so they are decoded with its codec and handed
        // over as UTF-8.
        if (!atCaret.empty())
            initial.Text = ui::ToQString(SynEdit1->Editor().Codec(), atCaret).toStdString();
        std::optional<syn::TFindInFilesQuery> query = m_toolDialogs->AskFindInFiles(initial);
        if (!query)
            return;
        // Made absolute before the test, so that the folder tested, named in the error and
        // searched is one and the same.
        query->Folder = app::AbsoluteFileName(query->Folder);
        if (!syn::IsFolder(query->Folder))
            throw syn::ESynError(
                syn::FormatMessage(app::strings::kCannotOpenFolder, query->Folder));
        m_findInFiles->Start(*query);
    });
}

void TForm1::openFileAt(const std::string& fileName, int line, syn::TByteColumn column)
{
    guarded([&] {
        // A place in the file already open is only a caret move: nothing is reloaded and unsaved
        // changes stay, so there is no question to ask.
        if (!sameFile(fileName, m_document->FileName())) {
            if (!m_document->ConfirmDiscard())
                return;
            m_document->Open(fileName);
        }
        SynEdit1->Editor().GotoPosition({column.Value, line});
        SynEdit1->setFocus();
    });
}

// --- Searching again, going to a line ---

void TForm1::rememberSearch(const ui::TFindReplaceDialogBase& dialog)
{
    // Text and options are kept as a pair, so findAgain repeats the search under the options it
    // was made with.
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
        // A result of 0 means no match; any other result clears an earlier "Not found" by showing
        // an empty message.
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
        // A text without lines counts as one line, since std::clamp below needs an upper bound
        // that is not under 1.
        const int count = std::max(editor.Lines().Count(), 1);
        showStatusMessage(QString::fromLatin1(app::strings::kGoToLineRange).arg(count));
        const std::optional<int> line = m_boxes->AskLineNumber(editor.CaretY(), count);
        // Cleared before the answer is looked at, so the hint goes on cancel too.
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
        // Scripts from the settings are used without asking; the dialog appears only when none are
        // set, and its choice serves this run without being stored here.
        std::vector<std::string> scripts = m_settings->ApiScripts();
        if (scripts.empty()) {
            const std::string& current = m_document->FileName();
            m_apiScriptDialog.InitialDir =
                current.empty() ? std::string()
                                : std::filesystem::path(current).parent_path().string();
            if (!ui::Execute(m_apiScriptDialog, *m_fileDialogs))
                return;
            scripts = m_apiScriptDialog.FileNames;
        }
        // Starts after the dialog, which should not show a wait cursor.
        const TWaitCursor wait;
        // Everything is read and built before the folder is touched, so an exception up to here
        // leaves the earlier word lists on disk. The folder must then exist before the lists are
        // written, and they must be written before loadWordLists reads them back.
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

void TForm1::StartUp(const std::string& fileName)
{
    guarded([&] {
        const std::string name = fileName.empty() ? std::string() : app::AbsoluteFileName(fileName);
        // Recovery comes first: opening the file after a copy was accepted would replace the
        // recovered text. If no copy is taken, the file opens as usual.
        if (!offerRecovery(name) && !name.empty())
            m_document->Open(name);
    });
}

// Returns true once a copy has been loaded. With a file name, copies of other files are passed
// over and kept. Without one, each copy is offered in turn until one is accepted, and those after
// it stay for a later start.
bool TForm1::offerRecovery(const std::string& fileName)
{
    for (const app::TRecoveryCopy& copy : m_recovery->Orphans()) {
        if (!fileName.empty() && !sameFile(copy.FileName, fileName))
            continue;
        if (m_boxes->AskRecover(copy.FileName)) {
            m_document->Recover(copy);
            return true;
        }
        // A declined copy is deleted, so the same question does not come back at the next start.
        app::TRecoveryStore::Remove(copy.Path);
    }
    return false;
}

// Keeps the watcher on the current file alone. It can be called at any time: if that path is
// already the only one watched, nothing changes. After a file was replaced on disk Qt's list is
// empty, so the path is added anew.
void TForm1::watchFile()
{
    const std::string& fileName = m_document->FileName();
    const QString path = fileName.empty() ? QString() : QFile::decodeName(fileName.c_str());
    const QStringList watched = m_watcher->files();
    if (watched.size() == 1 && watched.front() == path)
        return;
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    // An untitled text or a file that is gone is left unwatched; a later call picks the file up if
    // it exists again.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        m_watcher->addPath(path);
}
