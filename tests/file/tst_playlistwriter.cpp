/*
 * Checks PlaylistWriter. bytes turns list text into Windows-1252 bytes. write picks the encoding
 * from the file name or from an explicit argument and replaces any file at the path. The tests
 * check content, mode, group, symlinks, and refusals raised as EFCreateError with French reasons.
 * They also check that a failed write leaves the earlier file and the folder listing as they were.
 * modeOf, run and Undo support the root-only cases, which make immutable files, read-only mounts
 * and a full disk, and skip when not allowed.
 */
#include "AppError.h"
#include "FileBytes.h"
#include "PlaylistWriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using FileBytes::readAll;
using FileBytes::writeRaw;

// Returns the permission bits, set-id and sticky bits included (07777), or 0 when stat fails; stat
// follows symlinks.
mode_t modeOf(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Runs a system tool; returns its error output, empty on success.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits with no timeout. A program that fails to start also returns false here and gives "did
    // not run".
    if (!process.waitForFinished(-1))
        return program + QStringLiteral(" did not run");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        // Trimmed stderr, or "<program> failed" when the tool printed nothing.
        return error.isEmpty() ? program + QStringLiteral(" failed") : error;
    }
    return {};
}

// Undoes a chattr +i or a mount when the test ends, also when a check fails.
class Undo
{
public:
    Undo(QString program, QStringList arguments)
        : m_program(std::move(program)), m_arguments(std::move(arguments))
    {
    }
    // Not copyable, so each chattr or mount is undone once.
    Undo(const Undo &) = delete;
    Undo &operator=(const Undo &) = delete;
    // Runs the stored command when this object dies, also on an early return from a failed check.
    // Its result is not checked.
    ~Undo()
    {
        if (!m_program.isEmpty())
            run(m_program, m_arguments);
    }

private:
    QString m_program;
    QStringList m_arguments;
};

QString createMessage(const QString &path, const char *reason)
{
    // The expected EFCreateError text. The reason arrives as UTF-8 bytes and is turned back into a
    // QString.
    return QStringLiteral("Impossible de créer le fichier \"%1\". %2")
        .arg(path, QString::fromUtf8(reason));
}

// Content of the earlier file that failed writes must leave untouched.
const QByteArray earlier("01. Ancienne.mp3\r\n");

} // namespace

class TestPlaylistWriter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void bytes_data();
    void bytes();
    void writesTheListAsItsBytes();
    void theNameDecidesTheEncoding_data();
    void theNameDecidesTheEncoding();
    void replacesAnExistingFile();
    void replacedFileKeepsItsGroup();
    void symlinkKeepsPointingAtTheFile();
    void refusesWhatCannotBeCreated_data();
    void refusesWhatCannotBeCreated();
    void failsWithoutTouchingTheEarlierFile_data();
    void failsWithoutTouchingTheEarlierFile();

private:
    QStringList entries(const QString &dir) const
    {
        // Hidden and system entries are listed too, so a temporary file left beside the playlist
        // would break the comparisons.
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPlaylistWriter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPlaylistWriter::bytes_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("three tracks") << QString::fromUtf8(
                                         "01. Ouverture.mp3\r\n02. Café.mp3\r\n03. Finale.mp3\r\n")
                                  << QByteArray::fromHex("30312E204F75766572747572652E6D70330D0A"
                                                         "30322E20436166E92E6D70330D0A"
                                                         "30332E2046696E616C652E6D70330D0A");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("no final break")
        << QStringLiteral("01. Un.wav\r\n02. Deux.wav") << QByteArray("01. Un.wav\r\n02. Deux.wav");
    QTest::newRow("euro, oe") << QString::fromUtf8("01. 5 € pour Œdipe et sœur.wma\r\n")
                              << QByteArray("01. 5 \x80 pour \x8C"
                                            "dipe et s\x9C"
                                            "ur.wma\r\n");
}

