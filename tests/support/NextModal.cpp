#include "NextModal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QTimer>
#include <QtDebug>

struct NextModal::State
{
    std::function<bool(QWidget *)> wanted;
    std::function<void(QWidget *)> act;
    Wait wait = Wait::Shown;
    QDeadlineTimer deadline;
    bool cancelled = false;
    bool answered = false;
    bool leftOpen = false;
    bool timedOut = false;
};

NextModal::NextModal(std::function<bool(QWidget *)> wanted, std::function<void(QWidget *)> act,
                     Wait wait, int deadlineMs)
    : m_state(std::make_shared<State>())
{
    m_state->wanted = std::move(wanted);
    m_state->act = std::move(act);
    m_state->wait = wait;
    m_state->deadline = QDeadlineTimer(deadlineMs);
    poll(m_state);
}

NextModal::~NextModal()
{
    if (m_state)
        m_state->cancelled = true;
}

bool NextModal::answered() const
{
    return m_state->answered;
}

bool NextModal::leftOpen() const
{
    return m_state->leftOpen;
}

bool NextModal::timedOut() const
{
    return m_state->timedOut;
}

void NextModal::poll(const std::shared_ptr<State> &state)
{
    // The wait runs from the event loop of whatever runs next: the modal
    // widget's own once it is up.
    QTimer::singleShot(1, qApp, [state] {
        if (state->cancelled)
            return;
        QWidget *modal = QApplication::activeModalWidget();
        const bool ready = modal && modal->isVisible() && state->wanted(modal) &&
                           (state->wait == Wait::Shown || modal->isActiveWindow());
        if (!ready) {
            if (state->deadline.hasExpired()) {
                state->timedOut = true;
                qWarning("NextModal: no modal widget came before the deadline");
                return;
            }
            poll(state);
            return;
        }
        const QPointer<QWidget> guard(modal);
        state->answered = true;
        state->act(modal);
        if (guard && guard->isVisible()) {
            state->leftOpen = true;
            closeLater(guard, QDeadlineTimer(kGraceMs));
        }
    });
}

void NextModal::closeLater(const QPointer<QWidget> &widget, const QDeadlineTimer &grace)
{
    // A button pressed by its access key clicks a moment later: the widget
    // gets a short grace before it is closed as a user would give up on it.
    QTimer::singleShot(5, qApp, [widget, grace] {
        if (!widget || !widget->isVisible())
            return;
        if (!grace.hasExpired()) {
            closeLater(widget, grace);
            return;
        }
        if (auto *dialog = qobject_cast<QDialog *>(widget.data()))
            dialog->reject();
        else
            widget->close();
    });
}
