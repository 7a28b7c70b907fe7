/*
 * Sizes typed and pasted input to the length limit: roomLeft counts what is free, fitted cuts LF
 * text to that room, and pasted filters clipboard text before cutting it.
 */
#include "AlignInput.h"

#include "AlignText.h"
#include "Cp1252.h"

#include <limits>

namespace AlignInput {

int roomLeft(int maxLength, qsizetype textLength, QStringView selection)
{
    if (maxLength <= 0)
        return std::numeric_limits<int>::max();
    // Each U+2029 stands for a kept CR LF and frees two: a selected "ab" with one paragraph end
    // frees 4.
    const qsizetype selected = selection.size() + selection.count(QChar::ParagraphSeparator);
    return int(qMax(qsizetype(0), maxLength - textLength + selected));
}

QString fitted(QString shown, int room)
{
    qsizetype fits = 0;
    for (; fits < shown.size(); ++fits) {
        // Room 3 keeps "a\nb" only as "a\n": 'a' leaves 2, the LF leaves 0, 'b' goes below.
        room -= shown.at(fits) == u'\n' ? 2 : 1;
        if (room < 0)
            break;
    }
    shown.truncate(fits);
    return shown;
}

Paste pasted(QStringView text, bool multiLine, int room)
{
    Paste paste;
    const QString kept =
        Cp1252::keepEncodable(multiLine ? text : Cp1252::firstLine(text), &paste.dropped);
    paste.shown = fitted(AlignText::paragraphsOf(kept), room);
    return paste;
}

} // namespace AlignInput