void TestPlaylistWriter::bytes()
{
    QFETCH(QString, list);
    QFETCH(QByteArray, bytes);
    QCOMPARE(PlaylistWriter::bytes(list), bytes);
    // Counting the text: 19 + 14 + 16 = 49 bytes, é taking one byte.
    if (QTest::currentDataTag() == QLatin1String("three tracks"))
        QCOMPARE(bytes.size(), 49);
}

void TestPlaylistWriter::writesTheListAsItsBytes()
{
    // With umask 027 the new file gets 0666 & ~027 = 0640. The old mask comes back right after, so
    // later writes do not see it.
    const mode_t mask = ::umask(027);
    const QString path = m_dir->filePath(QStringLiteral("Café.m3u"));
    PlaylistWriter::write(path, QString::fromUtf8("01. Ouverture.mp3\r\n02. Café.mp3\r\n"));
    ::umask(mask);
    QCOMPARE(readAll(path), QByteArray("01. Ouverture.mp3\r\n02. Caf\xE9.mp3\r\n"));
    QCOMPARE(modeOf(path), mode_t(0640));

    const QString empty = m_dir->filePath(QStringLiteral("vide.txt"));
    PlaylistWriter::write(empty, QString());
    QCOMPARE(readAll(empty), QByteArray());
    // Only the two playlists exist, so nothing was left beside them. An empty list still creates
    // an empty file.
    QCOMPARE(entries(m_dir->path()), QStringList({QStringLiteral("Café.m3u"), "vide.txt"}));
}

void TestPlaylistWriter::theNameDecidesTheEncoding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QByteArray>("cp1252Bytes");
    QTest::addColumn<QByteArray>("utf8Bytes");

    struct List
    {
        const char *tag;
        QString text;
        QByteArray cp1252;
        QByteArray utf8;
    };
    const List lists[] = {
        {"accents", QString::fromUtf8("01. Été indien.mp3\r\n02. Ça va.mp3\r\n"),
         QByteArray("01. \xC9t\xE9 indien.mp3\r\n02. \xC7"
                    "a va.mp3\r\n"),
         QByteArray("01. \xC3\x89t\xC3\xA9 indien.mp3\r\n02. \xC3\x87"
                    "a va.mp3\r\n")},
        // The three that a Latin-1 reading loses: 0x8C, 0x92 and 0x80.
        {"oe, apostrophe, euro",
         QString::fromUtf8("01. Œuvre.wav\r\n02. L’été.wav\r\n03. 5 €.wav\r\n"),
         QByteArray("01. \x8Cuvre.wav\r\n02. L\x92\xE9t\xE9.wav\r\n03. 5 \x80.wav\r\n"),
         QByteArray("01. \xC5\x92uvre.wav\r\n02. L\xE2\x80\x99\xC3\xA9t\xC3\xA9.wav\r\n"
                    "03. 5 \xE2\x82\xAC.wav\r\n")},
        {"no-break space", QString::fromUtf8("01. a\u00A0b.mp3\r\n"),
         QByteArray("01. a\xA0"
                    "b.mp3\r\n"),
         QByteArray("01. a\xC2\xA0"
                    "b.mp3\r\n")},
        // A control the code page keeps in its high half stays one character.
        {"C1 control", QString::fromUtf8("01. a\u0081b.mp3\r\n"),
         QByteArray("01. a\x81"
                    "b.mp3\r\n"),
         QByteArray("01. a\xC2\x81"
                    "b.mp3\r\n")},
        {"empty", QString(), QByteArray(), QByteArray()},
        {"final break deleted", QString::fromUtf8("01. Un.wma\r\n02. Fée.wma"),
         QByteArray("01. Un.wma\r\n02. F\xE9"
                    "e.wma"),
         QByteArray("01. Un.wma\r\n02. F\xC3\xA9"
                    "e.wma")},
    };
    // Only a final .m3u8, in any case, selects UTF-8, so liste.m3u8.txt stays one-byte.
    const struct
    {
        const char *name;
        bool utf8;
    } names[] = {{"liste.m3u", false},
                 {"liste.M3U8", true},
                 {"liste.m3u8", true},
                 {"liste.txt", false},
                 {"liste.m3u8.txt", false}};
    // 6 lists × 5 names give 30 rows.
    for (const List &list : lists) {
        for (const auto &name : names) {
            QTest::addRow("%s, %s", list.tag, name.name)
                << QString::fromLatin1(name.name) << list.text << name.utf8 << list.cp1252
                << list.utf8;
        }
    }
}

