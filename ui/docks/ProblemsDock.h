// The Problems panel: every finding of the checker with its line, column, rule and message; a
// click or Enter on a row asks to go there. A note row says why nothing was checked.
#pragma once

#include "PlaceListDock.h"

#include <vector>

namespace ui {

struct ProblemRow
{
    int Line = 1;
    int Column = 1;
    QString Rule;
    QString Message;
    bool Warning = false;
};

class ProblemsDock final : public PlaceListDock
{
    Q_OBJECT

public:
    explicit ProblemsDock(QWidget* parent = nullptr);

    void SetProblems(const std::vector<ProblemRow>& rows);
    // A line above the list ("Not checked: ...", "No API scripts set ..."); empty hides it.
    void SetNote(const QString& note);

    QLabel* Note() const { return m_label; }
};

} // namespace ui
