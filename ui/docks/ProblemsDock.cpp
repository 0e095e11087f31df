// The Problems panel: a note line over a four-column list of findings.
#include "ProblemsDock.h"

#include "UiStrings.h"

#include <QLabel>
#include <QTreeWidget>

namespace ui {

namespace {

// A group's row holds its file and its place among the groups.
constexpr int kGroupFileRole = Qt::UserRole + 10;
// Both roles start at an offset of 10, clear of the first three user roles that the base class
// keeps on its rows.
constexpr int kGroupOrderRole = Qt::UserRole + 11;

} // namespace

// The label starts hidden and appears once SetNote gets a text.
ProblemsDock::ProblemsDock(QWidget* parent)
    : PlaceListDock(QString::fromLatin1(strings::kProblemsTitle), QStringLiteral("Problems"),
                    {QString::fromLatin1(strings::kProblemLine),
                     QString::fromLatin1(strings::kProblemColumn),
                     QString::fromLatin1(strings::kProblemRule),
                     QString::fromLatin1(strings::kProblemMessage)},
                    parent)
{
    m_label->hide();
    m_list->setAlternatingRowColors(true);
}

// Shows the character column but hands the byte column to placeItem, since the two differ on lines
// with multi-byte characters.
QList<QTreeWidgetItem*> ProblemsDock::rowsOf(const ProblemGroup& group) const
{
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(group.Rows.size()));
    for (const ProblemRow& row : group.Rows) {
        QTreeWidgetItem* item = placeItem(
            {QString::number(row.Line), QString::number(row.Column), row.Rule, row.Message},
            group.File, row.Line, row.ByteColumn);
        item->setForeground(3, row.Warning ? QColor(0x90, 0x60, 0x00) : QColor(0xB0, 0x00, 0x00));
        items.push_back(item);
    }
    return items;
}

// The file and order stored here are what UpdateGroup later uses to find this row or a place
// beside it.
QTreeWidgetItem* ProblemsDock::headOf(const ProblemGroup& group, int order,
                                      const QList<QTreeWidgetItem*>& rows) const
{
    QTreeWidgetItem* head = groupItem(group.Title, group.File, static_cast<int>(rows.size()));
    head->setData(0, kGroupFileRole, group.File);
    head->setData(0, kGroupOrderRole, order);
    head->addChildren(rows);
    return head;
}

// Rebuilds the list from nothing. Repainting is off meanwhile, so the rows appear in one go.
void ProblemsDock::SetProblems(const std::vector<ProblemGroup>& groups, bool grouped)
{
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    m_grouped = grouped;
    m_list->setRootIsDecorated(grouped);
    int order = 0;
    for (const ProblemGroup& group : groups) {
        // Groups without rows use up a number too. If the first of three is empty, the others get
        // 1 and 2, and UpdateGroup can later insert the first, with order 0, ahead of them.
        const int place = order++;
        if (group.Rows.empty())
            continue;
        const QList<QTreeWidgetItem*> rows = rowsOf(group);
        if (!grouped) {
            m_list->addTopLevelItems(rows);
            continue;
        }
        QTreeWidgetItem* head = headOf(group, place, rows);
        m_list->addTopLevelItem(head);
        // Spanning and expanding act through the view, so the row must be in the list first.
        head->setFirstColumnSpanned(true);
        head->setExpanded(true);
    }
    resizeColumns();
    m_list->setUpdatesEnabled(true);
}

// Expects the same order numbers as SetProblems gave out. In a plain list there are no group rows
// to find, so the call does nothing.
void ProblemsDock::UpdateGroup(const ProblemGroup& group, int order)
{
    if (!m_grouped)
        return;
    int shownAt = -1;
    for (int i = 0; i < m_list->topLevelItemCount() && shownAt < 0; ++i)
        if (m_list->topLevelItem(i)->data(0, kGroupFileRole).toString() == group.File)
            shownAt = i;
    // A document that had no findings and has none still leaves the list alone.
    if (shownAt < 0 && group.Rows.empty())
        return;
    m_list->setUpdatesEnabled(false);
    // Starts at the end, for a group that belongs after those shown. The loop stops at the group's
    // old row or at the first row with a greater order: with 0, 2 and 5 shown, a new group of
    // order 3 goes in at index 2.
    int at = m_list->topLevelItemCount();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* head = m_list->topLevelItem(i);
        if (head->data(0, kGroupFileRole).toString() == group.File) {
            // Deleting the row deletes its findings with it. The loop must end here, as the later
            // rows have moved up by one.
            delete m_list->takeTopLevelItem(i);
            at = i;
            break;
        }
        if (head->data(0, kGroupOrderRole).toInt() > order) {
            at = i;
            break;
        }
    }
    // A group whose findings are gone is only removed and gets no new row.
    if (!group.Rows.empty()) {
        QTreeWidgetItem* head = headOf(group, order, rowsOf(group));
        m_list->insertTopLevelItem(at, head);
        head->setFirstColumnSpanned(true);
        head->setExpanded(true);
    }
    resizeColumns();
    m_list->setUpdatesEnabled(true);
}

// The message column is left out; it is the last one and stretches over the remaining width.
void ProblemsDock::resizeColumns()
{
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    m_list->resizeColumnToContents(2);
}

void ProblemsDock::SetNote(const QString& note)
{
    m_label->setText(note);
    m_label->setVisible(!note.isEmpty());
}

} // namespace ui
