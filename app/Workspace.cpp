// The workspace: the tab bar over a stack of editor views, and the tabs' documents.
#include "Workspace.h"

#include "MessageBoxes.h"
#include "uMainStrings.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace app {

namespace {

// Keeps the open documents as tabs: a bar to choose from, a stack that shows the chosen view, and
// m_tabs, which owns the tabs. The bar and m_tabs share one order, so an index in one is valid in
// the other, and both must change together. When the workspace changes the bar itself, it blocks
// the bar's signals and sets m_syncing, so that its own steps are not taken for a user's click.
// Switching goes through SetCurrent, which emits currentChanged. Closing by mouse just emits a
// request; whoever receives it decides and calls Remove.
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return a == b || std::filesystem::equivalent(a, b, error);
}

QString baseName(const std::string& fileName)
{
    return QFile::decodeName(std::filesystem::path(fileName).filename().string().c_str());
}

// Just the last folder: "/maps/a/war.j" gives "a", and a name without a folder gives an empty
// string.
QString folderName(const std::string& fileName)
{
    return QFile::decodeName(
        std::filesystem::path(fileName).parent_path().filename().string().c_str());
}

QString untitledTitle(int number)
{
    return number <= 1 ? QString::fromLatin1(strings::kUntitled)
                       : QString::fromLatin1(strings::kUntitledNumbered).arg(number);
}

} // namespace

// --- A tab ---

TDocumentTab::TDocumentTab(ui::SynEditView* view, ui::IFileDialogs& fileDialogs,
                           ui::IMessageBoxes& boxes, ui::TFileDialog& openDialog,
                           ui::TFileDialog& saveDialog, TCheckService& checks)
    : m_view(view)
{
    // The document comes before the checker, which is built on it; the destructor takes them down
    // the other way round.
    m_document =
        std::make_unique<TDocument>(view->Editor(), fileDialogs, boxes, openDialog, saveDialog);
    m_checker = std::make_unique<TCheckController>(view->Editor(), *m_document, checks);
}

TDocumentTab::~TDocumentTab()
{
    // The connections go first, while the objects behind them still exist, then the checker, then
    // the document it refers to.
    Connections.clear();
    m_checker.reset();
    m_document.reset();
    // The view may be the one whose key closed it: it goes once that key is done, and meets no
    // highlighter, document or feature of the window on its way.
    m_view->HoverText = nullptr;
    m_view->NameColours = nullptr;
    m_view->Editor().SetHighlighter(nullptr);
    m_view->hide();
    m_view->deleteLater();
}

bool TDocumentTab::Pristine() const
{
    return m_document->FileName().empty() && !Editor().Modified();
}

// Follows the document's name at the time of the call, so a kept key no longer matches once that
// name changes. Untitled tabs need different numbers to have different keys.
std::string TDocumentTab::Key() const
{
    if (!m_document->FileName().empty())
        return m_document->FileName();
    return untitledTitle(m_untitled).toStdString();
}

// --- The workspace ---

TWorkspace::TWorkspace(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Workspace"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new QTabBar(this);
    m_bar->setObjectName(QStringLiteral("Tabs"));
    m_bar->setDocumentMode(true);
    m_bar->setTabsClosable(true);
    // Dragging would reorder the bar but not m_tabs, and the two are matched by index.
    m_bar->setMovable(false);
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(true);
    m_bar->setElideMode(Qt::ElideNone);
    // A click on a tab must not take the keyboard from the editor.
    m_bar->setFocusPolicy(Qt::NoFocus);
    m_bar->installEventFilter(this);
    m_bar->hide();
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_bar);
    layout->addWidget(m_stack, 1);

    connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
        // The bar reports -1 when it has no current tab, hence the range check.
        if (!m_syncing && index >= 0 && index < Count())
            SetCurrent(At(index));
    });
    connect(m_bar, &QTabBar::tabCloseRequested, this, [this](int index) {
        if (index >= 0 && index < Count())
            emit closeRequested(At(index));
    });
}

TWorkspace::~TWorkspace()
{
    // The documents go before the views they stand on.
    m_current = nullptr;
    m_tabs.clear();
}

