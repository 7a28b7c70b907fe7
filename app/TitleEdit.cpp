#include "TitleEdit.h"

#include "Beep.h"
#include "HiddenSelection.h"
#include "TitleGuard.h"

#include <QApplication>
#include <QFocusEvent>

#include <limits>

TTitleEdit::TTitleEdit(QWidget *parent) : QLineEdit(parent)
{
    // A title has no length limit; QLineEdit would cut a paste at 32767.
    setMaxLength(std::numeric_limits<int>::max());
    new HiddenSelection(this);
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
    const auto rewrite = TitleGuard::rewrite(old, text, cursorPosition());
    if (!rewrite)
        return;
    if (rewrite->dropped)
        Beep::beep();
    m_guarding = true;
    replaceLastEdit(rewrite->text);
    setCursorPosition(int(rewrite->cursor));
    m_guarding = false;
    m_current = this->text();
}

void TTitleEdit::replaceLastEdit(const QString &kept)
{
    // setText would forget every undo step. Qt's own undo takes the edit back
    // instead (a paste is one step of its own), and the text as kept goes in
    // as one insertion over what differs, so Ctrl+Z gives the text before it.
    if (isUndoAvailable())
        undo();
    const QString before = text();
    const qsizetype common = qMin(before.size(), kept.size());
    qsizetype prefix = 0;
    while (prefix < common && before[prefix] == kept[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < common - prefix &&
           before[before.size() - 1 - suffix] == kept[kept.size() - 1 - suffix])
        ++suffix;
    const qsizetype replaced = before.size() - prefix - suffix;
    if (replaced > 0)
        setSelection(int(prefix), int(replaced));
    else
        setCursorPosition(int(prefix));
    insert(kept.mid(prefix, kept.size() - prefix - suffix));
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
