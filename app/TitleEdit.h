#pragma once

#include <QLineEdit>

// The title field. It refuses characters that the saved playlist could not
// hold, keeps only the first line of a paste, and reports leaving it only when
// the focus really moves to another control of its window.
class TTitleEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TTitleEdit(QWidget *parent = nullptr);

signals:
    // The focus moved to another control of this window (Tab, Shift+Tab, a
    // click); not a menu, a dialog or another window becoming active.
    void exited();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void guardEdit(const QString &text);
    void replaceLastEdit(const QString &kept);

    QString m_current;
    bool m_guarding = false;
};
