// The Problems panel: every finding of the checker with its line, column, rule and message; a
// click or Enter on a row asks to go there. With several documents open, each one's findings sit
// under a row naming it. A note row says why nothing was checked.
#pragma once

#include "PlaceListDock.h"

#include <vector>

namespace ui {

struct ProblemRow
{
    int Line = 1;
    int Column = 1;     // in characters, as shown
    int ByteColumn = 1; // where a click goes
    QString Rule;
    QString Message;
    bool Warning = false;
};

// One document's findings: its file (or an untitled document's name), its title, its rows.
struct ProblemGroup
{
    QString File;
    QString Title;
    std::vector<ProblemRow> Rows;
};

class ProblemsDock final : public PlaceListDock
{
    Q_OBJECT

public:
    explicit ProblemsDock(QWidget* parent = nullptr);

    // Rows under a row per group when `grouped`; otherwise one plain list (one document open).
    // Groups without rows are left out.
    void SetProblems(const std::vector<ProblemGroup>& groups, bool grouped);
    // While grouped: replaces one group's rows, the others staying as they are. `order` places a
    // group that was not shown among the others (the groups' order in SetProblems).
    void UpdateGroup(const ProblemGroup& group, int order);
    // A line above the list ("Not checked: ...", "No API scripts set ..."); empty hides it.
    void SetNote(const QString& note);

    QLabel* Note() const { return m_label; }

private:
    QList<QTreeWidgetItem*> rowsOf(const ProblemGroup& group) const;
    QTreeWidgetItem* headOf(const ProblemGroup& group, int order,
                            const QList<QTreeWidgetItem*>& rows) const;
    void resizeColumns();

    bool m_grouped = false;
};

} // namespace ui
