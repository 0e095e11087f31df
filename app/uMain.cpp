// The main window: its components and settings, FormCreate, and the menu's command handlers.
#include "uMain.h"

#include "ErrorGuard.h"
#include "QtBeep.h"
#include "QtClipboard.h"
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

constexpr QPoint kDesignedPosition(526, 526);
constexpr QSize kDesignedSize(696, 480);

// Which member holds each menu item and which handler it runs.
struct TMenuBinding
{
    const char* Name;
    QAction* TForm1::*Item;
    void (TForm1::*Handler)();
};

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
    {"Replace1", &TForm1::Replace1, &TForm1::Replace1Click},
    {"Windows12521", &TForm1::Windows12521, &TForm1::Windows12521Click},
    {"UTF81", &TForm1::UTF81, &TForm1::UTF81Click},
};

const TMenuBinding* findBinding(std::string_view name)
{
    for (const TMenuBinding& binding : kMenuBindings) {
        if (name == binding.Name)
            return &binding;
    }
    return nullptr;
}

} // namespace

template <class Entry> void TForm1::guarded(Entry&& entry)
{
    ui::Guard(*m_boxes, std::forward<Entry>(entry));
}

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
    m_fileDialogs = desktop.FileDialogs ? desktop.FileDialogs : m_ownFileDialogs.get();
    m_boxes = desktop.MessageBoxes ? desktop.MessageBoxes : m_ownBoxes.get();
    m_beep = desktop.Beep ? desktop.Beep : m_ownBeep.get();
    m_clipboard = desktop.Clipboard ? desktop.Clipboard : m_ownClipboard.get();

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
    SynEdit1->Editor().SetClipboard(m_clipboard);
    SynEdit1->Editor().SetText("SynEdit1");
    setCentralWidget(SynEdit1);
    SynEdit1->setFocus();

    SynCmpPrp = new ui::TSynCompletionProposal(this);
    SynCmpPrp->setObjectName(QStringLiteral("SynCmpPrp"));
    SynCmpPrp->SetEditor(SynEdit1);
    SynCmpPrp->SetBeep(m_beep);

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
    connect(ReplaceDialog1, &ui::TReplaceDialog::OnFind, this, &TForm1::ReplaceDialog1ReplaceClick);
    connect(ReplaceDialog1, &ui::TReplaceDialog::OnReplace, this,
            &TForm1::ReplaceDialog1ReplaceClick);

    m_document = std::make_unique<app::TDocument>(SynEdit1->Editor(), *m_fileDialogs, *m_boxes,
                                                  OpenDialog1, SaveDialog1);
    createStatusBar();
    connect(SynEdit1, &ui::SynEditView::statusChanged, this, [this] { updateStatusBar(); });
    connect(SynEdit1, &ui::SynEditView::textRefused, this, &TForm1::textRefused);
    m_documentChanged = m_document->OnChanged.Connect([this] { updateStatusBar(); });

    FormCreate();
    updateStatusBar();
}

TForm1::~TForm1()
{
    // The editor outlives the highlighter's unique_ptr as a child widget: detach it first.
    SynEdit1->Editor().SetHighlighter(nullptr);
}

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
            if (std::string_view(entry.Caption) == "-") {
                action = menu->addSeparator();
            } else {
                QString text = QString::fromLatin1(entry.Caption);
                if (entry.ShortCut != 0) {
                    action = menu->addAction(text);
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
            if (binding)
                this->*(binding->Item) = action;
        }
        return menu;
    };
    File1 = addMenu("File1", app::strings::kFileMenuCaption, app::strings::kFileMenu);
    Edit1 = addMenu("Edit1", app::strings::kEditMenuCaption, app::strings::kEditMenu);

    // View > Encoding: one of the two is checked, the document's.
    View1 = addMenu("View1", app::strings::kViewMenuCaption, {});
    Encoding1 = View1->addMenu(QString::fromLatin1(app::strings::kEncodingMenuCaption));
    Encoding1->setObjectName(QStringLiteral("Encoding1"));
    auto* encodings = new QActionGroup(Encoding1);
    for (const app::strings::TMenuEntry& entry : app::strings::kEncodingMenu) {
        QAction* action = Encoding1->addAction(QString::fromLatin1(entry.Caption));
        action->setObjectName(QString::fromLatin1(entry.Name));
        action->setCheckable(true);
        encodings->addAction(action);
        if (const TMenuBinding* binding = findBinding(entry.Name)) {
            this->*(binding->Item) = action;
            connect(action, &QAction::triggered, this, binding->Handler);
        }
    }
}