TDocumentTab* TWorkspace::At(int index) const
{
    // Takes any index, also the -1 that tabAt gives beside the tabs, and answers null for it.
    return index >= 0 && index < Count() ? m_tabs[static_cast<std::size_t>(index)].get() : nullptr;
}

int TWorkspace::IndexOf(const TDocumentTab* tab) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_tabs[static_cast<std::size_t>(i)].get() == tab)
            return i;
    return -1;
}

TDocumentTab* TWorkspace::FindFile(const std::string& fileName) const
{
    if (fileName.empty())
        return nullptr;
    // The exact name is tried on all tabs before the file system is asked, so it wins over another
    // path to the same file, and it works for a file that is not on disk.
    for (const auto& tab : m_tabs)
        if (tab->Document().FileName() == fileName)
            return tab.get();
    for (const auto& tab : m_tabs)
        if (!tab->Document().FileName().empty() && sameFile(tab->Document().FileName(), fileName))
            return tab.get();
    return nullptr;
}

TDocumentTab* TWorkspace::FindKey(const std::string& key) const
{
    for (const auto& tab : m_tabs)
        if (tab->Key() == key)
            return tab.get();
    return nullptr;
}

int TWorkspace::FreeUntitledNumber() const
{
    for (int number = 1;; ++number) {
        // A named document holds no number. With untitled 1 and 3 open the answer is 2.
        const bool taken = std::any_of(m_tabs.begin(), m_tabs.end(), [&](const auto& tab) {
            return tab->Document().FileName().empty() && tab->UntitledNumber() == number;
        });
        if (!taken)
            return number;
    }
}

TDocumentTab* TWorkspace::Add(std::unique_ptr<TDocumentTab> tab)
{
    TDocumentTab* added = tab.get();
    // Right behind the current tab: with the second of three current, the new one gets index 2.
    // Without a current tab it goes to the end.
    const int at = m_current ? IndexOf(m_current) + 1 : Count();
    m_stack->addWidget(&added->View());
    m_tabs.insert(m_tabs.begin() + at, std::move(tab));
    {
        // Inserting can make the bar change its current index, which must not switch documents.
        const QSignalBlocker quiet(m_bar);
        m_syncing = true;
        m_bar->insertTab(at, QString());
        m_syncing = false;
    }
    // The first tab becomes current without a currentChanged signal. Later ones stay in the
    // background until SetCurrent is called.
    if (m_current == nullptr) {
        m_current = added;
        m_stack->setCurrentWidget(&added->View());
    }
    // updateBar sets no titles while there is one tab, so the new tab gets its title here.
    UpdateTab(added);
    updateBar();
    return added;
}

void TWorkspace::Remove(TDocumentTab* tab)
{
    const int index = IndexOf(tab);
    // The last tab is never removed, so once a tab was added there is a current one.
    if (index < 0 || Count() <= 1)
        return;
    // The neighbour takes over first, so receivers of currentChanged run while the closing tab
    // still exists. It is the one to the right, or the left one when the last in the row closes.
    if (tab == m_current)
        SetCurrent(At(index + 1 < Count() ? index + 1 : index - 1));
    // The stack lets go of the view but does not delete it; the tab's destructor sees to that.
    m_stack->removeWidget(&tab->View());
    {
        const QSignalBlocker quiet(m_bar);
        m_syncing = true;
        m_bar->removeTab(index);
        m_syncing = false;
    }
    // The tab leaves m_tabs before it is destroyed, so a lookup during its destruction cannot find
    // it.
    std::unique_ptr<TDocumentTab> gone = std::move(m_tabs[static_cast<std::size_t>(index)]);
    m_tabs.erase(m_tabs.begin() + index);
    gone.reset();
    // Another file of the same name may show its plain name again.
    for (const auto& other : m_tabs)
        UpdateTab(other.get());
    updateBar();
}

