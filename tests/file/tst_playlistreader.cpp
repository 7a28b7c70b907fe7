/*
 * Checks PlaylistReader, which takes raw bytes and a file name and gives back a ReadPlaylist: the
 * list text with CRLF line ends, the encoding it found, the last track number, the entry count and
 * an extension index. parse works on bytes in memory. read does the same work from a path and
 * throws EFOpenError with a French message when the file cannot be opened or holds a character the
 * list cannot keep. A round trip through PlaylistWriter must give the same text back. KeptEncoding
 * is checked on its own: it picks the encoding a save should use for a path. init gives each test
 * and each data row a fresh temporary folder.
 */
#include "AppError.h"
#include "PlaylistReader.h"
#include "PlaylistWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Lets PlaylistEncoding be a QTest data column.
Q_DECLARE_METATYPE(PlaylistEncoding)

namespace {

// QVERIFY and QCOMPARE return only from this helper, so the calling test goes on after a failure
// here.
void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestPlaylistReader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void parse_data();
    void parse();
    void readsBackWhatWasWritten_data();
    void readsBackWhatWasWritten();
    void refusesWhatTheListCannotHold_data();
    void refusesWhatTheListCannotHold();
    void refusesWhatCannotBeRead_data();
    void refusesWhatCannotBeRead();
    void keepsTheEncodingUnderItsOwnName();

private:
    // Made anew in each init, so files from one row never reach the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPlaylistReader::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPlaylistReader::parse_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("list");
    QTest::addColumn<PlaylistEncoding>("encoding");
    QTest::addColumn<qint64>("lastNumber"); // -1: no numbered line
    QTest::addColumn<qint64>("entries");
    // Traced from the rows: the extension of the last numbered line gives 0 for mp3, 1 for wma
    // (any case) and 2 for wav, or -1 when no line is numbered.
    QTest::addColumn<int>("extension");

    const auto cp = PlaylistEncoding::Windows1252;
    const auto utf8 = PlaylistEncoding::Utf8;
    const QString three =
        QString::fromUtf8("01. Ouverture.mp3\r\n02. Café.mp3\r\n03. Finale.mp3\r\n");

