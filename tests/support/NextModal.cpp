/*
 * Answers modal widgets and pop-ups by polling from a 1 ms single-shot timer on qApp, so each
 * check runs inside whatever event loop is active, a dialog's own exec() included. The NextModal
 * object and every queued check share one State through a shared_ptr, and the destructor only sets
 * cancelled, which the next queued check reads before it stops rescheduling. The one-shot kinds
 * act once and then pass a widget still visible to closeLater, while EachModal keeps polling for
 * as long as the object lives and sends each ready widget through answerAgain.
 */
#include "NextModal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QtDebug>

// Held by the NextModal and by each pending timer lambda, so it stays alive until the last queued
// check has run, even after the object is gone.
struct NextModal::State
{
    Kind kind = Kind::Modal;
    std::function<bool(QWidget *)> wanted;
    std::function<void(QWidget *, int)> act;
    Wait wait = Wait::Shown;
    QDeadlineTimer deadline;
    bool cancelled = false;
    bool answered = false;
    bool leftOpen = false;
    bool timedOut = false;
    // The widget being answered again and again, and how it goes.
    QPointer<QWidget> current;
    int attempt = 0;
    int persistMs = kPersistMs;
    QDeadlineTimer persist;
    QElapsedTimer sinceTry;
};

namespace {

// A dialog is rejected so that its exec() returns Rejected; any other widget is only closed.
void closeNow(QWidget *widget)
{
    if (auto *dialog = qobject_cast<QDialog *>(widget))
        dialog->reject();
    else
        widget->close();
}

} // namespace

NextModal::NextModal(Kind kind, std::function<bool(QWidget *)> wanted,
                     std::function<void(QWidget *, int)> act, Wait wait, int deadlineMs,
                     int persistMs)
    : m_state(std::make_shared<State>())
{
    m_state->persistMs = persistMs;
    m_state->kind = kind;
    m_state->wanted = std::move(wanted);
    m_state->act = std::move(act);
    m_state->wait = wait;
    // The deadline starts here, so it counts from construction and not from when a widget appears.
    m_state->deadline = QDeadlineTimer(deadlineMs);
    poll(m_state);
}

NextModal NextModal::answerPopup(std::function<void(QWidget *)> act, int deadlineMs)
{
    return NextModal(
        Kind::Popup, [](QWidget *) { return true; },
        [act = std::move(act)](QWidget *w, int) { act(w); }, Wait::Shown, deadlineMs);
}

NextModal NextModal::answerEach(std::function<void(QWidget *, int)> act, int persistMs)
{
    return NextModal(
        Kind::EachModal, [](QWidget *) { return true; }, std::move(act), Wait::Shown, kDeadlineMs,
        persistMs);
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
        QWidget *modal = state->kind == Kind::Popup ? QApplication::activePopupWidget()
                                                    : QApplication::activeModalWidget();
        // With Wait::Keyboard the widget must also be the active window, so that keys sent by act
        // reach it.
        const bool ready = modal && modal->isVisible() && state->wanted(modal) &&
                           (state->wait == Wait::Shown || modal->isActiveWindow());
        // EachModal has no deadline: it polls again whether or not a widget was ready.
        if (state->kind == Kind::EachModal) {
            if (ready)
                answerAgain(state, modal);
            poll(state);
            return;
        }
        if (!ready) {
            if (state->deadline.hasExpired()) {
                state->timedOut = true;
                qWarning("NextModal: no modal widget came before the deadline");
                return;
            }
            poll(state);
            return;
        }
        // The guard becomes null if act deletes the widget, so the visibility check below never
        // reads a freed widget.
        const QPointer<QWidget> guard(modal);
        state->answered = true;
        state->act(modal, 0);
        if (guard && guard->isVisible()) {
            state->leftOpen = true;
            closeLater(guard, QDeadlineTimer(kGraceMs));
        }
    });
}

void NextModal::answerAgain(const std::shared_ptr<State> &state, QWidget *modal)
{
    // A new widget restarts attempt at 0 and starts its persist deadline; with persistMs 200, a
    // dialog still open 200 ms after its first try is closed on the next poll.
    if (modal != state->current) {
        state->current = modal;
        state->attempt = 0;
        state->persist = QDeadlineTimer(state->persistMs);
    } else if (state->persist.hasExpired()) {
        state->leftOpen = true;
        closeNow(modal);
        return;
    } else if (state->sinceTry.elapsed() < kRetryMs) {
        return;
    }
    state->sinceTry.start();
    state->answered = true;
    state->act(modal, state->attempt++);
}

void NextModal::closeLater(const QPointer<QWidget> &widget, const QDeadlineTimer &grace)
{
    // A button pressed by its access key clicks a moment later: the widget
    // gets a short grace before it is closed as a user would give up on it.
    QTimer::singleShot(5, qApp, [widget, grace] {
        // Stops once the widget is gone or hidden, as when a delayed access-key click has already
        // closed it.
        if (!widget || !widget->isVisible())
            return;
        if (!grace.hasExpired()) {
            closeLater(widget, grace);
            return;
        }
        closeNow(widget);
    });
}