void TWorkspace::SetCurrent(TDocumentTab* tab)
{
    if (tab == nullptr || IndexOf(tab) < 0)
        return;
    {
        // Done even when the tab is already current, so that the bar's index agrees with m_current
        // in any case.
        const QSignalBlocker quiet(m_bar);
        m_syncing = true;
        m_bar->setCurrentIndex(IndexOf(tab));
        m_syncing = false;
    }
    if (tab == m_current)
        return;
    // Set before the signal, so that receivers asking for the current tab get the new one.
    m_current = tab;
    m_stack->setCurrentWidget(&tab->View());
    emit currentChanged(tab);
}

void TWorkspace::Cycle(int step)
{
    if (Count() < 2)
        return;
    // The remainder of a negative step is negative, so Count() is added before the last modulo:
    // from tab 0 of 3, step -1 gives (0 - 1 + 3) % 3 = 2.
    const int index = (IndexOf(m_current) + step % Count() + Count()) % Count();
    SetCurrent(At(index));
}

QString TWorkspace::TitleOf(const TDocumentTab* tab) const
{
    const std::string& fileName = tab->Document().FileName();
    QString title;
    if (fileName.empty()) {
        title = untitledTitle(tab->UntitledNumber());
    } else {
        title = baseName(fileName);
        // Two files of one name in different folders: each shows its folder too.
        const bool twin = std::any_of(m_tabs.begin(), m_tabs.end(), [&](const auto& other) {
            // Compares plain base names, not the titles on the bar, so another tab's folder or
            // star does not matter. "/maps/a/war.j" and "/maps/b/war.j" are twins and show the
            // folders a and b.
            const std::string& otherName = other->Document().FileName();
            return other.get() != tab && !otherName.empty() && otherName != fileName &&
                   baseName(otherName) == title;
        });
        if (twin)
            title =
                QString::fromLatin1(strings::kTabTitleWithFolder).arg(title, folderName(fileName));
    }
    // Added last, since the comparison above needs the bare name.
    if (tab->Editor().Modified())
        title.prepend(u'*');
    return title;
}

void TWorkspace::UpdateTab(TDocumentTab* tab)
{
    const int index = IndexOf(tab);
    if (index < 0)
        return;
    const QString title = TitleOf(tab);
    // Runs for all tabs whenever one is added or removed, so unchanged text is left alone and the
    // bar is spared a new layout.
    if (m_bar->tabText(index) != title)
        m_bar->setTabText(index, title);
    const std::string& fileName = tab->Document().FileName();
    const QString tip =
        fileName.empty() ? untitledTitle(tab->UntitledNumber()) : ui::FromLocalBytes(fileName);
    if (m_bar->tabToolTip(index) != tip)
        m_bar->setTabToolTip(index, tip);
}

void TWorkspace::updateBar()
{
    // One document shows as the window always did: no tab bar.
    m_bar->setVisible(Count() > 1);
    if (Count() > 1)
        for (const auto& tab : m_tabs)
            UpdateTab(tab.get()); // a second file of a name renames the first
}

bool TWorkspace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bar) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const int index = m_bar->tabAt(mouse->position().toPoint());
            if (mouse->button() == Qt::MiddleButton && index >= 0) {
                // The receiver may destroy the tab during this call, so nothing touches it
                // afterwards.
                emit closeRequested(At(index));
                return true;
            }
        } else if (event->type() == QEvent::ContextMenu) {
            const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            TDocumentTab* tab = At(m_bar->tabAt(menuEvent->pos()));
            if (tab != nullptr) {
                QMenu menu(this);
                // exec runs an event loop of its own, in which the tab may be closed; the pointer
                // is then null and the choice is dropped.
                QPointer<TDocumentTab> target(tab);
                QAction* close = menu.addAction(QString::fromLatin1(strings::kCloseTabCaption));
                QAction* others = menu.addAction(QString::fromLatin1(strings::kCloseOthersCaption));
                others->setEnabled(Count() > 1);
                QAction* chosen = menu.exec(menuEvent->globalPos());
                // Leaving the menu without a choice gives null, which matches neither action.
                if (target && chosen == close)
                    emit closeRequested(target);
                else if (target && chosen == others)
                    emit closeOthersRequested(target);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace app
