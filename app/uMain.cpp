// The main window: its components and settings, FormCreate, and the menu's command handlers.
#include "uMain.h"

#include "ErrorGuard.h"
#include "FindInFilesDock.h"
#include "OutlineDock.h"
#include "ProblemsDock.h"
#include "QtBeep.h"
#include "QtClipboard.h"
#include "Recovery.h"
#include "Settings.h"
#include "SynEditFonts.h"
#include "SynEditKeys.h"
#include "SynEditSearchDialogs.h"
#include "uMainStrings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include <span>

namespace {

// The screen position of the window's outer corner. The constructor applies it, and showEvent
// applies it again once the window is on screen.
constexpr QPoint kDesignedPosition(526, 526);
// The size the window should have with its frame included. The constructor gives it to the client
// area for the time being, and showEvent takes the frame off.
constexpr QSize kDesignedSize(696, 480);

// Which member holds each menu item and which handler it runs.
struct TMenuBinding
{
    // The name is the key between the menu tables in app::strings and the members of TForm1. It
    // has to match the table entry's Name letter for letter, and it is compared by content.
    const char* Name;
    // A pointer to member, so one constant table can say where an action is stored before a form
    // exists.
    QAction* TForm1::*Item;
    // Null for separators, which are stored in a member but run nothing.
    void (TForm1::*Handler)();
};

// The order of the rows does not matter, because they are looked up by name; the order in the
// menus comes from the tables in app::strings. RecentFiles1 and N13 have no row because createMenu
// makes and stores them itself.
const TMenuBinding kMenuBindings[] = {
    {"New1", &TForm1::New1, &TForm1::New1Click},
    {"Open1", &TForm1::Open1, &TForm1::Open1Click},
    {"N3", &TForm1::N3, nullptr},
    {"Save1", &TForm1::Save1, &TForm1::Save1Click},
    {"SaveAs1", &TForm1::SaveAs1, &TForm1::SaveAs1Click},
    {"N2", &TForm1::N2, nullptr},
    {"Exit1", &TForm1::Exit1, &TForm1::Exit1Click},
    {"Undo1", &TForm1::Undo1, &TForm1::Undo1Click},
    {"Redo", &TForm1::Redo, &TForm1::RedoClick},
    {"N6", &TForm1::N6, nullptr},
    {"Cut1", &TForm1::Cut1, &TForm1::Cut1Click},
    {"Copy1", &TForm1::Copy1, &TForm1::Copy1Click},
    {"Paste1", &TForm1::Paste1, &TForm1::Paste1Click},
    {"N5", &TForm1::N5, nullptr},
    {"Find1", &TForm1::Find1, &TForm1::Find1Click},
    {"FindNext1", &TForm1::FindNext1, &TForm1::FindNext1Click},
    {"FindPrevious1", &TForm1::FindPrevious1, &TForm1::FindPrevious1Click},
    {"Replace1", &TForm1::Replace1, &TForm1::Replace1Click},
    {"FindInFiles1", &TForm1::FindInFiles1, &TForm1::FindInFiles1Click},
    {"N7", &TForm1::N7, nullptr},
    {"GoToLine1", &TForm1::GoToLine1, &TForm1::GoToLine1Click},
    {"BuildWordLists1", &TForm1::BuildWordLists1, &TForm1::BuildWordLists1Click},
    {"ShowProblems1", &TForm1::ShowProblems1, &TForm1::ShowProblems1Click},
    {"ShowOutline1", &TForm1::ShowOutline1, &TForm1::ShowOutline1Click},
    {"N10", &TForm1::N10, nullptr},
    {"ColourNames1", &TForm1::ColourNames1, &TForm1::ColourNames1Click},
    {"NextProblem1", &TForm1::NextProblem1, &TForm1::NextProblem1Click},
    {"PreviousProblem1", &TForm1::PreviousProblem1, &TForm1::PreviousProblem1Click},
    {"N11", &TForm1::N11, nullptr},
    {"GoToDefinition1", &TForm1::GoToDefinition1, &TForm1::GoToDefinition1Click},
    {"Back1", &TForm1::Back1, &TForm1::Back1Click},
    {"FindReferences1", &TForm1::FindReferences1, &TForm1::FindReferences1Click},
    {"RenameSymbol1", &TForm1::RenameSymbol1, &TForm1::RenameSymbol1Click},
    {"N12", &TForm1::N12, nullptr},
    {"CallTip1", &TForm1::CallTip1, &TForm1::CallTip1Click},
    {"ApiScripts1", &TForm1::ApiScripts1, &TForm1::ApiScripts1Click},
    {"Windows12521", &TForm1::Windows12521, &TForm1::Windows12521Click},
    {"UTF81", &TForm1::UTF81, &TForm1::UTF81Click},
};

// Returns null for a name without a row. Callers must allow for that: the entry still appears in
// its menu, but has no member and no handler.
const TMenuBinding* findBinding(std::string_view name)
{
    for (const TMenuBinding& binding : kMenuBindings) {
        if (name == binding.Name)
            return &binding;
    }
    return nullptr;
}

} // namespace

