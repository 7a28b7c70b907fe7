/*
 * Keeps this process's recovery copy beside a lock file of the same base name, and hands back
 * copies left by programs that no longer run. prepare creates the folder and takes the lock before
 * the first write. Writes go through a save file, so a failed one leaves the previous copy whole,
 * and only the first failure is reported. remove drops both the copy and the lock.
 * takeNewestLeftover goes through the other copies, newest first. Copies it cannot read are
 * renamed aside and empty ones are removed. The first copy worth offering is returned still
 * locked, and the caller must discard or release it.
 */
#include "RecoveryStore.h"

#include "RecoveryFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

const QString kCopySuffix = QStringLiteral(".copy");
const QString kLockSuffix = QStringLiteral(".lock");
const QString kSetAsideSuffix = QStringLiteral(".illisible");
// Far more than any list typed by hand; a larger file is not one of ours.
constexpr qint64 kLargestCopy = qint64(1) << 30;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The path must end in kCopySuffix: "d/x.copy" gives "d/x", so the lock becomes "d/x.lock".
QString baseName(const QString &copyPath)
{
    return copyPath.chopped(kCopySuffix.size());
}

std::unique_ptr<QLockFile> makeLock(const QString &copyPath)
{
    auto lock = std::make_unique<QLockFile>(baseName(copyPath) + kLockSuffix);
    // Only a dead holder makes a lock stale: a program may run for days.
    lock->setStaleLockTime(0);
    return lock;
}

// Two stores made in the same millisecond by one process still differ.
int nextStoreNumber()
{
    static std::atomic<int> count = 0;
    return ++count;
}

void say(const QString &line)
{
    std::fprintf(stderr, "Sillonet : %s\n", qPrintable(line));
}

} // namespace

QString RecoveryStore::defaultFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // Relative paths are to be ignored, as the base directory rules ask.
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/sillonet");
}

// The id joins milliseconds since the epoch, the process id and the counter, for example
// "5000-42-1".
RecoveryStore::RecoveryStore(const QString &folder)
    : m_folder(folder), m_id(QStringLiteral("%1-%2-%3")
                                 .arg(QDateTime::currentMSecsSinceEpoch())
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(nextStoreNumber()))
{
}

RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::copyPath() const
{
    return m_folder + u'/' + m_id + kCopySuffix;
}

// Once the lock is held this returns at once, so each write after the first costs no lock attempt.
bool RecoveryStore::prepare()
{
    if (m_lock)
        return true;
    QDir dir(m_folder);
    if (!dir.exists() && !dir.mkpath(QStringLiteral("."))) {
        report(QCoreApplication::translate("RecoveryStore", "impossible de créer le dossier %1")
                   .arg(m_folder));
        return false;
    }
    // The list is the user's own business: nobody else may look in.
    QFile::setPermissions(m_folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    auto lock = makeLock(copyPath());
    // A wait of zero means the attempt fails at once rather than blocking. A permission error
    // names the folder, any other error names the copy.
    if (!lock->tryLock(0)) {
        report(QCoreApplication::translate("RecoveryStore", "impossible de verrouiller %1")
                   .arg(lock->error() == QLockFile::PermissionError ? m_folder : copyPath()));
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

bool RecoveryStore::write(const RecoveryState &state)
{
    if (!prepare())
        return false;
    QSaveFile file(copyPath());
    if (!file.open(QIODevice::WriteOnly) || !RecoveryFile::write(file, state) || !file.commit()) {
        report(QCoreApplication::translate("RecoveryStore", "impossible d'écrire %1 (%2)")
                   .arg(copyPath(), file.errorString()));
        return false;
    }
    // A new file takes the usual permissions; later ones keep these.
    if (!m_written)
        QFile::setPermissions(copyPath(), kOwnerOnly);
    m_written = true;
    return true;
}

void RecoveryStore::remove()
{
    if (m_written)
        QFile::remove(copyPath());
    m_written = false;
    // Releasing the lock here means the next write takes it again through prepare.
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

void RecoveryStore::report(const QString &why)
{
    if (m_reported)
        return;
    m_reported = true;
    say(QCoreApplication::translate("RecoveryStore", "pas de copie de récupération : %1.")
            .arg(why));
}

std::optional<RecoveryStore::Leftover> RecoveryStore::takeNewestLeftover()
{
    QDir dir(m_folder);
    QFileInfoList copies =
        dir.entryInfoList({QStringLiteral("*") + kCopySuffix}, QDir::Files | QDir::Hidden);
    // Sorted by modification time, newest first, so the first copy worth offering is the most
    // recent.
    std::sort(copies.begin(), copies.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() > b.lastModified();
    });
    const QString own = QFileInfo(copyPath()).absoluteFilePath();
    // Locks left without a copy by programs killed before their first write.
    for (const QFileInfo &info :
         dir.entryInfoList({QStringLiteral("*") + kLockSuffix}, QDir::Files)) {
        const QString copy = info.absoluteFilePath().chopped(kLockSuffix.size()) + kCopySuffix;
        if (copy == own || QFileInfo::exists(copy))
            continue;
        // Taking the lock and letting it go at once removes a lock whose holder has died. A lock
        // held by a running program fails the attempt and stays.
        auto lock = makeLock(copy);
        if (lock->tryLock(0))
            lock->unlock();
    }
    for (const QFileInfo &info : copies) {
        const QString path = info.absoluteFilePath();
        if (path == own)
            continue;
        // Shared, so copies of the Leftover keep the lock held.
        std::shared_ptr<QLockFile> lock = makeLock(path);
        // Held by a running program: its copy is its own.
        if (!lock->tryLock(0))
            continue;
        QFile file(path);
        std::optional<RecoveryState> state;
        if (info.size() <= kLargestCopy && file.open(QIODevice::ReadOnly))
            state = RecoveryFile::decode(file.readAll());
        file.close();
        if (!state) {
            // The copy becomes path.illisible, then path.illisible2, path.illisible3 and so on
            // until a name is free.
            QString aside = path + kSetAsideSuffix;
            for (int n = 2; QFileInfo::exists(aside); ++n)
                aside = path + kSetAsideSuffix + QString::number(n);
            const bool moved = QFile::rename(path, aside);
            say(QCoreApplication::translate("RecoveryStore",
                                            "copie de récupération illisible, mise de côté : %1")
                    .arg(moved ? aside : path));
            lock->unlock();
            continue;
        }
        Leftover leftover{path, *state, lock};
        if (!state->worthOffering()) {
            discard(leftover);
            continue;
        }
        // Returned with its lock still held, so no other program takes it while the user decides.
        return leftover;
    }
    return std::nullopt;
}

void RecoveryStore::discard(Leftover &leftover)
{
    QFile::remove(leftover.path);
    release(leftover);
}

void RecoveryStore::release(Leftover &leftover)
{
    if (leftover.lock)
        leftover.lock->unlock();
    // Resetting makes a second release, or a discard after a release, do nothing more.
    leftover.lock.reset();
}
