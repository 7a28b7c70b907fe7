// Starts the real program where its surroundings are wrong and checks that
// each gives a clear outcome: a window that opens and closes normally, or a
// French sentence and exit status 1, never a crash. The X cases run on the
// display the test was started on (scripts/with-desktop.sh: Xvfb with openbox),
// so that Alt+F4 closes the window as a user's would.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The binary is started in place when no copy is needed; kHelpFile is the real help file that is
// copied for the unreadable case.
const QString kProgram = QStringLiteral(SILLONET_HOSTILE_PROGRAM);
const QString kHelpFile = QStringLiteral(SILLONET_HOSTILE_HELP_FILE);
// The title findWindow waits for to know that the main window is up.
const QString kMainTitle = QStringLiteral("Rubanel 1.5");

// Carried through the data table as an int. Any value other than None makes start copy the
// executable into the scratch folder, so the program looks for its help file beside the copy.
enum class Setup
{
    None,
    CopyWithoutHelp,   // the executable alone in a scratch folder
    CopyDamagedHelp,   // beside it, a Sillonet.chm that is not one
    CopyUnreadableHelp // beside it, a Sillonet.chm its user may not read
};

} // namespace

class HostileTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void start_data();
    void start();

private:
    QString findWindow(const QString &title, QProcess &program, int timeoutMs);
    void xdotool(const QStringList &args);

    QString m_display;
};

void HostileTest::initTestCase()
{
    QVERIFY2(QFile::exists(kProgram), qPrintable(kProgram));
    // A missing tool skips the whole run instead of failing it.
    for (const char *tool : {"xdotool", "unshare", "setpriv"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
    // Read once so each child gets the display explicitly; the no-display case removes it only
    // from the child's environment.
    m_display = qEnvironmentVariable("DISPLAY");
    QVERIFY2(!m_display.isEmpty(), "no display: run under scripts/with-desktop.sh");
}

// Runs one xdotool command on the test's display and waits up to five seconds. Its exit status and
// output are ignored, so a failed command shows only through later checks.
void HostileTest::xdotool(const QStringList &args)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), args);
    tool.waitForFinished(5000);
}

// Polls every 100 ms for a visible window whose name matches title. It returns the first id found,
// or an empty string once timeoutMs has passed or the program has exited; stopping on exit keeps a
// program that died from costing the full wait.
QString HostileTest::findWindow(const QString &title, QProcess &program, int timeoutMs)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs && program.state() != QProcess::NotRunning) {
        QProcess search;
        search.setProcessEnvironment(env);
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), title});
        search.waitForFinished(3000);
        const QString id =
            QString::fromLatin1(search.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
        if (!id.isEmpty())
            return id;
        // qWait keeps the test's event loop running between searches.
        QTest::qWait(100);
    }
    return QString();
}

void HostileTest::start_data()
{
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("setup");
    QTest::addColumn<QStringList>("environment");
    // Each entry in environment is NAME=value, and the value "@readonly" stands for a read-only
    // folder made in start. exitCode and stderrHas state the expected ending, where an empty
    // stderrHas requires no particular text.
    QTest::addColumn<QStringList>("hidden"); // folders hidden behind an empty one
    QTest::addColumn<bool>("asNobody");
    QTest::addColumn<bool>("openHelp");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrHas");

    const QStringList none;
    // The only row expecting exit status 1 with a required message; with no display, no window is
    // searched for.
    QTest::newRow("no display") << false << int(Setup::None) << none << none << false << false << 1
                                << QStringLiteral("impossible d'ouvrir l'affichage graphique");
    QTest::newRow("MS Sans Serif missing")
        << true << int(Setup::None) << none << QStringList{QStringLiteral("/usr/share/wine/fonts")}
        << false << false << 0 << QString();
    QTest::newRow("Qt's French texts missing")
        << true << int(Setup::None) << none
        << QStringList{QStringLiteral("/usr/share/qt6/translations")} << false << false << 0
        << QString();
    QTest::newRow("help file missing")
        << true << int(Setup::CopyWithoutHelp) << none << none << false << true << 0 << QString();
    QTest::newRow("help file damaged")
        << true << int(Setup::CopyDamagedHelp) << none << none << false << true << 0 << QString();
    // The copy keeps only owner write permission, and the program runs as another user so it
    // cannot read the file even when the test runs with rights that bypass file modes.
    QTest::newRow("help file unreadable")
        << true << int(Setup::CopyUnreadableHelp) << none << none << true << true << 0 << QString();
    // Run as another user, who cannot create a missing home or write into the read-only one.
    QTest::newRow("home missing") << true << int(Setup::None)
                                  << QStringList{QStringLiteral("HOME=/nonexistent")} << none
                                  << true << false << 0 << QString();
    QTest::newRow("home read-only")
        << true << int(Setup::None) << QStringList{QStringLiteral("HOME=@readonly")} << none << true
        << false << 0 << QString();
    QTest::newRow("locale not installed")
        << true << int(Setup::None)
        << QStringList{QStringLiteral("LC_ALL=xx_YY.UTF-8"), QStringLiteral("LANG=xx_YY.UTF-8")}
        << none << false << false << 0 << QString();
}

