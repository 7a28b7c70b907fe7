#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

// A group of exclusive choices laid out in columns, with one stop in the tab
// order: Tab reaches the checked item, the arrow keys move the choice.
class TRadioGroup : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(int Columns READ Columns WRITE setColumns)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)

public:
    explicit TRadioGroup(QWidget *parent = nullptr);

    QStringList Items() const { return m_items; }
    void setItems(const QStringList &items);
    int Columns() const { return m_columns; }
    void setColumns(int columns);
    // -1 when no item is selected.
    int ItemIndex() const { return m_itemIndex; }
    // Selecting from code does not emit selectedByUser().
    void setItemIndex(int index);

    QRadioButton *button(int index) const { return m_buttons.value(index); }

signals:
    // The user selected another item, with the mouse or the arrow keys.
    void selectedByUser();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void rebuild();
    void arrange();
    void select(int index, bool byUser);
    QRadioButton *focusStop() const;

    QStringList m_items;
    int m_columns = 1;
    int m_itemIndex = -1;
    QList<QRadioButton *> m_buttons;
};
