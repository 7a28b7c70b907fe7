#include "RadioGroup.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>

namespace {

// One item of the group: a button as wide as its column, so that a click
// anywhere on its row within the column selects it, not only on its label.
class RadioItem : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

    void focusInEvent(QFocusEvent *event) override
    {
        QRadioButton::focusInEvent(event);
        // Qt makes an exclusive button that takes the focus a tab stop of its
        // own, which would outlast the choice; the group alone is the stop and
        // hands the focus to whichever item is selected when Tab arrives.
        setFocusPolicy(Qt::ClickFocus);
    }
};

} // namespace

TRadioGroup::TRadioGroup(QWidget *parent) : QGroupBox(parent)
{
    // The group is the tab stop and hands the focus to its checked item; the
    // items themselves take the focus only from a click or the arrow keys.
    setFocusPolicy(Qt::TabFocus);
}

void TRadioGroup::setItems(const QStringList &items)
{
    if (items == m_items)
        return;
    m_items = items;
    if (m_itemIndex >= m_items.size())
        m_itemIndex = -1;
    rebuild();
}

void TRadioGroup::setColumns(int columns)
{
    columns = qMax(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    arrange();
}

void TRadioGroup::setItemIndex(int index)
{
    // A form may set the index before the items (the items are translated
    // texts, applied last); the index waits for them.
    if (m_items.isEmpty()) {
        m_itemIndex = qMax(-1, index);
        return;
    }
    select(index < 0 || index >= m_items.size() ? -1 : index, false);
}

void TRadioGroup::rebuild()
{
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < m_items.size(); ++i) {
        auto *button = new RadioItem(m_items.at(i), this);
        // Exclusive siblings, so that the buttons read as radio buttons to a
        // screen reader; the group still decides which one is checked.
        button->setChecked(i == m_itemIndex);
        button->setFocusPolicy(Qt::ClickFocus);
        button->installEventFilter(this);
        connect(button, &QRadioButton::clicked, this, [this, i] { select(i, true); });
        button->show();
        if (!m_buttons.isEmpty())
            QWidget::setTabOrder(m_buttons.last(), button);
        m_buttons.append(button);
    }
    arrange();
    if (hadFocus && focusStop())
        focusStop()->setFocus(Qt::OtherFocusReason);
}

void TRadioGroup::arrange()
{
    if (m_buttons.isEmpty())
        return;
    // The classic arrangement: equal columns inside a 5-pixel border, the
    // items below the caption's text height.
    const int textHeight = fontMetrics().height();
    const int perColumn = (int(m_buttons.size()) + m_columns - 1) / m_columns;
    const int buttonWidth = (width() - 10) / m_columns;
    const int free = height() - textHeight - 5;
    const int buttonHeight = free / perColumn;
    const int top = textHeight + 1 + (free % perColumn) / 2;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int column = i / perColumn;
        const int row = i % perColumn;
        m_buttons[i]->setGeometry(8 + column * buttonWidth, top + row * buttonHeight, buttonWidth,
                                  buttonHeight);
    }
}

void TRadioGroup::select(int index, bool byUser)
{
    const bool changed = index != m_itemIndex;
    m_itemIndex = index;
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == index);
    // Exclusive buttons cannot all be cleared by unchecking one.
    if (index < 0) {
        for (QRadioButton *button : std::as_const(m_buttons)) {
            button->setAutoExclusive(false);
            button->setChecked(false);
            button->setAutoExclusive(true);
        }
    }
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    if (byUser && index >= 0 && hadFocus)
        m_buttons[index]->setFocus(Qt::OtherFocusReason);
    if (byUser && changed)
        emit selectedByUser();
}

QRadioButton *TRadioGroup::focusStop() const
{
    // The checked item (or the first when none is) stands for the group.
    return m_buttons.value(m_itemIndex >= 0 ? m_itemIndex : 0);
}

void TRadioGroup::focusInEvent(QFocusEvent *event)
{
    QGroupBox::focusInEvent(event);
    if (QRadioButton *stop = focusStop())
        stop->setFocus(event->reason());
}

void TRadioGroup::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    arrange();
}

void TRadioGroup::changeEvent(QEvent *event)
{
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        arrange();
}

bool TRadioGroup::eventFilter(QObject *watched, QEvent *event)
{

    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const int index = int(m_buttons.indexOf(qobject_cast<QRadioButton *>(watched)));
    if (index < 0)
        return false;
    int step = 0;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    default:
        return false;
    }
    const int count = int(m_buttons.size());
    const int next = (index + step + count) % count;
    m_buttons[next]->setFocus(Qt::TabFocusReason);
    select(next, true);
    return true;
}

bool TRadioGroup::focusNextPrevChild(bool next)
{
    // Tab leaves the group as a whole, from the group's own place in the tab
    // order: the other items are no stops.
    if (!isAncestorOf(QApplication::focusWidget()))
        return QGroupBox::focusNextPrevChild(next);
    QWidget *candidate = this;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    } while (candidate != this && (isAncestorOf(candidate) || candidate->window() != window() ||
                                   !(candidate->focusPolicy() & Qt::TabFocus) ||
                                   !candidate->isVisible() || !candidate->isEnabled()));
    if (candidate == this)
        return false;
    candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