void TestPlaylistWriter::theNameDecidesTheEncoding()
{
    QFETCH(QString, name);
    QFETCH(QString, list);
    QFETCH(bool, utf8);
    QFETCH(QByteArray, cp1252Bytes);
    QFETCH(QByteArray, utf8Bytes);
    const QString path = m_dir->filePath(name);
    PlaylistWriter::write(path, list);
    QCOMPARE(readAll(path), utf8 ? utf8Bytes : cp1252Bytes);

    // A playlist once read keeps its encoding whatever its name says.
    PlaylistWriter::write(path, list,
                          utf8 ? PlaylistEncoding::Windows1252 : PlaylistEncoding::Utf8);
    // The explicit encoding wins over the name, and the second write replaces the first.
    QCOMPARE(readAll(path), utf8 ? cp1252Bytes : utf8Bytes);
}

void TestPlaylistWriter::replacesAnExistingFile()
{
    const QString path = m_dir->filePath(QStringLiteral("liste.m3u"));
    // The old content is longer than the new, so any leftover tail would show in the comparison.
    writeRaw(path, QByteArray(4096, 'z'));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    PlaylistWriter::write(path, QStringLiteral("01. Seul.mp3\r\n"));
    QCOMPARE(readAll(path), QByteArray("01. Seul.mp3\r\n"));
    // The mode 0604 comes from the replaced file, not from the umask.
    QCOMPARE(modeOf(path), mode_t(0604));
    QCOMPARE(entries(m_dir->path()), QStringList{QStringLiteral("liste.m3u")});

    // Set-id bits do not survive a write, as in place.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 06755) == 0);
    PlaylistWriter::write(path, QStringLiteral("01. Seul.mp3\r\n"));
    // 06755 comes back as 0755.
    QCOMPARE(modeOf(path), mode_t(0755));
}

void TestPlaylistWriter::replacedFileKeepsItsGroup()
{
    // Root may give a file any group; anyone else one of their other groups.
    gid_t other = ::getegid() == 0 ? 4 : ::getegid();
    if (::geteuid() != 0) {
        // Called first with 0 to get the count, then again to fill the list. The list is resized
        // to what the second call returned.
        QList<gid_t> groups(::getgroups(0, nullptr));
        groups.resize(::getgroups(int(groups.size()), groups.data()));
        for (gid_t group : groups)
            if (group != ::getegid())
                other = group;
    }
    // No group other than the effective one was found to test with.
    if (other == ::getegid())
        QSKIP("no group other than the user's own to give the file");

    const QString path = m_dir->filePath(QStringLiteral("partagée.m3u"));
    writeRaw(path, earlier);
    const QByteArray native = QFile::encodeName(path);
    // uid -1 leaves the owner as it is and changes only the group.
    QVERIFY(::chown(native.constData(), uid_t(-1), other) == 0);
    QVERIFY(::chmod(native.constData(), 0660) == 0);
    PlaylistWriter::write(path, QStringLiteral("01. Neuve.mp3\r\n"));
    struct stat st = {};
    QVERIFY(::stat(native.constData(), &st) == 0);
    QCOMPARE(st.st_gid, other);
    QCOMPARE(modeOf(path), mode_t(0660));
    QCOMPARE(readAll(path), QByteArray("01. Neuve.mp3\r\n"));
}

