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
    // How long a widget answered again and again may stay open before it is
    // taken for one that ignores its user.
    static constexpr int kPersistMs = 10000;
    // Between two tries on a widget still open: a key clicked by access key
    // or a mouse release needs a moment to take effect.
    static constexpr int kRetryMs = 20;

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
        return NextModal(
            Kind::Modal, [](QWidget *w) { return qobject_cast<T *>(w) != nullptr; },
            [act = std::move(act)](QWidget *w, int) { act(qobject_cast<T *>(w)); }, wait,
            deadlineMs);
    }

    // Acts on the next pop-up (a menu, a completer) as answer() does on a
    // modal widget: a menu run by exec() is a loop of its own too.
    static NextModal answerPopup(std::function<void(QWidget *)> act, int deadlineMs = kDeadlineMs);

    // Answers every modal widget that comes while the returned object lives,
    // and again as long as it stays open: attempt counts the tries on the same
    // widget, so an answer can try a key first and the mouse when the key was
    // rightly ignored. A widget still open kPersistMs after its first answer
    // is closed, and leftOpen() tells.
    static NextModal answerEach(std::function<void(QWidget *modal, int attempt)> act,
                                int persistMs = kPersistMs);

    NextModal(NextModal &&) = default;
    NextModal &operator=(NextModal &&) = default;
    ~NextModal();

    // The answer ran.
    bool answered() const;
    // The widget was still open when the answer returned (it is closed when it
    // stays open past the grace); for answerEach(), one stayed open through
    // every try.
    bool leftOpen() const;
    // No such widget came before the deadline.
    bool timedOut() const;

private:
    enum class Kind
    {
        Modal,
        Popup,
        EachModal
    };
    struct State;
    NextModal(Kind kind, std::function<bool(QWidget *)> wanted,
              std::function<void(QWidget *, int)> act, Wait wait, int deadlineMs,
              int persistMs = kPersistMs);
    static void poll(const std::shared_ptr<State> &state);
    static void answerAgain(const std::shared_ptr<State> &state, QWidget *modal);
    static void closeLater(const QPointer<QWidget> &widget, const QDeadlineTimer &grace);

    std::shared_ptr<State> m_state;
};