void TForm1::createStatusBar()
{
    QStatusBar* bar = statusBar();
    m_statusCaret = new QLabel(bar);
    m_statusMode = new QLabel(bar);
    m_statusModified = new QLabel(bar);
    m_statusEncoding = new QLabel(bar);
    m_statusFile = new QLabel(bar);
    m_statusFile->setTextFormat(Qt::PlainText);
    bar->addWidget(m_statusCaret);
    bar->addWidget(m_statusMode);
    bar->addWidget(m_statusModified);
    bar->addWidget(m_statusEncoding);
    bar->addWidget(m_statusFile, 1);
}

void TForm1::updateStatusBar()
{
    const syn::TSynEdit& editor = SynEdit1->Editor();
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

    // The encoding shows in the status bar and the menu, and the dialogs type in it.
    const syn::TTextCodec& codec = editor.Codec();
    const bool utf8 = codec.Encoding() == syn::TTextEncoding::Utf8;
    m_statusEncoding->setText(
        QString::fromLatin1(utf8 ? app::strings::kUtf8 : app::strings::kWindows1252));
    (utf8 ? UTF81 : Windows12521)->setChecked(true);
    FindDialog1->SetCodec(codec);
    ReplaceDialog1->SetCodec(codec);
}

void TForm1::textRefused()
{
    m_beep->MessageBeep(syn::MB_ICONINFORMATION);
    statusBar()->showMessage(QString::fromLatin1(app::strings::kTextRefused),
                             app::strings::kTextRefusedMilliseconds);
}

// --- Start-up ---

void TForm1::FormCreate()
{
    // Each step runs only when every earlier one succeeded.
    guarded([this] {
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
        editor.SetHighlighter(m_highlighter.get());
        editor.ClearAll();
        editor.SetText(highlighter.SampleText());
        editor.Lines().MarkSaved(); // the sample text is nothing the user could lose
        SynCmpPrp->SetCaseSensitive(true);
        SynCmpPrp->SetUsePrettyText(true);
        SynCmpPrp->SetUseInsertList(true);
        SynCmpPrp->InsertList().LoadFromFile(m_dataPaths.Find(app::strings::kInsertListFile));
        SynCmpPrp->ItemList().LoadFromFile(m_dataPaths.Find(app::strings::kItemListFile));
    });
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // The designed size is the outer size: once the frame is known, the client gives way to it.
    QTimer::singleShot(0, this, [this] {
        const QSize frame = frameGeometry().size() - geometry().size();
        if (!frame.isEmpty() && frame != QSize(0, 0))
            resize(kDesignedSize - frame);
        move(kDesignedPosition);
    });
}

// --- File commands ---

void TForm1::New1Click()
{
    guarded([this] {
        if (m_document->ConfirmDiscard())
            m_document->New();
    });
}

void TForm1::Open1Click()
{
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
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    bool mayClose = false;
    guarded([&] { mayClose = m_document->ConfirmDiscard(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    FindDialog1->hide();
    ReplaceDialog1->hide();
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
    guarded([this] { FindDialog1->Execute(); });
}

void TForm1::Replace1Click()
{
    guarded([this] { ReplaceDialog1->Execute(); });
}

void TForm1::FindDialog1FindClick()
{
    guarded([this] {
        syn::FindDialogFind(SynEdit1->Editor(), FindDialog1->FindText(), FindDialog1->Options(),
                            *m_beep);
    });
}

void TForm1::ReplaceDialog1ReplaceClick()
{
    guarded([this] {
        // A replacement the encoding cannot hold is refused, never written with stand-ins.
        if ((ReplaceDialog1->Options() & (syn::frReplace | syn::frReplaceAll)) != 0 &&
            !SynEdit1->AdmitText(ReplaceDialog1->ReplaceEdit()->text()))
            return;
        syn::ReplaceDialogReplace(SynEdit1->Editor(), ReplaceDialog1->FindText(),
                                  ReplaceDialog1->ReplaceText(), ReplaceDialog1->Options(),
                                  *m_beep);
    });
}

// --- View commands ---

void TForm1::Windows12521Click()
{
    guarded([this] { SynEdit1->Editor().SetEncoding(syn::TTextEncoding::Windows1252); });
}

void TForm1::UTF81Click()
{
    guarded([this] { SynEdit1->Editor().SetEncoding(syn::TTextEncoding::Utf8); });
}
