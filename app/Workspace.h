// The window's documents, one tab each. A tab holds one document: its editor view, its file and
// questions (TDocument) and its checks (TCheckController). The workspace shows the views one at
// a time under a tab bar that hides while only one document is open, so that a window with one
// document looks as it always did.
#pragma once

#include "CheckController.h"
#include "Document.h"
#include "Signal.h"
#include "SynEditView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QStackedWidget;
class QTabBar;
class QTimer;

namespace app {

class TDocumentTab final : public QObject
{
    Q_OBJECT

public:
    // Takes the view (a child of the workspace) and makes the document and its checks over it.
    TDocumentTab(ui::SynEditView* view, ui::IFileDialogs& fileDialogs, ui::IMessageBoxes& boxes,
                 ui::TFileDialog& openDialog, ui::TFileDialog& saveDialog, TCheckService& checks);
    ~TDocumentTab() override;

    ui::SynEditView& View() const { return *m_view; }
    syn::TSynEdit& Editor() const { return m_view->Editor(); }
    TDocument& Document() const { return *m_document; }
    TCheckController& Checker() const { return *m_checker; }

    // An untitled text is "Untitled", "Untitled 2", ...: its number, kept while it has no file.
    int UntitledNumber() const { return m_untitled; }
    void SetUntitledNumber(int number) { m_untitled = number; }
    // Whether it is untitled text nobody edited (the start-up sample, a New): a file opened in a
    // new tab takes its place.
    bool Pristine() const;
    // The name that tells this document apart in the panels: its file, or its tab's title.
    std::string Key() const;

    // Timers of the window's habits: the recovery copy a moment after a change, and the look at
    // the file after another program wrote it.
    QTimer* RecoveryTimer = nullptr;
    QTimer* DiskCheckTimer = nullptr;
    // Hooks of the window and its features into this document, released with it.
    std::vector<syn::TConnection> Connections;

private:
    ui::SynEditView* m_view; // a child of the workspace, deleted after the tab
    std::unique_ptr<TDocument> m_document;
    std::unique_ptr<TCheckController> m_checker;
    int m_untitled = 1;
};

class TWorkspace final : public QWidget
{
    Q_OBJECT

public:
    explicit TWorkspace(QWidget* parent = nullptr);
    ~TWorkspace() override;

    int Count() const { return static_cast<int>(m_tabs.size()); }
    TDocumentTab* Current() const { return m_current; }
    TDocumentTab* At(int index) const;
    int IndexOf(const TDocumentTab* tab) const;
    // The open document of a file (the same file under another name too), or null.
    TDocumentTab* FindFile(const std::string& fileName) const;
    // The document whose Key() this is, or null.
    TDocumentTab* FindKey(const std::string& key) const;
    // The lowest untitled number no open untitled document has.
    int FreeUntitledNumber() const;

    // A tab for `view` (which becomes the workspace's child), after the current one. It becomes
    // current only through SetCurrent.
    TDocumentTab* Add(std::unique_ptr<TDocumentTab> tab);
    // Closes the tab without a question; the window asks first. The last tab is never removed.
    void Remove(TDocumentTab* tab);
    void SetCurrent(TDocumentTab* tab);
    // The next (1) or previous (-1) tab, round the ends.
    void Cycle(int step);
    // The tab's title, modified mark and tooltip follow its document.
    void UpdateTab(TDocumentTab* tab);
    // "map.j", "*map.j" while modified, "Untitled 2"; two files of one name show their folder.
    QString TitleOf(const TDocumentTab* tab) const;

    QTabBar* TabBar() const { return m_bar; }

signals:
    void currentChanged(app::TDocumentTab* tab);
    // The user asked to close a tab (its button, a middle click, its menu) or the others.
    void closeRequested(app::TDocumentTab* tab);
    void closeOthersRequested(app::TDocumentTab* tab);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateBar();

    QTabBar* m_bar = nullptr;
    QStackedWidget* m_stack = nullptr;
    std::vector<std::unique_ptr<TDocumentTab>> m_tabs; // in tab order
    TDocumentTab* m_current = nullptr;
    bool m_syncing = false;
};

} // namespace app
