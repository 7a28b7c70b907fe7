#include "TitleEdit.h"

#include "Beep.h"
#include "Cp1252.h"

#include <QApplication>
#include <QFocusEvent>

#include <limits>

TTitleEdit::TTitleEdit(QWidget *parent) : QLineEdit(parent)
{
    // A title has no length limit; QLineEdit would cut a paste at 32767.
    setMaxLength(std::numeric_limits<int>::max());
    // The text as it stood before the user's last edit; Qt reports an edit
    // (textEdited) before the change (textChanged), so programmatic changes
    // are followed through textChanged and the user's through the guard.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        // A change reported after the guard rewrote the text is stale.
        if (!m_guarding && text == this->text())
            m_current = text;
    });
    connect(this, &QLineEdit::textEdited, this, &TTitleEdit::guardEdit);
}

void TTitleEdit::guardEdit(const QString &text)
{
    if (m_guarding)
        return;
    // Every way in (typing, paste, drop, middle click, input method) ends here,
    // so the inserted piece is found by comparing with the text before it.
    const QString old = m_current;
    m_current = text;
    // Every edit leaves the caret just after what it inserted, so what follows
    // the caret is the untouched end of the old text. Comparing from both ends
    // alone would misplace a piece that repeats the characters around it.
    const qsizetype caret = cursorPosition();
    qsizetype suffix = text.size() - caret;
    if (suffix < 0 || suffix > old.size() ||
        QStringView(old).right(suffix) != QStringView(text).right(suffix)) {
        suffix = 0;
        const qsizetype common = qMin(old.size(), text.size());
        while (suffix < common && old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix])
            ++suffix;
    }
    qsizetype prefix = 0;
    const qsizetype common = qMin(old.size(), text.size()) - suffix;
    while (prefix < common && old[prefix] == text[prefix])
        ++prefix;
    const QStringView inserted = QStringView(text).mid(prefix, text.size() - prefix - suffix);
    const QStringView line = Cp1252::firstLine(inserted);
    if (line.size() == inserted.size() && Cp1252::canEncode(inserted))
        return;

    bool dropped = false;
    const QString kept = Cp1252::keepEncodable(line, &dropped);
    if (dropped)
        Beep::beep();
    m_guarding = true;
    setText(text.left(prefix) + kept + text.right(suffix));
    setCursorPosition(int(prefix + kept.size()));
    m_guarding = false;
    m_current = this->text();
}

void TTitleEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Qt selects the text for Tab and Shift+Tab; the program's own moves of
    // the focus back home select it too, so that typing replaces the title.
    // A click, a menu, a dialog or the window coming back leave it as it was.
    if (event->reason() == Qt::OtherFocusReason)
        selectAll();
}

void TTitleEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        break;
    default:
        return; // a menu, a dialog or another window: the focus stays ours
    }
    QWidget *next = QApplication::focusWidget();
    if (next && next != this && next->window() == window())
        emit exited();
}