// The order of the steps matters. The services come first because the view, the document and the
// language features are given them; the menu comes before the panels, whose hooks tick its items;
// the status bar comes before the hooks that write to it; and FormCreate comes last, when all that
// it uses exists.
TForm1::TForm1(const TDesktop& desktop, QWidget* parent) : QMainWindow(parent)
{
    // The desktop's services, Qt's where the caller gives none.
    if (!desktop.FileDialogs)
        m_ownFileDialogs = std::make_unique<ui::QtFileDialogs>(this);
    if (!desktop.MessageBoxes)
        m_ownBoxes = std::make_unique<ui::QtMessageBoxes>(
            this, QString::fromLatin1(app::strings::kApplicationTitle));
    if (!desktop.Beep)
        m_ownBeep = std::make_unique<ui::QtBeep>();
    if (!desktop.Clipboard)
        m_ownClipboard = std::make_unique<ui::QtClipboard>();
    // m_fileDialogs is not set until further down, so the choice between the caller's file dialogs
    // and the window's own is made here as well.
    if (!desktop.ToolDialogs)
        m_ownToolDialogs = std::make_unique<ui::QtToolDialogs>(
            this, desktop.FileDialogs ? *desktop.FileDialogs : *m_ownFileDialogs);
    // From here on the window uses only these plain pointers and need not know who owns a service.
    // One that the caller gave is not owned, so it must live as long as the window.
    m_fileDialogs = desktop.FileDialogs ? desktop.FileDialogs : m_ownFileDialogs.get();
    m_boxes = desktop.MessageBoxes ? desktop.MessageBoxes : m_ownBoxes.get();
    m_beep = desktop.Beep ? desktop.Beep : m_ownBeep.get();
    m_clipboard = desktop.Clipboard ? desktop.Clipboard : m_ownClipboard.get();
    m_toolDialogs = desktop.ToolDialogs ? desktop.ToolDialogs : m_ownToolDialogs.get();

    // The window.
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(app::strings::kCaption));
    setWindowIcon(QIcon(QStringLiteral(":/icons/jass-edit.png")));
    setFont(ui::WindowFont());
    move(kDesignedPosition);
    resize(kDesignedSize);

    // The editor fills the client area and holds its stored line until FormCreate.
    SynEdit1 = new ui::SynEditView(this);
    SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
    SynEdit1->SetErrorBox(m_boxes);
    // Cut, Copy and Paste in the menu go through the editor, so this is what makes them use the
    // chosen clipboard.
    SynEdit1->Editor().SetClipboard(m_clipboard);
    SynEdit1->Editor().SetText("SynEdit1");
    setCentralWidget(SynEdit1);
    SynEdit1->setFocus();

    SynCmpPrp = new ui::TSynCompletionProposal(this);
    SynCmpPrp->setObjectName(QStringLiteral("SynCmpPrp"));
    SynCmpPrp->SetEditor(SynEdit1);
    SynCmpPrp->SetBeep(m_beep);

    // Must come before the panels and the status bar are hooked up: ShowProblems1, ShowOutline1
    // and the two encoding items are used below without a null check.
    createMenu();

    OpenDialog1.Kind = ui::TFileDialogKind::Open;
    OpenDialog1.Filter = app::strings::kFileFilter;
    OpenDialog1.FilterIndex = 1;
    SaveDialog1.Kind = ui::TFileDialogKind::Save;
    SaveDialog1.Filter = app::strings::kFileFilter;
    SaveDialog1.FilterIndex = 0;
    SaveDialog1.DefaultExt = app::strings::kSaveDefaultExt;

    FindDialog1 = new ui::TFindDialog(this);
    FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
    connect(FindDialog1, &ui::TFindDialog::OnFind, this, &TForm1::FindDialog1FindClick);
    ReplaceDialog1 = new ui::TReplaceDialog(this);
    ReplaceDialog1->setObjectName(QStringLiteral("ReplaceDialog1"));
    // Finding and replacing share one handler, which tells them apart by the dialog's Options().
    connect(ReplaceDialog1, &ui::TReplaceDialog::OnFind, this, &TForm1::ReplaceDialog1ReplaceClick);
    connect(ReplaceDialog1, &ui::TReplaceDialog::OnReplace, this,
            &TForm1::ReplaceDialog1ReplaceClick);

    // Made before the language features, which keep working on this same document and editor.
    m_document = std::make_unique<app::TDocument>(SynEdit1->Editor(), *m_fileDialogs, *m_boxes,
                                                  OpenDialog1, SaveDialog1);
    m_language = new app::TLanguageFeatures(*this, *SynEdit1, *m_document, *SynCmpPrp,
                                            {m_toolDialogs, m_boxes, m_beep});
    // The panels' own show/hide (their close buttons) keeps the View menu's ticks right.
    connect(m_language->Problems(), &QDockWidget::visibilityChanged, ShowProblems1,
            [this] { ShowProblems1->setChecked(!m_language->Problems()->isHidden()); });
    // The signal also comes when a docked panel's tab goes behind another, as Problems does behind
    // Find in Files. isHidden() is true only for a panel that was really hidden, so its tick stays
    // while it is merely covered.
    connect(m_language->Outline(), &QDockWidget::visibilityChanged, ShowOutline1,
            [this] { ShowOutline1->setChecked(!m_language->Outline()->isHidden()); });
    // setChecked does not emit triggered, so setting a tick from code never runs the click
    // handlers, and the hooks above cannot set off a loop of click, show and tick.
    ShowProblems1->setChecked(true);
    ShowOutline1->setChecked(false);
    // Find in Files shows its results beside Problems once it first runs.
    m_findInFiles = new ui::FindInFilesDock(this);
    // The dock has to be in the window before it can be tabbed with Problems, and it is hidden
    // only after that, so it appears in that place when it is first shown.
    addDockWidget(Qt::BottomDockWidgetArea, m_findInFiles);
    tabifyDockWidget(m_language->Problems(), m_findInFiles);
    m_findInFiles->hide();
    connect(m_findInFiles, &ui::FindInFilesDock::activated, this, &TForm1::openFileAt);
    connect(m_language, &app::TLanguageFeatures::statusChanged, this,
            [this] { updateStatusBar(); });
    // The labels must exist before any hook fires, because updateStatusBar and showStatusMessage
    // write to them without a null check.
    createStatusBar();
    connect(SynEdit1, &ui::SynEditView::statusChanged, this, [this](quint16 changes) {
        updateStatusBar();
        // A message speaks of the last command; moving on clears it.
        if (changes & (syn::scCaretX | syn::scCaretY | syn::scText | syn::scSelection))
            showStatusMessage({});
    });
    connect(SynEdit1, &ui::SynEditView::textRefused, this, &TForm1::textRefused);
    m_documentChanged = m_document->OnChanged.Connect([this] {
        updateStatusBar();
        watchFile();
    });
    // Must run before the settings are used below: m_settings is null until then.
    createDesktopHabits();
    // The API scripts live in the program's settings.
    connect(m_language, &app::TLanguageFeatures::apiScriptsChanged, this,
            [this] { m_settings->SetApiScripts(m_language->Checker().ApiScripts()); });
    m_language->Checker().SetApiScripts(m_settings->ApiScripts());

    FormCreate();
    // Stands outside FormCreate's guard, so the fields are filled even when a step there failed,
    // for example when a word list could not be loaded.
    updateStatusBar();
}

