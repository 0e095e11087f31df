// The References panel: a title over a two-column list.
#include "ReferencesDock.h"

#include "UiStrings.h"

#include <QLabel>
#include <QTreeWidget>

namespace ui {

ReferencesDock::ReferencesDock(QWidget* parent)
    : PlaceListDock(QString::fromLatin1(strings::kReferencesTitle), QStringLiteral("References"),
                    {QString::fromLatin1(strings::kReferencesPlace),
                     QString::fromLatin1(strings::kReferencesText)},
                    parent)
{
}

// Replaces the title and the rows on each call. Group rows appear only when more than one group
// has references: row counts of 3, 0 and 2 give two group rows, while 3 and 0 give a plain list of
// three.
void ReferencesDock::SetReferences(const QString& title, const std::vector<ReferenceGroup>& groups)
{
    m_label->setText(title);
    m_list->clear();
    int shown = 0;
    for (const ReferenceGroup& group : groups)
        shown += group.Rows.empty() ? 0 : 1;
    // Counted before any row is made, because the choice applies to the whole list, its expand
    // arrows included.
    const bool grouped = shown > 1;
    m_list->setRootIsDecorated(grouped);
    for (const ReferenceGroup& group : groups) {
        if (group.Rows.empty())
            continue;
        QList<QTreeWidgetItem*> items;
        for (const ReferenceRow& row : group.Rows)
            items.push_back(
                placeItem({QStringLiteral("%1:%2").arg(row.Line).arg(row.Column), row.Text},
                          group.File, row.Line, row.ByteColumn));
        if (!grouped) {
            m_list->addTopLevelItems(items);
            continue;
        }
        QTreeWidgetItem* head =
            groupItem(group.Title, group.File, static_cast<int>(group.Rows.size()));
        head->addChildren(items);
        m_list->addTopLevelItem(head);
        // Has an effect only once the row is in the list, so it follows addTopLevelItem.
        head->setFirstColumnSpanned(true);
        head->setExpanded(true);
    }
    m_list->resizeColumnToContents(0);
}

} // namespace ui