void TestPlaylistWriter::symlinkKeepsPointingAtTheFile()
{
    const QString target = m_dir->filePath(QStringLiteral("vraie.m3u"));
    const QString link = m_dir->filePath(QStringLiteral("lien.m3u"));
    writeRaw(target, earlier);
    QVERIFY(QFile::link(target, link));
    // The write goes through the link to the target. The link must still point at the target, not
    // become a regular file.
    PlaylistWriter::write(link, QStringLiteral("01. Neuve.mp3\r\n"));
    QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    QCOMPARE(readAll(target), QByteArray("01. Neuve.mp3\r\n"));
}

void TestPlaylistWriter::refusesWhatCannotBeCreated_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QByteArray>("session"); // the session's locale; empty: as the test runs
    QTest::newRow("missing folder") << "absent/liste.m3u"
                                    << "Aucun fichier ou dossier de ce type" << QByteArray();
    // The reason completes a French sentence, whatever the session's language.
    QTest::newRow("missing folder, English session")
        << "absent/liste.m3u"
        << "Aucun fichier ou dossier de ce type" << QByteArray("C.UTF-8");
    // "fichier" is a regular file, so a path through it ends in "N'est pas un dossier".
    QTest::newRow("through a file") << "fichier/liste.m3u"
                                    << "N'est pas un dossier" << QByteArray();
    QTest::newRow("a folder") << "dossier"
                              << "est un dossier" << QByteArray();
    // Absolute names such as /dev/null are used as they are.
    QTest::newRow("a device") << "/dev/null"
                              << "Opération non supportée" << QByteArray();
}

void TestPlaylistWriter::refusesWhatCannotBeCreated()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QFETCH(QByteArray, session);
    writeRaw(m_dir->filePath(QStringLiteral("fichier")), earlier);
    // Saves the current locale. The guard below restores it even when a check returns early.
    const QByteArray running(std::setlocale(LC_ALL, nullptr));
    if (!session.isEmpty())
        QVERIFY(std::setlocale(LC_ALL, session.constData()));
    const auto restore = qScopeGuard([&] { std::setlocale(LC_ALL, running.constData()); });
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("dossier")));
    const QString path = name.startsWith('/') ? name : m_dir->filePath(name);
    const QStringList before = entries(m_dir->path());

    try {
        PlaylistWriter::write(path, QStringLiteral("01. Titre.mp3\r\n"));
        QFAIL("no error");
    } catch (const EFCreateError &error) {
        QCOMPARE(error.message(), createMessage(path, reason.toUtf8().constData()));
    }
    // After the refusal, the folder listing, the file "fichier" and the empty "dossier" must all
    // be as before.
    QCOMPARE(entries(m_dir->path()), before);
    QCOMPARE(readAll(m_dir->filePath(QStringLiteral("fichier"))), earlier);
    QVERIFY(entries(m_dir->filePath(QStringLiteral("dossier"))).isEmpty());
}

enum class Trap
{
    ImmutableFile,
    ImmutableFolder,
    ReadOnlyMount,
    ReadOnlyMountNewFile,
    FullDisk
};
Q_DECLARE_METATYPE(Trap)

void TestPlaylistWriter::failsWithoutTouchingTheEarlierFile_data()
{
    QTest::addColumn<Trap>("trap");
    QTest::addColumn<QString>("reason");
    QTest::newRow("chattr +i file") << Trap::ImmutableFile << "Opération non permise";
    QTest::newRow("chattr +i folder") << Trap::ImmutableFolder << "Opération non permise";
    QTest::newRow("read-only mount")
        << Trap::ReadOnlyMount << "Système de fichiers accessible en lecture seulement";
    QTest::newRow("read-only mount, new file")
        << Trap::ReadOnlyMountNewFile << "Système de fichiers accessible en lecture seulement";
    // The empty reason marks the full-disk case, which must end in EWriteError rather than
    // EFCreateError.
    QTest::newRow("full disk") << Trap::FullDisk << QString();
}