// closeEvent removes the recovery copy too; doing it here covers a window that is destroyed
// without having been closed.
TForm1::~TForm1()
{
    // The program ends as it should: nothing is left to recover.
    m_document->RemoveRecoveryCopy();
    // The editor outlives the highlighter's unique_ptr as a child widget: detach it first.
    SynEdit1->Editor().SetHighlighter(nullptr);
}

// Builds the menus from the tables in app::strings and ties each entry to its member and handler
// through kMenuBindings. An entry named "Save1", for instance, ends up in the member Save1 and
// runs Save1Click.
void TForm1::createMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The menu bar is the desktop's, like its drop-down menus, not in the window's small font.
    MainMenu1->setFont(QApplication::font(MainMenu1));
    const auto addMenu = [this](const char* name, const char* caption,
                                std::span<const app::strings::TMenuEntry> entries) {
        QMenu* menu = MainMenu1->addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QString::fromLatin1(name));
        for (const app::strings::TMenuEntry& entry : entries) {
            const TMenuBinding* binding = findBinding(entry.Name);
            QAction* action = nullptr;
            // A caption of "-" makes a separator. It is named and stored like the other items,
            // because N3 is needed below as a place to insert at.
            if (std::string_view(entry.Caption) == "-") {
                action = menu->addSeparator();
            } else {
                QString text = QString::fromLatin1(entry.Caption);
                if (entry.ShortCut != 0) {
                    action = menu->addAction(text);
                    // This is what makes the key work. The text after the tab below is display
                    // only, and Qt shows it in the shortcut column.
                    action->setShortcut(ui::KeySequenceFromShortCut(entry.ShortCut));
                    // The menu shows the shortcut in the text form the key map uses.
                    action->setText(text + u'\t' +
                                    QString::fromStdString(syn::ShortCutToText(entry.ShortCut)));
                } else {
                    action = menu->addAction(text);
                }
                if (binding && binding->Handler)
                    connect(action, &QAction::triggered, this, binding->Handler);
            }
            action->setObjectName(QString::fromLatin1(entry.Name));
            // Fills the public member, which is null until this point.
            if (binding)
                this->*(binding->Item) = action;
        }
        return menu;
    };
    // The calls run in the order in which the menus stand in the menu bar.
    File1 = addMenu("File1", app::strings::kFileMenuCaption, app::strings::kFileMenu);
    Edit1 = addMenu("Edit1", app::strings::kEditMenuCaption, app::strings::kEditMenu);
    View1 = addMenu("View1", app::strings::kViewMenuCaption, app::strings::kViewMenu);
    Navigate1 =
        addMenu("Navigate1", app::strings::kNavigateMenuCaption, app::strings::kNavigateMenu);
    Tools1 = addMenu("Tools1", app::strings::kToolsMenuCaption, app::strings::kToolsMenu);
    // Relies on the calls above having filled these three members, so their names must be both in
    // the menu tables and in kMenuBindings.
    for (QAction* toggle : {ShowProblems1, ShowOutline1, ColourNames1})
        toggle->setCheckable(true);
    RecentFiles1 = new QMenu(QString::fromLatin1(app::strings::kRecentFilesCaption), File1);
    RecentFiles1->setObjectName(QStringLiteral("RecentFiles1"));
    // Goes directly above the separator N3, which the File menu's table must therefore contain.
    File1->insertMenu(N3, RecentFiles1);

    // View > Encoding: one of the two is checked, the document's.
    N13 = View1->addSeparator();
    N13->setObjectName(QStringLiteral("N13"));
    Encoding1 = View1->addMenu(QString::fromLatin1(app::strings::kEncodingMenuCaption));
    Encoding1->setObjectName(QStringLiteral("Encoding1"));
    // An action group is exclusive by default: ticking one encoding unticks the other, so
    // updateStatusBar only has to tick the right one.
    auto* encodings = new QActionGroup(Encoding1);
    for (const app::strings::TMenuEntry& entry : app::strings::kEncodingMenu) {
        QAction* action = Encoding1->addAction(QString::fromLatin1(entry.Caption));
        action->setObjectName(QString::fromLatin1(entry.Name));
        action->setCheckable(true);
        encodings->addAction(action);
        // The handler is tied to triggered, which setChecked does not emit. updateStatusBar can
        // thus move the tick without setting the encoding a second time. Handler is not tested for
        // null here, so an encoding's row must have one.
        if (const TMenuBinding* binding = findBinding(entry.Name)) {
            this->*(binding->Item) = action;
            connect(action, &QAction::triggered, this, binding->Handler);
        }
    }
}