    QTest::newRow("the program's own file")
        << "a.m3u"
        << QByteArray::fromHex("30312E204F75766572747572652E6D70330D0A30322E20436166E92E6D70330D0A"
                               "30332E2046696E616C652E6D70330D0A")
        << three << cp << qint64(3) << qint64(3) << 0;
    // LF-only input comes back with CRLF. A valid multibyte UTF-8 sequence makes the file UTF-8
    // even under .m3u.
    QTest::newRow("utf-8 converted by hand, LF")
        << "a.m3u" << QByteArray("01. Ouverture.mp3\n02. Caf\xC3\xA9.mp3\n03. Finale.mp3\n")
        << three << utf8 << qint64(3) << qint64(3) << 0;
    // The byte-order mark leaves the text and makes the encoding UTF-8.
    QTest::newRow("utf-8 with a byte-order mark")
        << "a.m3u"
        << QByteArray("\xEF\xBB\xBF"
                      "01. Ouverture.mp3\r\n02. Caf\xC3\xA9.mp3\r\n03. Finale.mp3\r\n")
        << three << utf8 << qint64(3) << qint64(3) << 0;
    // The name is matched in any case, and bare CR line ends become CRLF.
    QTest::newRow("m3u8, CR only")
        << "a.M3U8" << QByteArray("01. \xC5\x92uvre.wav\r02. L\xE2\x80\x99\xC3\xA9t\xC3\xA9.wav\r")
        << QString::fromUtf8("01. Œuvre.wav\r\n02. L’été.wav\r\n") << utf8 << qint64(2) << qint64(2)
        << 2;
    // 0x8C, 0x92, 0x80 are no UTF-8: the one-byte reading.
    QTest::newRow("windows-1252 oe, apostrophe, euro")
        << "a.txt" << QByteArray("01. \x8Cuvre \x92 5 \x80.wma\r\n")
        << QString::fromUtf8("01. Œuvre ’ 5 €.wma\r\n") << cp << qint64(1) << qint64(1) << 1;
    // Pure ASCII is also valid UTF-8, yet a .m3u name keeps it Windows-1252.
    QTest::newRow("ascii only stays windows-1252")
        << "a.m3u" << QByteArray("01. Un.mp3\r\n") << QStringLiteral("01. Un.mp3\r\n") << cp
        << qint64(1) << qint64(1) << 0;
    // A missing final break is not added.
    QTest::newRow("no final line break")
        << "a.m3u" << QByteArray("01. Un.wav\r\n02. Deux.wav")
        << QStringLiteral("01. Un.wav\r\n02. Deux.wav") << cp << qint64(2) << qint64(2) << 2;
    // "\n\r\n" is two line ends and "\r\r" is two more, so empty lines stay as CRLF. Blank lines
    // do not count as entries: 2.
    QTest::newRow("mixed line ends") << "a.m3u" << QByteArray("01. Un.mp3\n\r\n02. Deux.mp3\r\r")
                                     << QStringLiteral("01. Un.mp3\r\n\r\n02. Deux.mp3\r\n\r\n")
                                     << cp << qint64(2) << qint64(2) << 0;
    // Lines beginning with # are not entries, so 2 entries.
    QTest::newRow("extended m3u") << "a.m3u"
                                  << QByteArray(
                                         "#EXTM3U\r\n#EXTINF:123,Groupe - Un\r\n01. Un.mp3\r\n\r\n"
                                         "#EXTINF:95,Groupe - Deux\r\n02. Deux.wma\r\n")
                                  << QStringLiteral(
                                         "#EXTM3U\r\n#EXTINF:123,Groupe - Un\r\n01. Un.mp3\r\n\r\n"
                                         "#EXTINF:95,Groupe - Deux\r\n02. Deux.wma\r\n")
                                  << cp << qint64(2) << qint64(2) << 1;
    // With no numbered line, both lastNumber and extension are -1. Three entries still count; the
    // #EXTM3U line and the blank line do not.
    QTest::newRow("no numbered line")
        << "a.m3u" << QByteArray("#EXTM3U\nchanson.mp3\n\nautre.wav\nsous/troisieme.ogg\n")
        << QStringLiteral("#EXTM3U\r\nchanson.mp3\r\n\r\nautre.wav\r\nsous/troisieme.ogg\r\n") << cp
        << qint64(-1) << qint64(3) << -1;
    // The last number is 9, and the unnumbered note still counts, making 2 entries.
    QTest::newRow("09 then a hand-typed line")
        << "a.m3u" << QByteArray("09. Neuf.mp3\r\nnote sans numero\r\n")
        << QStringLiteral("09. Neuf.mp3\r\nnote sans numero\r\n") << cp << qint64(9) << qint64(2)
        << 0;
    QTest::newRow("999") << "a.m3u" << QByteArray("999. Fin.wav\r\n")
                         << QStringLiteral("999. Fin.wav\r\n") << cp << qint64(999) << qint64(1)
                         << 2;
    QTest::newRow("last track line is wma")
        << "a.m3u" << QByteArray("01. Un.mp3\r\n02. Deux.WMA\r\n")
        << QStringLiteral("01. Un.mp3\r\n02. Deux.WMA\r\n") << cp << qint64(2) << qint64(2) << 1;
    // Only digits, a dot and a space make a track number. "12.Sans" has no space and "2024 Live"
    // has no dot. Both still count as entries, so 3 entries with last number 5.
    QTest::newRow("not a track number")
        << "a.m3u" << QByteArray("05. Cinq.mp3\r\n12.Sans blanc.mp3\r\n2024 Live.mp3\r\n")
        << QStringLiteral("05. Cinq.mp3\r\n12.Sans blanc.mp3\r\n2024 Live.mp3\r\n") << cp
        << qint64(5) << qint64(3) << 0;
    // The largest qint64 has no successor, so that line is not taken as the last number. It stays
    // 3.
    QTest::newRow("number too large for a successor")
        << "a.m3u" << QByteArray("03. Trois.mp3\r\n9223372036854775807. Trop.mp3\r\n")
        << QStringLiteral("03. Trois.mp3\r\n9223372036854775807. Trop.mp3\r\n") << cp << qint64(3)
        << qint64(2) << 0;
    QTest::newRow("empty") << "a.m3u" << QByteArray() << QString() << cp << qint64(-1) << qint64(0)
                           << -1;
    // A lone LF becomes one CRLF but makes no entry.
    QTest::newRow("one line break") << "a.m3u" << QByteArray("\n") << QStringLiteral("\r\n") << cp
                                    << qint64(-1) << qint64(0) << -1;
    // The byte-order mark alone gives UTF-8 with empty text.
    QTest::newRow("byte-order mark alone") << "a.m3u" << QByteArray("\xEF\xBB\xBF") << QString()
                                           << utf8 << qint64(-1) << qint64(0) << -1;
}

void TestPlaylistReader::parse()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, list);
    QFETCH(PlaylistEncoding, encoding);
    QFETCH(qint64, lastNumber);
    QFETCH(qint64, entries);
    QFETCH(int, extension);

    const ReadPlaylist read = PlaylistReader::parse(bytes, name);
    QCOMPARE(read.listText, list);
    QCOMPARE(read.encoding, encoding);
    // value_or(-1) maps "no number" onto the column's -1.
    QCOMPARE(read.lastTrackNumber.value_or(-1), lastNumber);
    QCOMPARE(read.entryCount, entries);
    QCOMPARE(read.extensionIndex, extension);
}

void TestPlaylistReader::readsBackWhatWasWritten_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("list");
    // Œ, ’, € and the no-break space all exist in Windows-1252, so both encodings can hold this
    // text and give it back unchanged.
    const QString accents =
        QString::fromUtf8("01. Été indien.mp3\r\n02. Œuvre ’ 5 €\u00A0.mp3\r\n");
    QTest::newRow("m3u") << "liste.m3u" << accents;
    QTest::newRow("m3u8") << "liste.m3u8" << accents;
    QTest::newRow("txt, no final break")
        << "liste.txt" << QStringLiteral("01. Un.mp3\r\n02. Deux.mp3");
}

