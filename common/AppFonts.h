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
inline constexpr int kDesignPixelSize = 11;
QFont windowFont();

// The font to print a control's text in: its face at the design size. On
// screen a stand-in face may be smaller so that the labels fit; paper has no
// such limit, and the printout keeps its 8 points.
QFont printFont(const QFont &shown);

} // namespace AppFonts
