/*
 * Keeps a field's inactive selection colours either hidden or matched to the active ones. The
 * constructor filters the field's events and applies the palette once, and setShown switches
 * between the two. Every later palette change of the field is answered by applying the palette
 * again.
 */
#include "HiddenSelection.h"

#include <QEvent>
#include <QWidget>

HiddenSelection::HiddenSelection(QWidget *field) : QObject(field), m_field(field)
{
    // The filter is installed before the first apply so that any later palette change of the field
    // is followed.
    field->installEventFilter(this);
    apply();
}

void HiddenSelection::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    apply();
}

QPalette HiddenSelection::applied(QPalette palette, bool shown)
{
    constexpr QPalette::ColorGroup from = QPalette::Active;
    constexpr QPalette::ColorGroup to = QPalette::Inactive;
    if (shown) {
        palette.setBrush(to, QPalette::Highlight, palette.brush(from, QPalette::Highlight));
        palette.setBrush(to, QPalette::HighlightedText,
                         palette.brush(from, QPalette::HighlightedText));
    } else {
        // Hidden: the selection is painted with the inactive base and text brushes, so it blends
        // in with the field.
        palette.setBrush(to, QPalette::Highlight, palette.brush(to, QPalette::Base));
        palette.setBrush(to, QPalette::HighlightedText, palette.brush(to, QPalette::Text));
    }
    return palette;
}

void HiddenSelection::apply()
{
    const QPalette current = m_field->palette();
    const QPalette wanted = applied(current, m_shown);
    // Setting the palette reports a change of it again: only a real
    // difference is set, which ends the round.
    constexpr QPalette::ColorGroup group = QPalette::Inactive;
    if (wanted.brush(group, QPalette::Highlight) != current.brush(group, QPalette::Highlight) ||
        wanted.brush(group, QPalette::HighlightedText) !=
            current.brush(group, QPalette::HighlightedText))
        m_field->setPalette(wanted);
}

bool HiddenSelection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::PaletteChange)
        apply();
    // The event is not consumed, so the field still handles its palette change.
    return QObject::eventFilter(watched, event);
}
