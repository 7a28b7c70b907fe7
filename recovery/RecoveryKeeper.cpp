/*
 * Both timers lead to syncNow, which takes a snapshot and writes it to the store, or removes the
 * copy when nothing is unsaved. The zero-interval timer fires once the event loop has handled what
 * is pending, and the other fires after kHandEditDelayMs.
 */
#include "RecoveryKeeper.h"

#include "RecoveryStore.h"

RecoveryKeeper::RecoveryKeeper(RecoveryStore &store, Snapshot snapshot, QObject *parent)
    : QObject(parent), m_store(store), m_snapshot(std::move(snapshot))
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(0);
    m_handEdit.setSingleShot(true);
    m_handEdit.setInterval(kHandEditDelayMs);
    connect(&m_idle, &QTimer::timeout, this, &RecoveryKeeper::syncNow);
    connect(&m_handEdit, &QTimer::timeout, this, &RecoveryKeeper::syncNow);
}

void RecoveryKeeper::stateChanged()
{
    if (!m_idle.isActive())
        m_idle.start();
}

void RecoveryKeeper::editedByHand()
{
    // Not restarted by later keys: a steady typist still gets a copy each second.
    if (!m_handEdit.isActive())
        m_handEdit.start();
}

void RecoveryKeeper::syncNow()
{
    // Both stop here, so a sync already done leaves no second one pending.
    m_idle.stop();
    m_handEdit.stop();
    const RecoveryState state = m_snapshot();
    if (state.unsaved())
        m_store.write(state);
    else
        m_store.remove();
}

void RecoveryKeeper::discard()
{
    m_idle.stop();
    m_handEdit.stop();
    m_store.remove();
}