void HostileTest::start()
{
    QFETCH(bool, display);
    QFETCH(int, setup);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, hidden);
    QFETCH(bool, asNobody);
    QFETCH(bool, openHelp);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrHas);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // Readable and searchable by everyone, so the program can still reach its copy and help file
    // when run as another user.
    QFile::setPermissions(scratch.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::ExeOther);
    QString program = kProgram;
    if (setup != int(Setup::None)) {
        program = scratch.filePath(QStringLiteral("sillonet"));
        QVERIFY(QFile::copy(kProgram, program));
        const QString help = scratch.filePath(QStringLiteral("Sillonet.chm"));
        if (setup == int(Setup::CopyDamagedHelp)) {
            QFile file(help);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("ITSF\x03\x00\x00\x00", 8) + QByteArray(4000, '\xA5'));
        } else if (setup == int(Setup::CopyUnreadableHelp)) {
            QVERIFY(QFile::copy(kHelpFile, help));
            // Owner write only, so the file exists but cannot be read.
            QFile::setPermissions(help, QFile::WriteOwner);
        }
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these two variables gone, the child can reach a display only through DISPLAY, so the
    // no-display row has nothing to fall back on.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (display)
        env.insert(QStringLiteral("DISPLAY"), m_display);
    else
        env.remove(QStringLiteral("DISPLAY"));
    for (const QString &entry : environment) {
        // Everything after the first '=' is the value. "HOME=@readonly" becomes
        // HOME=<scratch>/maison, a folder created and then given read and search permission only,
        // so the home exists but cannot be written.
        QString value = entry.section(u'=', 1);
        if (value == QStringLiteral("@readonly")) {
            value = scratch.filePath(QStringLiteral("maison"));
            QDir().mkpath(value);
            QFile::setPermissions(value, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                             QFile::ExeOther);
        }
        env.insert(entry.section(u'=', 0, 0), value);
    }

    // Hidden folders: a private mount namespace lays an empty folder over each.
    QStringList command{program};
    // Prefixed first, so when folders are hidden the unshare wrapper ends up outermost: mounts are
    // made before setpriv changes user.
    if (asNobody)
        command = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                              QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                              QStringLiteral("--")} +
                  command;
    if (!hidden.isEmpty()) {
        QString script;
        for (const QString &folder : hidden) {
            const QString empty = scratch.filePath(QStringLiteral("vide%1").arg(script.size()));
            QDir().mkpath(empty);
            script += QStringLiteral("mount --bind '%1' '%2' && ").arg(empty, folder);
        }
        script += QStringLiteral("exec \"$@\"");
        command = QStringList{QStringLiteral("unshare"),
                              QStringLiteral("-m"),
                              QStringLiteral("sh"),
                              QStringLiteral("-c"),
                              script,
                              QStringLiteral("sh")} +
                  command;
    }

    QProcess sillonet;
    sillonet.setProcessEnvironment(env);
    // takeFirst splits the executable from its arguments.
    sillonet.start(command.takeFirst(), command);
    QVERIFY(sillonet.waitForStarted());

    if (display) {
        const QString window = findWindow(kMainTitle, sillonet, 20000);
        // Killed before the failing check so the child does not outlive the test.
        if (window.isEmpty())
            sillonet.kill();
        QVERIFY2(!window.isEmpty(),
                 qPrintable(QStringLiteral("no window; stderr: %1")
                                .arg(QString::fromLocal8Bit(sillonet.readAllStandardError()))));
        if (openHelp) {
            // --sync waits until the window is active, so the keys reach it.
            xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
            // Both keys in one go: the program takes them in order, and while
            // the menu that the first opens is up, the second goes to it.
            xdotool({QStringLiteral("key"), QStringLiteral("alt+a"), QStringLiteral("r")});
            // Our help window tells, in its own words, that the file cannot be shown.
            QVERIFY2(!findWindow(QStringLiteral("Aide"), sillonet, 10000).isEmpty(),
                     "the help window did not open");
            // The program must still be running after showing its help notice.
            QVERIFY(sillonet.state() == QProcess::Running);
        }
        // Activated again because the help window took focus; Alt+F4 must close the main window so
        // the program ends.
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
    }
    // A program that does not end within 15 seconds is killed and reaped before the failure.
    if (!sillonet.waitForFinished(15000)) {
        sillonet.kill();
        sillonet.waitForFinished();
        QFAIL("the program did not end");
    }
    const QString errors = QString::fromLocal8Bit(sillonet.readAllStandardError());
    // An exit by signal would give CrashExit here.
    QCOMPARE(sillonet.exitStatus(), QProcess::NormalExit);
    QVERIFY2(
        sillonet.exitCode() == exitCode,
        qPrintable(QStringLiteral("exit %1; stderr: %2").arg(sillonet.exitCode()).arg(errors)));
    // stderr is also scanned for sanitizer reports and fatal Qt messages, which can appear even
    // when the exit code matches.
    for (const char *crash : {"AddressSanitizer", "runtime error", "LeakSanitizer", "QFATAL"})
        QVERIFY2(!errors.contains(QLatin1String(crash)), qPrintable(errors));
    if (!stderrHas.isEmpty())
        QVERIFY2(errors.contains(stderrHas), qPrintable(errors));
}

QTEST_GUILESS_MAIN(HostileTest)
#include "tst_hostile.moc"
