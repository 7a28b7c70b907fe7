#include "PlaylistWriter.h"

#include "AppError.h"
#include "Cp1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The operating system's own words for an error, in the user's language where
// the C library has them.
QString systemReason(int error)
{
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
    // The only portable way to read the mask is to set it; the program runs on one thread.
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
        (void)!::fchmod(fd, old.st_mode & 07777);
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
