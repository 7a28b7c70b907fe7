#pragma once

#include <QObject>
#include <QPalette>

class QWidget;

// Shows an edit field's selection only while the field has the focus, as a
// classic edit field does by default: Qt draws a field without the focus with
// its palette's inactive group, whose selection is made to look like no
// selection (the field's base behind, its text colour on it). The selection
// itself is kept. Follows later changes of the field's palette.
class HiddenSelection : public QObject
{
    Q_OBJECT

public:
    explicit HiddenSelection(QWidget *field);

    // While shown, a field without the focus draws its selection as a focused
    // one does (its own menu is open, say).
    void setShown(bool shown);

    // The palette with the inactive selection hidden, or drawn as the active.
    static QPalette applied(QPalette palette, bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    QWidget *m_field;
    bool m_shown = false;
};
