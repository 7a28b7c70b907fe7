// Music players of the system are given playlists saved through the real
// window, next to tracks named as Linux names files, and must find them.
#include "AppFonts.h"
#include "Beep.h"
#include "ErrorBox.h"
#include "FormParts.h"
#include "MainWindow.h"
#include "RealSave.h"
#include "ShownForm.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Titles whose characters a one-byte playlist carries in three ways: plain
// ASCII, letters Latin-1 shares with Windows-1252 (É, é, Ç), and the
// characters only Windows-1252 has (Œ, ’, €).
const char *const kTitles[] = {"Intro", "Été indien", "Œuvre", "L’été", "Prix 5 €", "Ça va"};
// One track file per title. The UTF-8 row expects both players to find all six, and typeTheTitles
// expects six CRLF line breaks in the list.
constexpr int kTrackCount = int(std::size(kTitles));

// A short mono 16-bit PCM WAV: every player here decodes it.
QByteArray wavFile()
{
    constexpr quint32 kRate = 8000;
    constexpr quint32 kSamples = 400;
    QByteArray data;
    // Appends the value little-endian, low byte first: 8000 (0x1F40) goes out as 40 1F 00 00.
    auto put32 = [&data](quint32 v) {
        for (int i = 0; i < 4; ++i)
            data.append(char((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&data](quint16 v) {
        data.append(char(v & 0xFF));
        data.append(char(v >> 8));
    };
    data.append("RIFF");
    // The RIFF size counts everything after this field. That is 4 bytes of "WAVE", the 8-byte fmt
    // header with its 16 bytes, and the 8-byte data header: 36 plus the samples. Here 400 samples
    // of 2 bytes give 36 + 800 = 836.
    put32(36 + kSamples * 2);
    data.append("WAVEfmt ");
    // Length of the fmt chunk body: format, channels, rate, byte rate, block align and bits take
    // 16 bytes.
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(kRate);
    // Byte rate is the rate times 2 bytes per mono 16-bit sample, so 16000, and the block align
    // below is 2.
    put32(kRate * 2);
    put16(2);
    put16(16);
    data.append("data");
    put32(kSamples * 2);
    // A sawtooth: i % 40 runs 0..39, minus 20 gives -20..19, times 500 gives -10000..9500, which
    // fits 16 bits. Going through qint16 keeps the two's-complement pattern for put16.
    for (quint32 i = 0; i < kSamples; ++i)
        put16(quint16(qint16((int(i % 40) - 20) * 500)));
    return data;
}

// output holds stdout and stderr merged. failure stays empty unless the process did not start or
// had to be killed.
struct Run
{
    QString output;
    QString failure;
};

// Stdin is the null device, so a player that reads the terminal gets end of file instead of
// waiting. It gets 30 s to start and 120 s to finish.
Run runPlayer(const QString &program, const QStringList &arguments, const QString &folder,
              const QProcessEnvironment &environment)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    Run run;
    // Returns with empty output, so the caller counts zero tracks and its comparison fails after
    // the warning.
    if (!process.waitForStarted(30000)) {
        run.failure = program + QStringLiteral(" did not start: ") + process.errorString();
        return run;
    }
    // On timeout the player is killed, but whatever it printed is still read, so the tracks it
    // reached are still counted.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.failure = program + QStringLiteral(" did not finish");
    }
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

} // namespace

class TestPlayers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playersFindTheTracks_data();
    void playersFindTheTracks();

private:
    int mpvFinds(const QString &playlist);
    int vlcFinds(const QString &playlist);
    void typeTheTitles();

    // Made once in initTestCase and shared by both rows. Each row saves its own playlist name,
    // liste.m3u8 or liste.m3u.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Handed to VLC as HOME. It is made world-writable so VLC can write there even when started
    // under other ids.
    QString m_home;
    QString m_mpv;
    QString m_vlc;
    // A new form is made in init for each row and handed to ShownForm::dispose in cleanup.
    TForm1 *m_form = nullptr;
    // Holds a reference into m_form, so cleanup resets it before the form goes.
    std::unique_ptr<FormParts> m_parts;
    // Collects ErrorBox texts instead of showing them. It is cleared in init and must be empty
    // after the save.
    QStringList m_errors;
};

void TestPlayers::initTestCase()
{
    m_mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    m_vlc = QStandardPaths::findExecutable(QStringLiteral("cvlc"));
    // A missing player fails the run instead of skipping it.
    if (m_mpv.isEmpty() || m_vlc.isEmpty())
        QFAIL("mpv and VLC are needed: scripts/deps.sh installs mpv, vlc-bin and vlc-plugin-base");

    AppFonts::registerWindowFont();
    QApplication::setFont(AppFonts::windowFont());
    Beep::setSilent(true);
    // The presenter captures this and stays installed for the whole run.
    ErrorBox::setPresenter([this](const QString &text) { m_errors << text; });

    // VLC will not run as root, so it runs as nobody: the folder, the tracks
    // and the playlists must be open to everyone, whatever TMPDIR says.
    ::umask(022);
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/sillonet-players-XXXXXX"));
    QVERIFY(m_dir->isValid());
    // Opens the folder to other users, since QTemporaryDir creates it for its owner only.
    QVERIFY(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
    m_home = m_dir->filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(m_home));
    QVERIFY(::chmod(QFile::encodeName(m_home).constData(), 0777) == 0);

    const QByteArray wav = wavFile();
    for (int i = 0; i < kTrackCount; ++i) {
        // Zero-padded to two digits: i = 3 gives "04. L’été.wav".
        const QString name = QStringLiteral("%1. %2.wav")
                                 .arg(i + 1, 2, 10, QLatin1Char('0'))
                                 .arg(QString::fromUtf8(kTitles[i]));
        QFile track(m_dir->filePath(name));
        QVERIFY(track.open(QIODevice::WriteOnly));
        QCOMPARE(track.write(wav), wav.size());
        track.close();
        // Read for everyone, so VLC can read the track under other ids.
        QVERIFY(track.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                     QFile::ReadOther));
    }
}

