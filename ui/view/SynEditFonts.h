// The fonts of the editor, its gutter and the window: the designed face where it is installed,
// otherwise the closest installed one.
#pragma once

#include <QFont>
#include <QStringList>

namespace ui {

// "Courier New", 13 pixels high (10 points at 96 dots per inch), fixed pitch.
QFont EditorFont();
// "Terminal", 11 pixels high: the line numbers.
QFont GutterFont();
// "MS Sans Serif", 8 points: the window's own font.
QFont WindowFont();

// The first of the families that is installed, or the first one when none is.
QString FirstInstalledFamily(const QStringList& families);

} // namespace ui
