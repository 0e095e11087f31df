// The Problems panel: a note line over a four-column list of findings.
#include "ProblemsDock.h"

#include "UiStrings.h"

#include <QLabel>
#include <QTreeWidget>

namespace ui {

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

void ProblemsDock::SetProblems(const std::vector<ProblemRow>& rows)
{
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const ProblemRow& row : rows) {
        QTreeWidgetItem* item = placeItem(
            {QString::number(row.Line), QString::number(row.Column), row.Rule, row.Message},
            row.Line, row.Column);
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
    m_label->setText(note);
    m_label->setVisible(!note.isEmpty());
}

} // namespace ui
