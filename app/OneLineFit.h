#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QStringView>

#include <array>

// Vouches, without laying a line out, that it shows on one display line: the
// sum of its characters' own advances, with room to spare for kerning and
// glyph overhang, is well within the width. Laying out every line of a long
// list costs far more than the lines that wrap are worth; a line near the
// width, or holding a character whose width depends on its neighbours or its
// position (tabs, marks, soft hyphens), is not vouched for and goes to the
// real layout.
class OneLineFit
{
public:
    // The font the lines are laid out in and the width they are laid out at;
    // a width of 0 or less vouches for nothing.
    OneLineFit(const QFont &font, qreal width);

    bool surelyFits(QStringView text) const;

    qreal width() const { return m_width; }

private:
    QFontMetricsF m_metrics;
    qreal m_width;
    qreal m_budget;
    // Advances of the first 256 characters, which make up nearly every title.
    std::array<qreal, 256> m_latin1{};
};
