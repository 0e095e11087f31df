// The Problems panel: every finding of the checker with its line, column, rule and message; a
// click or Enter on a row asks to go there. A note row says why nothing was checked.
#pragma once

#include <QDockWidget>
#include <QString>

#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {

struct ProblemRow
{
    int Line = 1;
    int Column = 1;
    QString Rule;
    QString Message;
    bool Warning = false;
};

class ProblemsDock final : public QDockWidget
{
    Q_OBJECT

public:
    explicit ProblemsDock(QWidget* parent = nullptr);

    void SetProblems(const std::vector<ProblemRow>& rows);
    // A line above the list ("Not checked: ...", "No API scripts set ..."); empty hides it.
    void SetNote(const QString& note);

    QTreeWidget* List() const { return m_list; }
    QLabel* Note() const { return m_note; }

signals:
    // The user chose a row (click or Enter).
    void activated(int line, int column);

private:
    void choose(QTreeWidgetItem* item);

    QLabel* m_note = nullptr;
    QTreeWidget* m_list = nullptr;
};

} // namespace ui
