// Turns the core's colour values into Qt colours: plain RGB as it is, system colours from the
// desktop's palette.
#pragma once

#include "SynEditTypes.h"

#include <QColor>
#include <QPalette>

namespace ui {

// A colour of the core as the desktop shows it. clNone has no colour of its own: the caller
// passes the colour that applies instead.
QColor ToQColor(syn::TColor color, const QPalette& palette, const QColor& noneColor = QColor());

} // namespace ui
