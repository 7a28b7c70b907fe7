#pragma once

#include <QDeadlineTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>

// Answers the next modal widget as a user would, from inside its own event
// loop, and sees to it that no test waits for ever: a wait for a widget that
// never comes ends at the deadline, and a widget that the answer left open
// (a check failed before the user's last key) is closed shortly after.
class NextModal
{
public:
    static constexpr int kDeadlineMs = 10000;
    static constexpr int kGraceMs = 1000;

    enum class Wait
    {
        Shown,   // act as soon as the widget is up
        Keyboard // act once it is also the active window
    };

    // Acts on the next modal widget of class T. Keep the returned object for
    // as long as the answer is wanted: dropping it stops the wait.
    template <class T = QWidget>
    static NextModal answer(std::function<void(std::type_identity_t<T> *)> act,
                            Wait wait = Wait::Shown, int deadlineMs = kDeadlineMs)
    {
        return NextModal([](QWidget *w) { return qobject_cast<T *>(w) != nullptr; },
                         [act = std::move(act)](QWidget *w) { act(qobject_cast<T *>(w)); }, wait,
                         deadlineMs);
    }

    NextModal(NextModal &&) = default;
    NextModal &operator=(NextModal &&) = default;
    ~NextModal();

    // The answer ran.
    bool answered() const;
    // The widget was still open when the answer returned (it is closed when it
    // stays open past the grace).
    bool leftOpen() const;
    // No such widget came before the deadline.
    bool timedOut() const;

private:
    struct State;
    NextModal(std::function<bool(QWidget *)> wanted, std::function<void(QWidget *)> act, Wait wait,
              int deadlineMs);
    static void poll(const std::shared_ptr<State> &state);
    static void closeLater(const QPointer<QWidget> &widget, const QDeadlineTimer &grace);

    std::shared_ptr<State> m_state;
};
