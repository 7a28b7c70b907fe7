#include "PlaylistReader.h"

#include "AppError.h"
#include "Cp1252.h"
#include "SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// A line quoted in a message is cut where it would no longer fit the box.
constexpr qsizetype kQuotedLine = 80;

QString cannotRead(const QString &path, const QString &reason)
{
    return PlaylistReader::tr("Impossible de lire le fichier \"%1\". %2").arg(path, reason);
}

[[noreturn]] void failRead(const QString &path, int error)
{
    throw EFOpenError(cannotRead(path, systemReason(error)));
}

bool isUtf8Name(const QString &fileName)
{
    return encodingForName(fileName) == PlaylistEncoding::Utf8;
}

QByteArrayView withoutMark(QByteArrayView bytes)
{
    return bytes.startsWith(kByteOrderMark) ? bytes.sliced(kByteOrderMark.size()) : bytes;
}

bool hasHighByte(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    return false;
}

// Digits, a full stop and a blank open a track line; their number, when it
// fits in 64 bits, is what the entry step converted for it.
std::optional<qint64> trackNumberOf(QStringView line)
{
    qsizetype digits = 0;
    while (digits < line.size() && line[digits] >= u'0' && line[digits] <= u'9')
        ++digits;
    if (digits == 0 || line.sliced(digits).left(2) != u". ")
        return std::nullopt;
    bool ok = false;
    const qint64 n = line.left(digits).toLongLong(&ok, 10);
    // Its successor must still have a number: the largest one has none.
    if (!ok || n == std::numeric_limits<qint64>::max())
        return std::nullopt;
    return n;
}

int extensionIndexOf(QStringView line)
{
    static const QString extensions[] = {QStringLiteral(".mp3"), QStringLiteral(".wma"),
                                         QStringLiteral(".wav")};
    for (int i = 0; i < 3; ++i)
        if (line.endsWith(extensions[i], Qt::CaseInsensitive))
            return i;
    return -1;
}

bool namesATrack(QStringView line)
{
    return !line.trimmed().isEmpty() && !line.startsWith(u'#');
}

} // namespace

PlaylistEncoding PlaylistReader::encodingOf(QByteArrayView bytes, const QString &fileName)
{
    if (isUtf8Name(fileName) || bytes.startsWith(kByteOrderMark))
        return PlaylistEncoding::Utf8;
    // Plain ASCII reads the same either way; the program's own files keep
    // the encoding they were written in.
    if (!hasHighByte(bytes))
        return PlaylistEncoding::Windows1252;
    return QUtf8StringView(bytes).isValidUtf8() ? PlaylistEncoding::Utf8
                                                : PlaylistEncoding::Windows1252;
}

ReadPlaylist PlaylistReader::parse(QByteArrayView bytes, const QString &fileName)
{
    ReadPlaylist result;
    result.encoding = encodingOf(bytes, fileName);
    const QByteArrayView body = withoutMark(bytes);
    // A sequence that is not UTF-8 becomes the replacement character, which
    // no list can hold: the line that has it is named below.
    const QString text =
        result.encoding == PlaylistEncoding::Utf8 ? QString::fromUtf8(body) : Cp1252::decode(body);

    QString &list = result.listText;
    list.reserve(text.size() + text.size() / 16);
    const qsizetype size = text.size();
    const QChar *data = text.constData();
    qsizetype start = 0;
    qint64 lineNumber = 0;
    std::optional<int> trackExtension;
    int entryExtension = -1;
    while (start < size) {
        qsizetype end = start;
        while (end < size && data[end] != u'\r' && data[end] != u'\n')
            ++end;
        const QStringView line(data + start, end - start);
        ++lineNumber;
        if (!Cp1252::canEncode(line)) {
            throw EFOpenError(
                cannotRead(fileName, tr("La ligne %1 contient un caractère que la liste ne peut "
                                        "pas garder : « %2 »")
                                         .arg(lineNumber)
                                         .arg(line.size() > kQuotedLine
                                                  ? line.left(kQuotedLine).toString() + u'…'
                                                  : line.toString())));
        }
        if (const std::optional<qint64> number = trackNumberOf(line)) {
            result.lastTrackNumber = number;
            trackExtension = extensionIndexOf(line);
        }
        if (namesATrack(line)) {
            ++result.entryCount;
            entryExtension = extensionIndexOf(line);
        }
        list.append(line);
        if (end == size)
            break;
        // CR LF, LF and CR each end one line.
        list.append(u"\r\n");
        start = end + (data[end] == u'\r' && end + 1 < size && data[end + 1] == u'\n' ? 2 : 1);
    }
    result.extensionIndex = trackExtension.value_or(entryExtension);
    return result;
}

ReadPlaylist PlaylistReader::read(const QString &path)
{
    if (path.isEmpty())
        failRead(path, ENOENT);
    const QByteArray native = QFile::encodeName(path);
    // Opened without waiting: a pipe or a device named by mistake must not
    // hang the window, and is refused below.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        failRead(path, errno);
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        failRead(path, errno);
    if (S_ISDIR(st.st_mode))
        failRead(path, EISDIR);
    if (!S_ISREG(st.st_mode))
        failRead(path, ENOTSUP);
    if (st.st_size > kLargestFile)
        failRead(path, EFBIG);

    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failRead(path, errno);
        if (n == 0)
            break; // the file shrank meanwhile
        got += n;
    }
    bytes.truncate(got);
    return parse(bytes, path);
}

void KeptEncoding::remember(const QString &path, PlaylistEncoding encoding)
{
    m_path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    m_encoding = encoding;
}

PlaylistEncoding KeptEncoding::forSave(const QString &path) const
{
    if (!m_path.isEmpty() && QDir::cleanPath(QFileInfo(path).absoluteFilePath()) == m_path)
        return m_encoding;
    return encodingForName(path);
}
