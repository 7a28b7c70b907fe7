#include "OneLineFit.h"

namespace {

// Characters whose advance alone says how wide they show in a line of
// left-to-right text: no controls or tabs, no zero-width or position-dependent
// characters, nothing another script's shaping could join.
bool advanceIsOwnWidth(QChar c)
{
    if (c.unicode() < 0x20 || c.isSurrogate())
        return false;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        break;
    }
    return c.script() == QChar::Script_Latin || c.script() == QChar::Script_Common;
}

// Spacing, capitals and stretch change widths beyond the glyphs' own advances.
bool plainSpacing(const QFont &font)
{
    return font.letterSpacing() == 0 && font.wordSpacing() == 0 &&
           font.capitalization() == QFont::MixedCase &&
           (font.stretch() == QFont::AnyStretch || font.stretch() == QFont::Unstretched);
}

} // namespace

OneLineFit::OneLineFit(const QFont &font, qreal width) : m_metrics(font), m_width(width)
{
    // Kerning and overhang move a line's end by a fraction of a character:
    // a tenth of the width and two line heights leave far more room than that.
    m_budget = (width > 0 && plainSpacing(font)) ? width * 0.9 - 2 * m_metrics.height() : -1;
    for (int code = 0; code < int(m_latin1.size()); ++code) {
        const QChar c{char16_t(code)};
        m_latin1[code] = advanceIsOwnWidth(c) ? m_metrics.horizontalAdvance(c) : -1;
    }
}

bool OneLineFit::surelyFits(QStringView text) const
{
    if (m_budget <= 0)
        return false;
    qreal sum = 0;
    for (const QChar c : text) {
        qreal advance;
        if (c.unicode() < m_latin1.size())
            advance = m_latin1[c.unicode()];
        else
            advance = advanceIsOwnWidth(c) ? m_metrics.horizontalAdvance(c) : -1;
        if (advance < 0)
            return false;
        sum += advance;
        if (sum > m_budget)
            return false;
    }
    return true;
}
