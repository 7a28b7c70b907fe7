// The real program killed for real, under Xvfb with openbox, typed into with
// xdotool as a user types: what the next start offers back, and what it does
// not.
#include "RecoveryFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {

// Path to the program under test, fixed at build time; initTestCase fails and prints it when no
// file is there.
const QString kProgram = QStringLiteral(SILLONET_KILLED_PROGRAM);
// waitForWindow anchors this with ^ and $, so only the main window matches and never a box whose
// title merely contains it.
const QString kMainTitle = QStringLiteral("Rubanel 1.5");
// What three entry steps for Ouverture, Cafe and Finale leave with the first extension choice:
// numbered from 01, each line closed by CR LF.
const QString kEntered = QStringLiteral("01. Ouverture.mp3\r\n02. Cafe.mp3\r\n03. Finale.mp3\r\n");

// Where killedThenOui kills the first program; the test data column carries the value as an int.
enum class Kill
{
    AfterEntry,  // just after an entry step
    DuringTyping // while typing by hand in the unlocked list
};

} // namespace

// Each test gives the program its own temporary state folder, so copies and locks from one test
// never reach the next.
class KilledTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedThenOui_data();
    void killedThenOui();
    void killedThenNon();
    void cleanEndAsksNothing();
    void sigtermKeepsEverything();

private:
    void start(QProcess &program, const QString &state);
    QString waitForWindow(const QString &title, QProcess &program);
    void xdotool(const QStringList &args);
    void type(const QString &text)
    {
        // The 15 ms delay makes xdotool send each key as its own event, so the program sees typing
        // rather than one burst.
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), text});
    }
    void key(const QString &keys) { xdotool({QStringLiteral("key"), keys}); }
    // Leaving the title field with Tab is what turns a title into a line: after three of these
    // killedThenOui expects kEntered in the list.
    void enter(const QString &title)
    {
        type(title);
        key(QStringLiteral("Tab"));
    }
    // The copy in the folder, once it holds what is asked.
    std::optional<RecoveryState> waitForCopy(const QString &state,
                                             const std::function<bool(const RecoveryState &)> &ok);
    // Names of the *.copy files in the program's folder under the state path, newest first, so
    // waitForCopy reads the latest copy before older ones.
    static QStringList copies(const QString &state);
    void kill9(QProcess &program);
    void quit(QProcess &program, const QString &window, bool askedToSave);

    // The display read in initTestCase, handed to the program and to every xdotool run.
    QString m_display;
};

void KilledTest::initTestCase()
{
    QVERIFY2(QFile::exists(kProgram), qPrintable(kProgram));
    // A missing xdotool skips every test instead of failing it.
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    m_display = qEnvironmentVariable("DISPLAY");
    QVERIFY2(!m_display.isEmpty(), "no display: run under scripts/with-desktop.sh");
}

void KilledTest::start(QProcess &program, const QString &state)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Dropping these leaves the program no platform but the X display in m_display, the only one
    // xdotool can search and type into.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // The recovery folder then lies under the temporary directory, where copies() and waitForCopy
    // look for it.
    env.insert(QStringLiteral("XDG_STATE_HOME"), state);
    program.setProcessEnvironment(env);
    program.start(kProgram, {});
    QVERIFY(program.waitForStarted());
}

void KilledTest::xdotool(const QStringList &args)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), args);
    // Output and exit code are ignored; waiting up to 10 s keeps the next key from arriving before
    // this one is done.
    tool.waitForFinished(10000);
}

QString KilledTest::waitForWindow(const QString &title, QProcess &program)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    QElapsedTimer clock;
    clock.start();
    // Polls for up to 60 s but stops as soon as the program has exited, so a crash at start fails
    // the caller at once with an empty id.
    while (clock.elapsed() < 60000 && program.state() != QProcess::NotRunning) {
        QProcess search;
        search.setProcessEnvironment(env);
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--name"), QStringLiteral("^%1$").arg(title)});
        search.waitForFinished(3000);
        // Only the first id printed is used when several windows match.
        const QString id =
            QString::fromLatin1(search.readAllStandardOutput()).section(u'\n', 0, 0).trimmed();
        if (!id.isEmpty()) {
            // --sync waits until the window really is active, so keys typed next land in it and
            // not in whatever had focus.
            xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
            return id;
        }
        QTest::qWait(100);
    }
    return QString();
}

QStringList KilledTest::copies(const QString &state)
{
    return QDir(state + QStringLiteral("/sillonet"))
        .entryList({QStringLiteral("*.copy")}, QDir::Files, QDir::Time);
}

