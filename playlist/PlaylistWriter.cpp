#include "PlaylistWriter.h"

#include "AppError.h"
#include "Cp1252.h"
#include "SystemReason.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

// QSaveFile gives a new file the mode the umask allows and a replacing file
// the old one's mode (less its set-id bits), but the group of whoever saves:
// the old group is kept so that those who shared the file still may. A file
// system that refuses (FAT), or a group the user is not in, must not stop
// the save.
void keepGroup(int fd, const struct stat &old)
{
    if (old.st_gid != ::getegid())
        (void)!::fchown(fd, uid_t(-1), old.st_gid);
}

} // namespace

QByteArray PlaylistWriter::bytes(const QString &listText, PlaylistEncoding encoding)
{
    // No byte-order mark: several players take it for part of the first
    // track's name.
    if (encoding == PlaylistEncoding::Utf8)
        return listText.toUtf8();
    return Cp1252::encode(listText);
}

void PlaylistWriter::write(const QString &path, const QString &listText)
{
    write(path, listText, encodingForName(path));
}

void PlaylistWriter::write(const QString &path, const QString &listText, PlaylistEncoding encoding)
{
    const QByteArray data = bytes(listText, encoding);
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
    if (existed)
        keepGroup(file.handle(), old);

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
