#include "AboutPalette.h"

#include <cmath>

namespace AboutPalette {

namespace {

double linear(int channel)
{
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

double contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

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
