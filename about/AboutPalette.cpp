#include "AboutPalette.h"

namespace AboutPalette {

QPalette forTheme(const QPalette &theme)
{
    const QColor face = theme.color(QPalette::Active, QPalette::Button);
    // A whole light palette, so that the OK button and its focus frame match
    // the face rather than keep the theme's dark ones.
    QPalette colours = contrastRatio(Qt::black, face) >= kMinimumContrast
                           ? theme
                           : QPalette(QColor::fromRgb(kLightFace));
    colours.setColor(QPalette::Window, colours.color(QPalette::Active, QPalette::Button));
    colours.setColor(QPalette::WindowText, Qt::black);
    return colours;
}

} // namespace AboutPalette
