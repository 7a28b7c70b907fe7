#pragma once

#include "RecoveryState.h"

#include <QObject>
#include <QTimer>

#include <functional>

class RecoveryStore;

// Decides when the recovery copy is written: once the event loop is idle after
// a step the user took, and within a second of typing by hand, so that a step
// or a keystroke never waits for the disk. A state with nothing unsaved
// removes the copy instead.
class RecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    using Snapshot = std::function<RecoveryState()>;

    static constexpr int kHandEditDelayMs = 1000;

    RecoveryKeeper(RecoveryStore &store, Snapshot snapshot, QObject *parent = nullptr);

    // A step changed the state: the copy follows as soon as nothing else waits.
    void stateChanged();
    // A keystroke changed the state: the copy follows within a second, however
    // fast the user types.
    void editedByHand();
    // Brings the copy up to date at once (the program is about to end).
    void syncNow();
    // The work is safe (saved, or given up by the user): no copy until it changes.
    void discard();

private:
    RecoveryStore &m_store;
    Snapshot m_snapshot;
    QTimer m_idle;
    QTimer m_handEdit;
};
