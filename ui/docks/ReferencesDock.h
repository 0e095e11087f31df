// The References panel: every use of a symbol in the open file, its declaration first, each with
// its place and its line's text; a click or Enter asks to go there.
#pragma once

#include "PlaceListDock.h"

#include <vector>

namespace ui {

struct ReferenceRow
{
    int Line = 1;
    int Column = 1;
    QString Text; // the line, trimmed
};

class ReferencesDock final : public PlaceListDock
{
    Q_OBJECT

public:
    explicit ReferencesDock(QWidget* parent = nullptr);

    // `title` names what was looked for ("total: 3 references").
    void SetReferences(const QString& title, const std::vector<ReferenceRow>& rows);
};

} // namespace ui