// Fields added with addWidget stand from left to right in the order of the calls.
void TForm1::createStatusBar()
{
    QStatusBar* bar = statusBar();
    m_statusCaret = new QLabel(bar);
    m_statusMode = new QLabel(bar);
    m_statusModified = new QLabel(bar);
    m_statusEncoding = new QLabel(bar);
    m_statusFile = new QLabel(bar);
    // Plain text keeps a file name with characters such as < and > from being taken for rich text.
    m_statusFile->setTextFormat(Qt::PlainText);
    m_statusCheck = new QLabel(bar);
    m_statusCheck->setObjectName(QStringLiteral("CheckStatus"));
    m_statusCheck->setTextFormat(Qt::PlainText);
    bar->addWidget(m_statusCaret);
    bar->addWidget(m_statusMode);
    bar->addWidget(m_statusModified);
    bar->addWidget(m_statusEncoding);
    // The stretch of 1 gives the file name the spare width, since the other fields have none.
    bar->addWidget(m_statusFile, 1);
    m_statusMessage = new QLabel(bar);
    m_statusMessage->setTextFormat(Qt::PlainText);
    bar->addWidget(m_statusMessage);
    // A permanent widget stands at the right end of the bar, apart from the fields above.
    bar->addPermanentWidget(m_statusCheck);
}