std::optional<RecoveryState>
KilledTest::waitForCopy(const QString &state, const std::function<bool(const RecoveryState &)> &ok)
{
    QElapsedTimer clock;
    clock.start();
    // Polls every 20 ms for up to 10 s; a copy that cannot be opened or decoded, for example one
    // read while being written, is passed over and read again next round.
    while (clock.elapsed() < 10000) {
        for (const QString &name : copies(state)) {
            QFile file(state + QStringLiteral("/sillonet/") + name);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const auto copy = RecoveryFile::decode(file.readAll());
            if (copy && ok(*copy))
                return copy;
        }
        QTest::qWait(20);
    }
    return std::nullopt;
}

void KilledTest::kill9(QProcess &program)
{
    ::kill(pid_t(program.processId()), SIGKILL);
    // Reaped, so that its lock is seen as a dead program's.
    QVERIFY(program.waitForFinished(10000));
    // A crash exit shows the process died of the signal and did not end by itself first.
    QCOMPARE(program.exitStatus(), QProcess::CrashExit);
}

void KilledTest::quit(QProcess &program, const QString &window, bool askedToSave)
{
    // alt+F4 goes through the window manager as a user's close would; when a save question is
    // expected, alt+n answers it without saving and the program must still end with code 0.
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    key(QStringLiteral("alt+F4"));
    if (askedToSave) {
        QVERIFY(!waitForWindow(QStringLiteral("Confirmation"), program).isEmpty());
        key(QStringLiteral("alt+n"));
    }
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

void KilledTest::killedThenOui_data()
{
    QTest::addColumn<int>("kill");
    QTest::newRow("just after an entry step") << int(Kill::AfterEntry);
    QTest::newRow("during hand typing") << int(Kill::DuringTyping);
}

// The first program is killed with work in it, and the second is expected to offer it back,
// restore every field from the copy and write that copy as its own.
void KilledTest::killedThenOui()
{
    QFETCH(int, kill);
    QTemporaryDir state;
    QProcess first;
    start(first, state.path());
    QString window = waitForWindow(kMainTitle, first);
    QVERIFY(!window.isEmpty());

    // Three titles; the focus starts on the extension choice.
    key(QStringLiteral("Tab"));
    // With the focus on the title field after the first Tab, each enter() leaves one more line.
    for (const QString &title :
         {QStringLiteral("Ouverture"), QStringLiteral("Cafe"), QStringLiteral("Finale")})
        enter(title);
    QString expected = kEntered;
    QString handTyped;
    if (kill == int(Kill::DuringTyping)) {
        // Entering x adds no line here: expected stays kEntered, and the restored list is expected
        // unlocked, so this step opens the list to hand typing.
        enter(QStringLiteral("x"));
        // ctrl+End puts the cursor after the last CR LF, so Bonus lands at the very end, as
        // expected mirrors.
        key(QStringLiteral("ctrl+End"));
        type(QStringLiteral("Bonus"));
        expected += QStringLiteral("Bonus");
    }
    // Matching the list exactly proves a copy was written within waitForCopy's 10 s of the last
    // key.
    const auto copy =
        waitForCopy(state.path(), [&](const RecoveryState &s) { return s.listText == expected; });
    // On failure the newest copy, whatever it holds, is logged so the difference shows before
    // QVERIFY2 ends the test.
    if (!copy) {
        const auto last = waitForCopy(state.path(), [](const RecoveryState &) { return true; });
        qWarning() << "expected" << expected << "last copy" << (last ? last->listText : QString());
    }
    QVERIFY2(copy, "no copy of the work");
    if (kill == int(Kill::DuringTyping))
        type(QStringLiteral(" et la suite")); // the last second may be lost
    kill9(first);

    QProcess second;
    start(second, state.path());
    // A Confirmation box at this start is the offer of the killed program's work; Return takes its
    // default button.
    QVERIFY(!waitForWindow(QStringLiteral("Confirmation"), second).isEmpty());
    key(QStringLiteral("Return")); // Oui, the default
    // The restored window writes its own copy at once, read from its fields.
    const auto restored = waitForCopy(
        state.path(), [&](const RecoveryState &s) { return s.listText.startsWith(expected); });
    QVERIFY2(restored, "the restored program wrote no copy");
    // One copy only: the killed program's copy did not stay beside the new program's own.
    QCOMPARE(copies(state.path()).size(), 1);
    QCOMPARE(restored->listText.toUtf8(), copy->listText.toUtf8());
    QCOMPARE(restored->numberText, copy->numberText);
    // Three entry steps make the next number 04; the x step in the typing case does not advance
    // it.
    QCOMPARE(restored->numberText, QStringLiteral("04"));
    QCOMPARE(restored->titleText, copy->titleText);
    QCOMPARE(restored->extensionIndex, copy->extensionIndex);
    // Entry steps leave the list locked; the kill during hand typing must restore it unlocked.
    QCOMPARE(restored->listReadOnly, kill != int(Kill::DuringTyping));
    QCOMPARE(restored->verticalScrollBar, copy->verticalScrollBar);
    // Only entry steps set the status, so the Bonus typed by hand leaves it at three titles.
    QCOMPARE(restored->status, QStringLiteral("Playlist : 3 titres"));
    // The restored work counts as unsaved, which is why quit() below expects the save question.
    QVERIFY(restored->modified);

    window = waitForWindow(kMainTitle, second);
    QVERIFY(!window.isEmpty());
    quit(second, window, true);
    // Declining to save at a normal close removes the copy.
    QCOMPARE(copies(state.path()), QStringList());
}

// Answering no to the offer must remove the killed program's copy and open an empty window that
// asks nothing at close.
void KilledTest::killedThenNon()
{
    QTemporaryDir state;
    QProcess first;
    start(first, state.path());
    QVERIFY(!waitForWindow(kMainTitle, first).isEmpty());
    key(QStringLiteral("Tab"));
    enter(QStringLiteral("Ouverture"));
    QVERIFY(
        waitForCopy(state.path(), [](const RecoveryState &s) { return !s.listText.isEmpty(); }));
    kill9(first);

    QProcess second;
    start(second, state.path());
    QVERIFY(!waitForWindow(QStringLiteral("Confirmation"), second).isEmpty());
    key(QStringLiteral("alt+n"));
    const QString window = waitForWindow(kMainTitle, second);
    QVERIFY(!window.isEmpty());
    // QTRY_COMPARE gives the program time to delete the copy after the answer.
    QTRY_COMPARE(copies(state.path()), QStringList());
    // An empty, unmodified list: closing asks nothing.
    quit(second, window, false);
    // Not only no *.copy: no file of any kind is left in the folder.
    QCOMPARE(QDir(state.filePath(QStringLiteral("sillonet"))).entryList(QDir::Files),
             QStringList());
}

// A normal close answered no must leave no copy, so the next start opens straight to the main
// window with no question.
void KilledTest::cleanEndAsksNothing()
{
    QTemporaryDir state;
    QProcess first;
    start(first, state.path());
    QString window = waitForWindow(kMainTitle, first);
    QVERIFY(!window.isEmpty());
    key(QStringLiteral("Tab"));
    enter(QStringLiteral("Ouverture"));
    QVERIFY(
        waitForCopy(state.path(), [](const RecoveryState &s) { return !s.listText.isEmpty(); }));
    quit(first, window, true);
    QCOMPARE(QDir(state.filePath(QStringLiteral("sillonet"))).entryList(QDir::Files),
             QStringList());

    // The next start is the ordinary one: nothing to offer, the window alone.
    QProcess second;
    start(second, state.path());
    window = waitForWindow(kMainTitle, second);
    QVERIFY(!window.isEmpty());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // Half a second for a question that would come, so its absence below is not just too early a
    // look.
    QTest::qWait(500);
    QProcess search;
    search.setProcessEnvironment(env);
    // Without --onlyvisible, any window of that title, shown or not, fails the test.
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                             QStringLiteral("^Confirmation$")});
    search.waitForFinished(3000);
    QCOMPARE(search.readAllStandardOutput().trimmed(), QByteArray());
    quit(second, window, false);
}

// SIGTERM must make the program write its full state, including a title typed but not entered, and
// end with code 0 without asking anything.
void KilledTest::sigtermKeepsEverything()
{
    QTemporaryDir state;
    QProcess first;
    start(first, state.path());
    QVERIFY(!waitForWindow(kMainTitle, first).isEmpty());
    key(QStringLiteral("Tab"));
    enter(QStringLiteral("Ouverture"));
    type(QStringLiteral("En cours"));
    // No question, no wait: the program writes everything and ends.
    first.terminate();
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
    const auto copy = waitForCopy(state.path(), [](const RecoveryState &) { return true; });
    QVERIFY(copy);
    // One entry step gives one line and number 02, while En cours, typed after the Tab, stays in
    // the title field.
    QCOMPARE(copy->listText, QStringLiteral("01. Ouverture.mp3\r\n"));
    QCOMPARE(copy->titleText, QStringLiteral("En cours"));
    QCOMPARE(copy->numberText, QStringLiteral("02"));
    QVERIFY(copy->modified);
}

QTEST_GUILESS_MAIN(KilledTest)
#include "tst_killed.moc"