void TestPlayers::init()
{
    m_errors.clear();
    m_form = new TForm1;
    m_parts = std::make_unique<FormParts>(*m_form);
    // The form must be active, or the focus checks in typeTheTitles fail.
    QVERIFY(ShownForm::showActive(m_form));
}

void TestPlayers::cleanup()
{
    m_parts.reset();
    ShownForm::dispose(m_form);
    m_form = nullptr;
}

void TestPlayers::typeTheTitles()
{
    // Clicks 8 pixels in, on the indicator of the button this code calls wav. Focus must then be
    // in edTitre.
    QRadioButton *wav = m_parts->RadioGroup1->button(2);
    QTest::mouseClick(wav, Qt::LeftButton, {}, QPoint(8, wav->height() / 2));
    QVERIFY(m_parts->edTitre->hasFocus());
    for (const char *title : kTitles) {
        // One key per character, as a French keyboard (or its compose key)
        // types them; QTest's own typing knows only Latin-1.
        for (const QChar c : QString::fromUtf8(title))
            QTest::sendKeyEvent(QTest::Click, m_parts->edTitre, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        // Each Tab must add a line to the list and leave focus in edTitre, so six titles give six
        // CRLF.
        QTest::keyClick(m_parts->edTitre, Qt::Key_Tab);
        QVERIFY(m_parts->edTitre->hasFocus());
    }
    QCOMPARE(m_parts->memListe->listText().count(QStringLiteral("\r\n")), kTrackCount);
    // A spot check on the title whose ’ lies outside Latin-1.
    QVERIFY(m_parts->memListe->listText().contains(QString::fromUtf8("04. L’été.wav\r\n")));
}

// Counts the lines that begin with "FOUND ", one per track mpv started. --no-config keeps the
// user's settings out, and the null outputs need no sound or video device.
int TestPlayers::mpvFinds(const QString &playlist)
{
    // The message is printed once a track is open and playing.
    const Run run = runPlayer(m_mpv,
                              {QStringLiteral("--no-config"), QStringLiteral("--ao=null"),
                               QStringLiteral("--vo=null"),
                               QStringLiteral("--term-playing-msg=FOUND ${filename}"), playlist},
                              m_dir->path(), QProcessEnvironment::systemEnvironment());
    if (!run.failure.isEmpty())
        qWarning("%s", qPrintable(run.failure));
    int found = 0;
    for (const QString &line : run.output.split(QLatin1Char('\n')))
        found += line.startsWith(QStringLiteral("FOUND ")) ? 1 : 0;
    return found;
}

int TestPlayers::vlcFinds(const QString &playlist)
{
    QStringList arguments = {QStringLiteral("-I"),           QStringLiteral("dummy"),
                             QStringLiteral("--aout=dummy"), QStringLiteral("--play-and-exit"),
                             QStringLiteral("-vv"),          playlist};
    QString program = m_vlc;
    // Only as root: setpriv changes the user and group ids and clears extra groups, then starts
    // cvlc with the same arguments.
    if (::geteuid() == 0) {
        arguments = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                QStringLiteral("--clear-groups"), m_vlc} +
                    arguments;
        program = QStringLiteral("setpriv");
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // VLC gets the shared home, with no session runtime folder and no display.
    environment.insert(QStringLiteral("HOME"), m_home);
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("DISPLAY"));
    const Run run = runPlayer(program, arguments, m_dir->path(), environment);
    if (!run.failure.isEmpty())
        qWarning("%s", qPrintable(run.failure));
    int found = 0;
    for (const QString &line : run.output.split(QLatin1Char('\n')))
        found += line.contains(QStringLiteral(".wav' successfully opened")) ? 1 : 0;
    return found;
}

void TestPlayers::playersFindTheTracks_data()
{
    // type selects the file type in the save dialog, saved is the file name expected, and byMpv
    // and byVlc are how many tracks each player must find.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("byMpv");
    QTest::addColumn<int>("byVlc");
    QTest::newRow("UTF-8 playlist") << 2 << "liste.m3u8" << kTrackCount << kTrackCount;
    // Why the UTF-8 type exists: mpv takes the names byte for byte and finds
    // only the ASCII title; VLC reads the file as Latin-1 and loses Œ, ’ and €.
    QTest::newRow("Windows-1252 playlist") << 0 << "liste.m3u" << 1 << 3;
}

void TestPlayers::playersFindTheTracks()
{
    QFETCH(int, type);
    QFETCH(QString, saved);
    QFETCH(int, byMpv);
    QFETCH(int, byVlc);

    typeTheTitles();
    // Saves under the base name "liste". The dialog's type adds .m3u8 or .m3u, which must match
    // saved.
    saveThroughDialog(m_parts->tlbtnEnregistrer, type, m_dir->filePath(QStringLiteral("liste")));
    QVERIFY2(m_errors.isEmpty(), qPrintable(m_errors.join(QLatin1Char('\n'))));
    const QString playlist = m_dir->filePath(saved);
    QCOMPARE(m_form->fileCommands().playlistFileName(), playlist);
    // Must be readable by others, because VLC may run under other ids.
    QVERIFY(QFileInfo(playlist).permissions() & QFile::ReadOther);

    QCOMPARE(mpvFinds(playlist), byMpv);
    QCOMPARE(vlcFinds(playlist), byVlc);
}

QTEST_MAIN(TestPlayers)
#include "tst_players.moc"
