#include "PlaceListDock.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui {

PlaceListDock::PlaceListDock(const QString& title, const QString& name, const QStringList& headers,
                             QWidget* parent)
    : QDockWidget(title, parent)
{
    setObjectName(name + QStringLiteral("Dock"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    m_label = new QLabel(body);
    m_label->setObjectName(name + QStringLiteral("Label"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_list = new QTreeWidget(body);
    m_list->setObjectName(name + QStringLiteral("List"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels(headers);
    m_list->header()->setStretchLastSection(true);
    layout->addWidget(m_label);
    layout->addWidget(m_list);
    setWidget(body);
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { choose(item); });
    // Enter (and a double click) activates the current row.
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item, int) { choose(item); });
}

QTreeWidgetItem* PlaceListDock::placeItem(const QStringList& texts, int line, int column)
{
    auto* item = new QTreeWidgetItem(texts);
    item->setData(0, Qt::UserRole, line);
    item->setData(1, Qt::UserRole, column);
    return item;
}

void PlaceListDock::choose(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    emit activated(item->data(0, Qt::UserRole).toInt(), item->data(1, Qt::UserRole).toInt());
}

} // namespace ui
