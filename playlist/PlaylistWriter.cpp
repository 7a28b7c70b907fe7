#include "PlaylistWriter.h"

#include "AppError.h"
#include "Cp1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The operating system's own words for an error, in French like the rest of
// the message whatever the session's language, where the French locale is
// installed; otherwise in the session's language.
QString systemReason(int error)
{
    static const locale_t french = [] {
        for (const char *name : {"fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (const locale_t locale =
                    newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, name, locale_t(nullptr)))
                return locale;
        }
        return locale_t(nullptr);
    }();
    if (french != locale_t(nullptr))
        return QString::fromUtf8(strerror_l(error, french));
    char buffer[256];
    // GNU strerror_r: the text may or may not be put in buffer.
    const char *text = strerror_r(error, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

[[noreturn]] void failCreate(const QString &path, const QString &reason)
{
    throw EFCreateError(
        QCoreApplication::translate("PlaylistWriter", "Impossible de créer le fichier \"%1\". %2")
            .arg(path, reason));
}

[[noreturn]] void failWrite()
{
    throw EWriteError(
        QCoreApplication::translate("PlaylistWriter", "Erreur d'écriture dans le flux"));
}

mode_t currentUmask()
{
    // Linux tells the mask without changing it; setting it to read it back
    // would briefly hold for Qt's own threads as well.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Opening for writing without emptying it tells whether the file may be written
// over at all (read-only, immutable, on a read-only file system) before anything
// is touched: the rename alone would replace a file that forbids writing.
void checkWritable(const QString &path, const QByteArray &native)
{
    const int fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        failCreate(path, systemReason(errno));
    ::close(fd);
}

// The new file replaces the old one, so it takes over the old one's owner and
// mode; a new file gets the mode any program would give it. A file system that
// refuses (FAT) keeps its own, which must not stop the save.
void keepOwnerAndMode(int fd, bool existed, const struct stat &old)
{
    if (existed) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)!::fchown(fd, old.st_uid, old.st_gid);
        // Writing over the file in place would have cleared its set-user and
        // set-group bits, as the kernel does for any ordinary writer; a
        // playlist is no program, so they are never carried over.
        const mode_t mode = old.st_mode & 01777;
        (void)!::fchmod(fd, mode);
    } else {
        (void)!::fchmod(fd, 0666 & ~currentUmask());
    }
}

} // namespace

QByteArray PlaylistWriter::bytes(const QString &listText)
{
    return Cp1252::encode(listText);
}

void PlaylistWriter::write(const QString &path, const QString &listText)
{
    const QByteArray data = bytes(listText);
    if (path.isEmpty())
        failCreate(path, systemReason(ENOENT));
    const QByteArray native = QFile::encodeName(path);

    struct stat old = {};
    bool existed = false;
    if (::stat(native.constData(), &old) == 0) {
        existed = true;
        if (S_ISDIR(old.st_mode))
            failCreate(path, systemReason(EISDIR));
        // A device or a pipe is no playlist: a temporary file renamed over it
        // would replace the device node, and writing into it could hang or
        // destroy a disk.
        if (!S_ISREG(old.st_mode))
            failCreate(path, systemReason(ENOTSUP));
        checkWritable(path, native);
    } else if (errno != ENOENT) {
        failCreate(path, systemReason(errno));
    }

    // A temporary companion renamed over the file at the end: a full disk or
    // any other failure leaves the earlier playlist whole.
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int error = errno;
        failCreate(path, error != 0 ? systemReason(error) : file.errorString());
    }
    keepOwnerAndMode(file.handle(), existed, old);

    // A full disk can take part of the bytes without any error being raised, so
    // the count is what tells.
    if (!data.isEmpty() && file.write(data) != data.size()) {
        file.cancelWriting();
        failWrite();
    }
    if (file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        failWrite();
    }
    if (!file.commit())
        failWrite();
}