void TestPlaylistWriter::failsWithoutTouchingTheEarlierFile()
{
    QFETCH(Trap, trap);
    QFETCH(QString, reason);
    if (::geteuid() != 0)
        QSKIP("chattr and mount need root");

    const QString folder = m_dir->filePath(QStringLiteral("dossier"));
    const QString mountPoint = m_dir->filePath(QStringLiteral("montage"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("dossier")));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("montage")));
    // Where the test looks and writes: the mount point for the mount traps, otherwise the folder.
    QString folderSeen = folder;
    QString error;
    std::unique_ptr<Undo> undoMount;
    std::unique_ptr<Undo> undoAttribute;

    switch (trap) {
    case Trap::ImmutableFile:
    case Trap::ImmutableFolder: {
        writeRaw(folder + "/liste.m3u", earlier);
        const QString target = trap == Trap::ImmutableFile ? folder + "/liste.m3u" : folder;
        // chattr +i goes on the file or on its folder. An Undo exists only when chattr succeeded.
        error = run(QStringLiteral("chattr"), {QStringLiteral("+i"), target});
        if (error.isEmpty())
            undoAttribute = std::make_unique<Undo>("chattr", QStringList{"-i", target});
        break;
    }
    case Trap::ReadOnlyMount:
    case Trap::ReadOnlyMountNewFile:
        writeRaw(folder + "/liste.m3u", earlier);
        error = run(QStringLiteral("mount"), {QStringLiteral("--bind"), folder, mountPoint});
        if (error.isEmpty()) {
            // The unmount is registered before the remount, so it also runs if the read-only
            // remount fails.
            undoMount = std::make_unique<Undo>("umount", QStringList{mountPoint});
            error = run("mount", {"-o", "remount,bind,ro", mountPoint});
        }
        folderSeen = mountPoint;
        break;
    case Trap::FullDisk:
        // A 16 KiB tmpfs, with the earlier file written inside it.
        error = run("mount", {"-t", "tmpfs", "-o", "size=16k", "tmpfs", mountPoint});
        if (error.isEmpty())
            undoMount = std::make_unique<Undo>("umount", QStringList{mountPoint});
        folderSeen = mountPoint;
        if (error.isEmpty())
            writeRaw(mountPoint + "/liste.m3u", earlier);
        break;
    }
    // Undo objects made so far still run when the skip returns.
    if (!error.isEmpty())
        QSKIP(qPrintable(QStringLiteral("not permitted here: ") + error));

    const bool newFile = trap == Trap::ReadOnlyMountNewFile;
    const QString path = folderSeen + (newFile ? "/neuve.m3u" : "/liste.m3u");
    const QStringList before = entries(folderSeen);
    // Bigger than the whole tiny file system.
    QString list;
    // Each line takes at least 25 bytes (é is one byte), so 2000 lines exceed 50000 bytes, far
    // over 16 KiB.
    for (int i = 1; i <= 2000; ++i)
        list += QStringLiteral("%1. Titre numéro %1.mp3\r\n").arg(i, 2, 10, QChar('0'));

    try {
        PlaylistWriter::write(path, list);
        QFAIL("no error");
    } catch (const EFCreateError &e) {
        // EFCreateError is right only for rows with a reason.
        QVERIFY2(!reason.isEmpty(), qPrintable(e.message()));
        QCOMPARE(e.message(), createMessage(path, reason.toUtf8().constData()));
    } catch (const EWriteError &e) {
        QVERIFY2(reason.isEmpty(), qPrintable(e.message()));
        QCOMPARE(e.message(), QStringLiteral("Erreur d'écriture dans le flux"));
    }
    QCOMPARE(entries(folderSeen), before);
    // The earlier file keeps its bytes. In the new-file row, neuve.m3u must not appear in the
    // listing.
    QCOMPARE(readAll(folderSeen + "/liste.m3u"), earlier);
}

QTEST_GUILESS_MAIN(TestPlaylistWriter)
#include "tst_playlistwriter.moc"
