// The References panel: every use of a symbol, its declaration first, each with its place and its
// line's text; uses in several files sit under a row naming each file. A click or Enter asks to go
// there.
#pragma once

#include "PlaceListDock.h"

#include <vector>

namespace ui {

struct ReferenceRow
{
    int Line = 1;
    int Column = 1;     // in characters, as shown
    int ByteColumn = 1; // where a click goes
    QString Text;       // the line, trimmed
};

// The uses in one file: its name (or an untitled document's), its title, its rows.
struct ReferenceGroup
{
    QString File;
    QString Title;
    std::vector<ReferenceRow> Rows;
};

class ReferencesDock final : public PlaceListDock
{
    Q_OBJECT

public:
    explicit ReferencesDock(QWidget* parent = nullptr);

    // `title` names what was looked for ("total: 3 references"). One group shows as a plain
    // list; several show each under a row naming its file.
    void SetReferences(const QString& title, const std::vector<ReferenceGroup>& groups);
};

} // namespace ui
