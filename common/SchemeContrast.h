#pragma once

#include <QColor>
#include <QPalette>

// How far the program's colours stand out from one another under the desktop's
// colour scheme, by WCAG's measures, and what the program changes on a dark
// scheme so that the edges of its controls show.
namespace SchemeContrast {

// The least contrast a text keeps against its background (WCAG AA).
inline constexpr double kTextContrast = 4.5;
// The least contrast the edge of a control keeps against the face around it
// (WCAG's non-text contrast).
inline constexpr double kEdgeContrast = 3.0;

// WCAG's relative luminance of an sRGB colour, from 0 (black) to 1 (white).
double relativeLuminance(const QColor &colour);

// WCAG's contrast ratio of two colours, from 1 (the same) to 21.
double contrastRatio(const QColor &first, const QColor &second);

// A scheme is dark when black text would not read on its window face.
bool isDark(const QPalette &scheme);

// The palette that edit fields and radio indicators are drawn with: the
// scheme's own on a light scheme, which the platform style draws as it means
// to. On a dark one the style's edges all but vanish: Qt's own style draws
// them from the window colour, darkened, so that colour is raised until the
// darkened edge stands out from the face.
QPalette forControlEdges(const QPalette &scheme);

// Gives the program's edit fields (Qt's and the aligned edit) and radio
// buttons forControlEdges() of the application's palette, now and whenever the
// desktop's scheme changes. Once, after the application exists.
void followScheme();

} // namespace SchemeContrast