QString TForm1::StatusMessage() const
{
    return m_statusMessage->text();
}

// Writes to a label of its own and not through QStatusBar::showMessage, which would cover the
// other fields while it shows. An empty text clears the message.
void TForm1::showStatusMessage(const QString& text)
{
    m_statusMessage->setText(text);
}

// Sets every field afresh from the editor, the document and the checks, so it can be called after
// any change and in any order. The message label is not touched.
void TForm1::updateStatusBar()
{
    const syn::TSynEdit& editor = SynEdit1->Editor();
    // CaretX counts bytes and the status bar shows characters. With one two-byte character before
    // the caret, a CaretX of 4 is character column 3, so both numbers are shown; where the two
    // agree, one is enough.
    const int column = editor.CharacterColumn(editor.CaretY(), editor.CaretX());
    if (column == editor.CaretX())
        m_statusCaret->setText(
            QString::fromLatin1(app::strings::kCaretPosition).arg(editor.CaretY()).arg(column));
    else
        m_statusCaret->setText(QString::fromLatin1(app::strings::kCaretPositionWithByte)
                                   .arg(editor.CaretY())
                                   .arg(column)
                                   .arg(editor.CaretX()));
    m_statusMode->setText(QString::fromLatin1(editor.InsertMode() ? app::strings::kInsertMode
                                                                  : app::strings::kOverwriteMode));
    m_statusModified->setText(editor.Modified() ? QString::fromLatin1(app::strings::kModified)
                                                : QString());
    const std::string& fileName = m_document->FileName();
    m_statusFile->setText(fileName.empty() ? QString::fromLatin1(app::strings::kUntitled)
                                           : ui::FromLocalBytes(fileName));
    // m_language is null until the constructor has made the language features.
    if (m_language != nullptr)
        m_statusCheck->setText(m_language->StatusText());

    // The encoding shows in the status bar and the menu, and the dialogs type in it.
    const syn::TTextCodec& codec = editor.Codec();
    // There are two encodings to show: whatever is not UTF-8 is shown as Windows-1252.
    const bool utf8 = codec.Encoding() == syn::TTextEncoding::Utf8;
    m_statusEncoding->setText(
        QString::fromLatin1(utf8 ? app::strings::kUtf8 : app::strings::kWindows1252));
    (utf8 ? UTF81 : Windows12521)->setChecked(true);
    FindDialog1->SetCodec(codec);
    ReplaceDialog1->SetCodec(codec);
}

// Runs when the view reports text it did not take in, and tells the user by a sound and a message.
void TForm1::textRefused()
{
    m_beep->MessageBeep(syn::MB_ICONINFORMATION);
    showStatusMessage(QString::fromLatin1(app::strings::kTextRefused));
}

// --- Start-up ---

