#pragma once

#include "SchemeContrast.h"

#include <QColor>
#include <QPalette>

// The about dialog's colours. Its texts are black on the button face, which
// reads well on a light desktop; on a dark one the button face is dark too.
namespace AboutPalette {

// The face the dialog keeps when the theme's is too dark for black text: the
// classic themed button face, which also suits the light banner and the
// white half of the engraved rule.
inline constexpr QRgb kLightFace = 0xf0f0f0;

// The least contrast a text keeps against its background (WCAG AA).
inline constexpr double kMinimumContrast = SchemeContrast::kTextContrast;

using SchemeContrast::contrastRatio;
using SchemeContrast::relativeLuminance;

// The dialog's palette under the given theme: black texts on the theme's
// button face where they read, on a light face of the dialog's own otherwise.
QPalette forTheme(const QPalette &theme);

} // namespace AboutPalette