void TestPlaylistReader::readsBackWhatWasWritten()
{
    QFETCH(QString, name);
    QFETCH(QString, list);
    const QString path = m_dir->filePath(name);
    PlaylistWriter::write(path, list);
    const ReadPlaylist read = PlaylistReader::read(path);
    QCOMPARE(read.listText, list);
    // The encoding read back must be the one the name selects.
    QCOMPARE(read.encoding, encodingForName(name));
}

void TestPlaylistReader::refusesWhatTheListCannotHold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("line");
    QTest::newRow("outside windows-1252")
        << "a.m3u"
        << QByteArray("01. Un.mp3\r\n02. \xE2\x86\x92 Fl\xC3\xA8"
                      "che.mp3\r\n")
        << QString::fromUtf8("La ligne 2 contient un caractère que la liste ne peut pas garder : "
                             "« 02. → Flèche.mp3 »");
    QTest::newRow("outside the basic plane")
        << "a.m3u8" << QByteArray("#EXTM3U\n\n03. \xF0\x9F\x8E\xB5.mp3\n")
        << QString::fromUtf8("La ligne 3 contient un caractère que la liste ne peut pas garder : "
                             "« 03. 🎵.mp3 »");
    // The name promises UTF-8 and the bytes break it.
    QTest::newRow("m3u8 that is not utf-8")
        << "a.m3u8" << QByteArray("01. Caf\xE9.mp3\r\n")
        << QString::fromUtf8("La ligne 1 contient un caractère que la liste ne peut pas garder : "
                             "« 01. Caf\uFFFD.mp3 »");
}

void TestPlaylistReader::refusesWhatTheListCannotHold()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, line);
    const QString path = m_dir->filePath(name);
    writeRaw(path, bytes);
    try {
        PlaylistReader::read(path);
        // Reached only if read threw nothing.
        QFAIL("read");
    } catch (const EFOpenError &error) {
        QCOMPARE(error.message(),
                 QStringLiteral("Impossible de lire le fichier \"%1\". %2").arg(path, line));
    }
}

void TestPlaylistReader::refusesWhatCannotBeRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << QStringLiteral("Aucun fichier ou dossier de ce type");
    QTest::newRow("folder") << "folder" << QStringLiteral("est un dossier");
    QTest::newRow("unreadable") << "unreadable" << QStringLiteral("Permission non accordée");
    QTest::newRow("pipe") << "pipe" << QStringLiteral("Opération non supportée");
}

void TestPlaylistReader::refusesWhatCannotBeRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QString path = m_dir->filePath(QStringLiteral("liste.m3u"));
    if (kind == u"folder") {
        // The path is the temporary folder itself.
        path = m_dir->path();
    } else if (kind == u"unreadable") {
        // Root reads past permissions, so this row cannot fail for a non-readable file.
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        writeRaw(path, "01. Un.mp3\r\n");
        // Leaves write permission only, with no read.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    } else if (kind == u"pipe") {
        // Nobody writes into it: a read that waited would never end.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }
    try {
        PlaylistReader::read(path);
        QFAIL("read");
    } catch (const EFOpenError &error) {
        QCOMPARE(error.message(),
                 QStringLiteral("Impossible de lire le fichier \"%1\". %2").arg(path, reason));
    }
}

void TestPlaylistReader::keepsTheEncodingUnderItsOwnName()
{
    KeptEncoding kept;
    const QString converted = m_dir->filePath(QStringLiteral("album.m3u"));
    // With nothing remembered, the name decides: .m3u gives Windows-1252.
    QCOMPARE(kept.forSave(converted), PlaylistEncoding::Windows1252);
    kept.remember(converted, PlaylistEncoding::Utf8);
    QCOMPARE(kept.forSave(converted), PlaylistEncoding::Utf8);
    // The same file written with "/./" still matches, so paths are compared after normalising.
    QCOMPARE(kept.forSave(m_dir->path() + QStringLiteral("/./album.m3u")), PlaylistEncoding::Utf8);
    QCOMPARE(kept.forSave(m_dir->filePath(QStringLiteral("autre.m3u"))),
             PlaylistEncoding::Windows1252);
    // .m3u8 gives UTF-8 with nothing remembered.
    QCOMPARE(kept.forSave(m_dir->filePath(QStringLiteral("autre.m3u8"))), PlaylistEncoding::Utf8);

    // A one-byte file named .m3u8 by hand stays one-byte under that name.
    const QString renamed = m_dir->filePath(QStringLiteral("vieux.m3u8"));
    kept.remember(renamed, PlaylistEncoding::Windows1252);
    QCOMPARE(kept.forSave(renamed), PlaylistEncoding::Windows1252);
    // The later remember replaced the earlier one, so album.m3u is back to the encoding of its
    // name.
    QCOMPARE(kept.forSave(converted), PlaylistEncoding::Windows1252);
}

QTEST_MAIN(TestPlaylistReader)
#include "tst_playlistreader.moc"