void TForm1::FormCreate()
{
    // Each step runs only when every earlier one succeeded.
    guarded([this] {
        // Starts as an untitled text, which CurrentFileName() reports as an empty name.
        m_document->SetFileName({});
        m_highlighter = std::make_unique<syn::TSynJASSSyn>();
        syn::TSynJASSSyn& highlighter = *m_highlighter;
        highlighter.StringAttri()->SetForeground(syn::clRed);
        highlighter.KeyAttri()->SetForeground(syn::clBlue);
        highlighter.NumberAttri()->SetForeground(syn::clTeal);
        highlighter.SymbolAttri()->SetStyle(syn::fsBold);
        highlighter.SymbolAttri()->SetForeground(syn::clFuchsia);
        highlighter.CommentAttri()->SetForeground(syn::clOlive);
        syn::TSynEdit& editor = SynEdit1->Editor();
        // The editor gets a plain pointer while m_highlighter stays the owner, which is why the
        // destructor has to detach it.
        editor.SetHighlighter(m_highlighter.get());
        editor.ClearAll();
        // Takes the place of the text that the constructor stored. MarkSaved has to follow it, or
        // the sample itself would count as a change.
        editor.SetText(highlighter.SampleText());
        editor.Lines().MarkSaved(); // the sample text is nothing the user could lose
        SynCmpPrp->SetCaseSensitive(true);
        SynCmpPrp->SetUsePrettyText(true);
        SynCmpPrp->SetUseInsertList(true);
        // Comes last because it depends on files: if loading fails, the highlighter, the sample
        // text and the completion settings are already in place.
        loadWordLists(
            m_dataPaths.FolderOf({app::strings::kInsertListFile, app::strings::kItemListFile}));
    });
}

// Has no guard of its own, so a failure goes to the caller's guard. The insert list is loaded
// first; if that fails, the item list is left as it was.
void TForm1::loadWordLists(const std::string& folder)
{
    SynCmpPrp->InsertList().LoadFromFile(
        app::TDataPaths::PathIn(folder, app::strings::kInsertListFile));
    SynCmpPrp->ItemList().LoadFromFile(
        app::TDataPaths::PathIn(folder, app::strings::kItemListFile));
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first showing places the window. When it is shown again later, it keeps the place
    // and size the user gave it.
    if (m_placed)
        return;
    // Set before the timer fires, so a second show event in between does not queue the placing
    // twice.
    m_placed = true;
    // The designed size is the outer size: once the frame is known, the client gives way to it.
    QTimer::singleShot(0, this, [this] {
        // The difference between the outer and the client size is the frame. If it is 16 by 39,
        // the client becomes 680 by 441 and the whole window 696 by 480.
        const QSize frame = frameGeometry().size() - geometry().size();
        // isEmpty() is true as soon as either difference is zero or less, and the client size then
        // stays as it is.
        if (!frame.isEmpty() && frame != QSize(0, 0))
            resize(kDesignedSize - frame);
        // Placed again because the window system may have put the window elsewhere when it was
        // shown.
        move(kDesignedPosition);
    });
}

// --- File commands ---

void TForm1::New1Click()
{
    // New text replaces the old only after ConfirmDiscard agrees; when it returns false, the
    // document stays untouched.
    guarded([this] {
        if (m_document->ConfirmDiscard())
            m_document->New();
    });
}

void TForm1::Open1Click()
{
    // The question about changes comes before the file dialog, so a user who refuses never sees
    // the dialog.
    guarded([this] {
        if (m_document->ConfirmDiscard())
            m_document->OpenWithDialog();
    });
}

void TForm1::Save1Click()
{
    guarded([this] { m_document->Save(); });
}

void TForm1::SaveAs1Click()
{
    guarded([this] { m_document->SaveAs(); });
}

