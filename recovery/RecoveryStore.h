#pragma once

#include "RecoveryState.h"

#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>

// The recovery copies in one folder: this program's own, written as the work
// changes and removed when it is safe, and those left by programs that ended
// without removing theirs. A copy is always held under a lock, so two running
// programs never take each other's.
class RecoveryStore
{
public:
    // $XDG_STATE_HOME/sillonet, or ~/.local/state/sillonet.
    static QString defaultFolder();

    explicit RecoveryStore(const QString &folder = defaultFolder());
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;

    // Replaces this program's copy in one piece. False when it could not be
    // written; the first failure of a run says why, once, on standard error.
    bool write(const RecoveryState &state);
    // Removes this program's copy, if any.
    void remove();
    QString copyPath() const;

    // A copy left by a program that no longer runs, taken under its lock.
    struct Leftover
    {
        QString path;
        RecoveryState state;
        std::shared_ptr<QLockFile> lock;
    };
    // The newest leftover worth offering. Copies that cannot be read are set
    // aside under another name, with one line on standard error each; copies
    // with nothing in them are removed. Older leftovers stay for later starts.
    std::optional<Leftover> takeNewestLeftover();
    // The user has restored it or declined it: it goes.
    static void discard(Leftover &leftover);
    // The user put off the decision: it stays for a later start.
    static void release(Leftover &leftover);

private:
    bool prepare();
    void report(const QString &why);

    QString m_folder;
    QString m_id;
    std::unique_ptr<QLockFile> m_lock;
    bool m_written = false;
    bool m_reported = false;
};
