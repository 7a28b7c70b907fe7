#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// Answers the modal boxes the window opens while a command runs, as a user at
// the keyboard or the mouse would: it watches for the active modal widget and
// hands it to the answer given for the current step. attempt counts how often
// the same box has been handed over, so an answer can try a key first and the
// mouse when the key was rightly ignored.
class ModalAnswerer : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<void(QWidget *modal, int attempt)>;

    ModalAnswerer();

    void arm(Answer answer);
    void disarm();

    // "class: title" of each box met since arm().
    const QStringList &seen() const { return m_seen; }

private:
    void poll();

    QTimer m_timer;
    Answer m_answer;
    QPointer<QWidget> m_current;
    int m_attempt = 0;
    QStringList m_seen;
};