void TForm1::Exit1Click()
{
    // Goes through closeEvent, so leaving by the menu asks the same question as the window's close
    // button.
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Starts as false, so if the guard catches an error while asking or saving, the window stays
    // open and the text is kept.
    bool mayClose = false;
    guarded([&] { mayClose = m_document->ConfirmDiscard(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    // Done only once closing is certain: a cancelled close leaves an open search dialog where it
    // was.
    FindDialog1->hide();
    ReplaceDialog1->hide();
    // By now the text is saved or given up, so there is nothing left to recover.
    m_document->RemoveRecoveryCopy();
    event->accept();
}

// --- Edit commands ---

void TForm1::Undo1Click()
{
    guarded([this] { SynEdit1->Editor().Undo(); });
}

void TForm1::RedoClick()
{
    guarded([this] { SynEdit1->Editor().Redo(); });
}

void TForm1::Cut1Click()
{
    guarded([this] { SynEdit1->Editor().CutToClipboard(); });
}

void TForm1::Copy1Click()
{
    guarded([this] { SynEdit1->Editor().CopyToClipboard(); });
}

void TForm1::Paste1Click()
{
    guarded([this] { SynEdit1->Editor().PasteFromClipboard(); });
}

void TForm1::Find1Click()
{
    // Only opens the dialog, with the text at the caret to start from. The search itself runs in
    // FindDialog1FindClick, each time the dialog emits OnFind.
    guarded([this] { FindDialog1->Execute(syn::SearchTextAtCaret(SynEdit1->Editor())); });
}

void TForm1::Replace1Click()
{
    guarded([this] { ReplaceDialog1->Execute(syn::SearchTextAtCaret(SynEdit1->Editor())); });
}

void TForm1::FindDialog1FindClick()
{
    guarded([this] {
        // Remembered before the search runs, so that F3 repeats it even if nothing was found.
        rememberSearch(*FindDialog1);
        const int found = syn::FindDialogFind(SynEdit1->Editor(), FindDialog1->FindText(),
                                              FindDialog1->Options(), *m_beep);
        keepMatchClear();
        // A successful search sets an empty text, which clears an earlier "not found".
        showStatusMessage(found == 0 ? QString::fromLatin1(app::strings::kNotFound) : QString());
    });
}

void TForm1::ReplaceDialog1ReplaceClick()
{
    guarded([this] {
        // Comes before the encoding check, so a replacement that is refused below is remembered as
        // well.
        rememberSearch(*ReplaceDialog1);
        const syn::TFindOptions options = ReplaceDialog1->Options();
        // A replacement the encoding cannot hold is refused, never written with stand-ins.
        if ((options & (syn::frReplace | syn::frReplaceAll)) != 0 &&
            !SynEdit1->AdmitText(ReplaceDialog1->ReplaceEdit()->text()))
            return;
        const int found =
            syn::ReplaceDialogReplace(SynEdit1->Editor(), ReplaceDialog1->FindText(),
                                      ReplaceDialog1->ReplaceText(), options, *m_beep);
        keepMatchClear();
        // Stays empty after a plain find or a single replacement that succeeded, which clears the
        // old message. Only Replace All reports a count: 1 has its own wording, and 3 is put into
        // the plural text.
        QString message;
        if (found == 0)
            message = QString::fromLatin1(app::strings::kNotFound);
        else if ((options & syn::frReplaceAll) && found == 1)
            message = QString::fromLatin1(app::strings::kOneReplacement);
        else if (options & syn::frReplaceAll)
            message = QString::fromLatin1(app::strings::kReplacements).arg(found);
        showStatusMessage(message);
    });
}

// --- View, Navigate and Tools ---

void TForm1::ShowProblems1Click()
{
    // Qt has already flipped the tick when the handler runs, so isChecked() is the state the user
    // wants.
    m_language->Problems()->setVisible(ShowProblems1->isChecked());
}

void TForm1::ShowOutline1Click()
{
    m_language->Outline()->setVisible(ShowOutline1->isChecked());
}

void TForm1::ColourNames1Click()
{
    // As with the panels, the tick already holds the new state here.
    guarded([this] { m_language->SetColourNamesByKind(ColourNames1->isChecked()); });
}

void TForm1::NextProblem1Click()
{
    guarded([this] { m_language->NextProblem(); });
}

void TForm1::PreviousProblem1Click()
{
    guarded([this] { m_language->PreviousProblem(); });
}

void TForm1::GoToDefinition1Click()
{
    guarded([this] { m_language->GoToDefinition(); });
}

void TForm1::Back1Click()
{
    guarded([this] { m_language->Back(); });
}

void TForm1::FindReferences1Click()
{
    guarded([this] { m_language->FindReferences(); });
}

void TForm1::RenameSymbol1Click()
{
    guarded([this] { m_language->RenameSymbol(); });
}

void TForm1::CallTip1Click()
{
    guarded([this] { m_language->ShowCallTip(); });
}

void TForm1::ApiScripts1Click()
{
    // When the scripts change, the apiScriptsChanged hook made in the constructor stores them in
    // the settings.
    guarded([this] { m_language->EditApiScripts(); });
}

void TForm1::Windows12521Click()
{
    // Sets only the editor's encoding. The menu tick, the status field and the dialogs' codec are
    // taken from the editor in updateStatusBar.
    guarded([this] { SynEdit1->Editor().SetEncoding(syn::TTextEncoding::Windows1252); });
}

void TForm1::UTF81Click()
{
    guarded([this] { SynEdit1->Editor().SetEncoding(syn::TTextEncoding::Utf8); });
}
