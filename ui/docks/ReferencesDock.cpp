// The References panel: a title over a two-column list.
#include "ReferencesDock.h"

#include "UiStrings.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui {

ReferencesDock::ReferencesDock(QWidget* parent)
    : QDockWidget(QString::fromLatin1(strings::kReferencesTitle), parent)
{
    setObjectName(QStringLiteral("ReferencesDock"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    m_title = new QLabel(body);
    m_title->setObjectName(QStringLiteral("ReferencesTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_list = new QTreeWidget(body);
    m_list->setObjectName(QStringLiteral("ReferencesList"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({QString::fromLatin1(strings::kReferencesPlace),
                             QString::fromLatin1(strings::kReferencesText)});
    m_list->header()->setStretchLastSection(true);
    layout->addWidget(m_title);
    layout->addWidget(m_list);
    setWidget(body);
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { choose(item); });
    // Enter (and a double click) activates the current row.
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item, int) { choose(item); });
}

void ReferencesDock::SetReferences(const QString& title, const std::vector<ReferenceRow>& rows)
{
    m_title->setText(title);
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    for (const ReferenceRow& row : rows) {
        auto* item =
            new QTreeWidgetItem({QStringLiteral("%1:%2").arg(row.Line).arg(row.Column), row.Text});
        item->setData(0, Qt::UserRole, row.Line);
        item->setData(1, Qt::UserRole, row.Column);
        items.push_back(item);
    }
    m_list->addTopLevelItems(items);
    m_list->resizeColumnToContents(0);
}

void ReferencesDock::choose(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    emit activated(item->data(0, Qt::UserRole).toInt(), item->data(1, Qt::UserRole).toInt());
}

} // namespace ui
