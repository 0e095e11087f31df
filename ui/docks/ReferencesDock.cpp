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

void ReferencesDock::SetReferences(const QString& title, const std::vector<ReferenceRow>& rows)
{
    m_label->setText(title);
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    for (const ReferenceRow& row : rows) {
        items.push_back(placeItem({QStringLiteral("%1:%2").arg(row.Line).arg(row.Column), row.Text},
                                  row.Line, row.Column));
    }
    m_list->addTopLevelItems(items);
    m_list->resizeColumnToContents(0);
}

} // namespace ui
