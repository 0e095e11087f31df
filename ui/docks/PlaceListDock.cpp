/*
 * Builds a panel with a text label over a tree list and turns a chosen row into an activated
 * signal. Each place row carries its file, line and byte column in item data roles, written by
 * placeItem and read back by choose, so the visible texts can take any form. Derived panels fill
 * the list with these rows, either at the top level or under rows from groupItem.
 */
#include "PlaceListDock.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

// The roles are stored on column 0, whichever column is clicked.
constexpr int kFileRole = Qt::UserRole;
constexpr int kLineRole = Qt::UserRole + 1;
constexpr int kColumnRole = Qt::UserRole + 2;

} // namespace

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

// The item has no parent yet; the caller must add it to the list or to a group row, which then
// owns it.
QTreeWidgetItem* PlaceListDock::placeItem(const QStringList& texts, const QString& file, int line,
                                          int byteColumn)
{
    auto* item = new QTreeWidgetItem(texts);
    item->setData(0, kFileRole, file);
    item->setData(0, kLineRole, line);
    item->setData(0, kColumnRole, byteColumn);
    return item;
}

// Sets no place roles, which is how choose tells such a row from a place.
QTreeWidgetItem* PlaceListDock::groupItem(const QString& title, const QString& toolTip,
                                          int count) const
{
    auto* item = new QTreeWidgetItem({QStringLiteral("%1 (%2)").arg(title).arg(count)});
    item->setToolTip(0, toolTip);
    QFont bold = m_list->font();
    bold.setBold(true);
    item->setFont(0, bold);
    return item;
}

void PlaceListDock::choose(QTreeWidgetItem* item)
{
    // A row without a line role is a group row, so choosing it emits nothing.
    if (item == nullptr || !item->data(0, kLineRole).isValid())
        return;
    emit activated(item->data(0, kFileRole).toString(), item->data(0, kLineRole).toInt(),
                   item->data(0, kColumnRole).toInt());
}

} // namespace ui
