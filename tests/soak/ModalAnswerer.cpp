/*
 * Polls every 5 ms for the application's active modal widget and, on every fourth poll, hands a
 * visible one to the armed answer along with how many tries that box has had. Each new box is
 * recorded as class and title; arm() clears that record and starts polling, disarm() stops it.
 */
#include "ModalAnswerer.h"

#include <QApplication>
#include <QWidget>

ModalAnswerer::ModalAnswerer()
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
}

void ModalAnswerer::arm(Answer answer)
{
    m_answer = std::move(answer);
    m_seen.clear();
    m_current = nullptr;
    m_attempt = 0;
    m_timer.start();
}

void ModalAnswerer::disarm()
{
    m_timer.stop();
    m_answer = nullptr;
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || !m_answer)
        return;
    if (modal != m_current) {
        m_current = modal;
        m_attempt = 0;
        m_seen << QStringLiteral("%1: %2").arg(
            QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
    }
    // A box gets a moment to settle between two tries, as a user would give it.
    const int attempt = m_attempt++;
    if (attempt % 4 == 0)
        m_answer(modal, attempt / 4);
}
