// TForm1: the main window with its editor, menu, dialogs and command handlers.
#pragma once

#include "Document.h"
#include "FileDialogs.h"
#include "FindReplaceDialogs.h"
#include "MessageBoxes.h"
#include "SynCompletionProposal.h"
#include "SynEditPlatform.h"
#include "SynEditView.h"
#include "SynHighlighterJASS.h"

#include <QMainWindow>

#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;

// The desktop services the window uses; members left empty get Qt's.
struct TDesktop
{
    ui::IFileDialogs* FileDialogs = nullptr;
    ui::IMessageBoxes* MessageBoxes = nullptr;
    syn::IBeep* Beep = nullptr;
    syn::IClipboard* Clipboard = nullptr;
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
    syn::TSynJASSSyn* Highlighter() const { return m_highlighter.get(); }
    ui::IMessageBoxes& MessageBoxes() const { return *m_boxes; }

    // --- Components ---
    ui::SynEditView* SynEdit1 = nullptr;
    ui::TSynCompletionProposal* SynCmpPrp = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* File1 = nullptr;
    QAction* New1 = nullptr;
    QAction* Open1 = nullptr;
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
    QAction* Replace1 = nullptr;
    QMenu* View1 = nullptr;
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
    void Replace1Click();
    void FindDialog1FindClick();
    void ReplaceDialog1ReplaceClick();
    void Windows12521Click();
    void UTF81Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createMenu();
    void createStatusBar();
    void updateStatusBar();
    void textRefused();
    template <class Entry> void guarded(Entry&& entry);

    std::unique_ptr<ui::IFileDialogs> m_ownFileDialogs;
    std::unique_ptr<ui::IMessageBoxes> m_ownBoxes;
    std::unique_ptr<syn::IBeep> m_ownBeep;
    std::unique_ptr<syn::IClipboard> m_ownClipboard;
    ui::IFileDialogs* m_fileDialogs;
    ui::IMessageBoxes* m_boxes;
    syn::IBeep* m_beep;
    syn::IClipboard* m_clipboard;

    std::unique_ptr<syn::TSynJASSSyn> m_highlighter;
    std::unique_ptr<app::TDocument> m_document;
    syn::TConnection m_documentChanged;
    app::TDataPaths m_dataPaths{{""}};
    bool m_placed = false;

    QLabel* m_statusCaret = nullptr;
    QLabel* m_statusMode = nullptr;
    QLabel* m_statusModified = nullptr;
    QLabel* m_statusEncoding = nullptr;
    QLabel* m_statusFile = nullptr;
};
