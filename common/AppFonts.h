#pragma once

#include <QFont>

// The window font: "MS Sans Serif" of 11 pixels. Linux has no such face; the
// metric-compatible one of the fonts-wine package is registered at start-up,
// and a plain sans face stands in when it is missing.
namespace AppFonts {

// Registers the bundled face when it can be found. Returns true when
// "MS Sans Serif" is available afterwards.
bool registerWindowFont();

// Height -11: 11 pixels.
QFont windowFont();

} // namespace AppFonts
