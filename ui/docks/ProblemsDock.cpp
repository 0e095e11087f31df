// The Problems panel: a note line over a four-column list.
#include "ProblemsDock.h"

#include "UiStrings.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui {

ProblemsDock::ProblemsDock(QWidget* parent)
    : QDockWidget(QString::fromLatin1(strings::kProblemsTitle), parent)
{
    setObjectName(QStringLiteral("ProblemsDock"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    m_note = new QLabel(body);
    m_note->setObjectName(QStringLiteral("ProblemsNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    m_note->hide();
    m_list = new QTreeWidget(body);
    m_list->setObjectName(QStringLiteral("ProblemsList"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({QString::fromLatin1(strings::kProblemLine),
                             QString::fromLatin1(strings::kProblemColumn),
                             QString::fromLatin1(strings::kProblemRule),
                             QString::fromLatin1(strings::kProblemMessage)});
    m_list->header()->setStretchLastSection(true);
    m_list->setAlternatingRowColors(true);
    layout->addWidget(m_note);
    layout->addWidget(m_list);
    setWidget(body);
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { choose(item); });
    // Enter (and a double click) activates the current row.
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item, int) { choose(item); });
}

void ProblemsDock::SetProblems(const std::vector<ProblemRow>& rows)
{
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const ProblemRow& row : rows) {
        auto* item = new QTreeWidgetItem(
            {QString::number(row.Line), QString::number(row.Column), row.Rule, row.Message});
        item->setData(0, Qt::UserRole, row.Line);
        item->setData(1, Qt::UserRole, row.Column);
        item->setForeground(3, row.Warning ? QColor(0x90, 0x60, 0x00) : QColor(0xB0, 0x00, 0x00));
        items.push_back(item);
    }
    m_list->addTopLevelItems(items);
    m_list->resizeColumnToContents(0);
    m_list->resizeColumnToContents(1);
    m_list->resizeColumnToContents(2);
    m_list->setUpdatesEnabled(true);
}

void ProblemsDock::SetNote(const QString& note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

void ProblemsDock::choose(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    emit activated(item->data(0, Qt::UserRole).toInt(), item->data(1, Qt::UserRole).toInt());
}

} // namespace ui
