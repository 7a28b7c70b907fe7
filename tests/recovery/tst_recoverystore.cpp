// The recovery copy without a window: its bytes, its folder and locks, when it
// is written, and the end signals.
#include "RecoveryFile.h"
#include "RecoveryKeeper.h"
#include "RecoveryStore.h"
#include "TerminationSignals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

// Lets RecoveryState be a QTest data column and be fetched and compared with QCOMPARE.
Q_DECLARE_METATYPE(RecoveryState)

namespace {

// The state three entry steps leave, used throughout as an ordinary copy worth offering; the é in
// Café puts a two-byte UTF-8 character into every copy.
RecoveryState entered()
{
    RecoveryState state;
    state.listText = QStringLiteral("01. Ouverture.mp3\r\n02. Café.mp3\r\n03. Finale.mp3\r\n");
    state.numberText = QStringLiteral("04");
    state.modified = true;
    state.status = QStringLiteral("Playlist : 3 titres");
    return state;
}

QStringList filesIn(const QString &folder)
{
    // Hidden is included so files with a leading dot also count when a test expects the folder
    // empty.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Standard error of this process, caught while it lives.
class CaughtStderr
{
public:
    // stderr is flushed first so nothing written earlier is caught; fd 2 is saved with dup and
    // then pointed at an anonymous temporary file.
    CaughtStderr()
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        m_file = std::tmpfile();
        ::dup2(::fileno(m_file), 2);
    }
    // Restores fd 2 even when text() was never called.
    ~CaughtStderr() { restore(); }
    // Reading ends the capture: fd 2 goes back first, then the temporary file is read from its
    // start.
    QString text()
    {
        restore();
        std::rewind(m_file);
        QByteArray bytes;
        char buffer[512];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            bytes.append(buffer, qsizetype(n));
        return QString::fromLocal8Bit(bytes);
    }

private:
    // m_saved below zero means fd 2 is already restored, so text() followed by the destructor
    // restores only once; the flush sends buffered output into the file before fd 2 switches back.
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    int m_saved = -1;
    std::FILE *m_file = nullptr;
};

} // namespace

class TestRecoveryStore : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void everyCutRefused();
    void loneSurrogateStillReadable();
    void foreignBytesRefused_data();
    void foreignBytesRefused();
    void copyIsPrivate();
    void runningProgramsKeepTheirCopies();
    void newestOfferedOthersKept();
    void unreadableCopySetAside();
    void emptyCopyRemovedSilently();
    void nowhereToWriteSaysSoOnce();
    void keeperWritesWhenIdle();
    void keeperWritesWithinASecondOfTyping();
    void keeperRemovesWhatIsSaved();
    void terminationSignalsReachTheLoop_data();
    void terminationSignalsReachTheLoop();
};

void TestRecoveryStore::roundTrip_data()
{
    // Each row goes through encode and decode and then through a store's folder.
    QTest::addColumn<RecoveryState>("state");
    // A default state, which is not worth offering.
    QTest::newRow("start") << RecoveryState();
    QTest::newRow("three entered lines") << entered();

    RecoveryState hand = entered();
    // Hand edits leave lone line ends, blank lines and no final line end.
    hand.listText = QStringLiteral("01. Un.mp3\r\n\r\nlibre\rtexte\nà\u00A0moi\r\n\r\nfin");
    hand.listReadOnly = false;
    hand.verticalScrollBar = true;
    QTest::newRow("unlocked list edited by hand") << hand;

    RecoveryState pending;
    pending.titleText = QStringLiteral("Titre en cours, pas encore entré");
    // A 21-digit number text, beyond any integer type, must come back as text.
    pending.numberText = QStringLiteral("123456789012345678901");
    QTest::newRow("title not yet entered") << pending;

    RecoveryState saved = entered();
    saved.extensionIndex = 2;
    // A newline inside the file name checks that fields are read by their length and not up to a
    // line end.
    saved.playlistFileName = QStringLiteral("/home/u/Musique/Été 2004\n(copie).txt");
    saved.saveFilterIndex = 3;
    saved.modified = false;
    saved.titleText = QStringLiteral("x");
    QTest::newRow("after a save, UTF-8 type") << saved;

    RecoveryState foreign = entered();
    // Greek, CJK and an emoji outside the BMP, held as a surrogate pair.
    foreign.listText = QStringLiteral("01. Ωμέγα 日本 😀.wma\r\n");
    foreign.extensionIndex = 1;
    QTest::newRow("characters beyond Windows-1252") << foreign;

    // A long text of two-byte characters with a pair in it.
    RecoveryState slices = entered();
    slices.listText =
        QString(65535, u'a') + QStringLiteral("\U0001F600") + QString(70000, u'\u00E9');
    QTest::newRow("pair across a slice") << slices;

    RecoveryState large = entered();
    large.listText.clear();
    for (int i = 1; i <= 10000; ++i)
        large.listText +=
            QStringLiteral("%1. Titre de la piste %1.mp3\r\n").arg(i, 2, 10, QChar(u'0'));
    large.verticalScrollBar = true;
    QTest::newRow("10,000 lines") << large;
}

void TestRecoveryStore::roundTrip()
{
    QFETCH(RecoveryState, state);
    // Decoding what was encoded must give back the same state field for field.
    QCOMPARE(RecoveryFile::decode(RecoveryFile::encode(state)), std::optional(state));

    // The same through the folder: a program writes and dies, the next takes it.
    QTemporaryDir folder;
    // Held in a unique_ptr so the store can end mid-test, as a program would, while the folder
    // stays.
    auto killed = std::make_unique<RecoveryStore>(folder.path());
    QVERIFY(killed->write(state));
    killed.reset();
    RecoveryStore next(folder.path());
    auto leftover = next.takeNewestLeftover();
    // A state not worth offering, such as the start row, must not be handed to the next store.
    if (!state.worthOffering()) {
        QVERIFY(!leftover);
        return;
    }
    QVERIFY(leftover);
    QCOMPARE(leftover->state, state);
}

// Every prefix of a good copy, from 0 up to one byte short, must be refused.
void TestRecoveryStore::everyCutRefused()
{
    // A copy cut short anywhere (a full disk, a power cut) is never half read.
    RecoveryState state = entered();
    state.playlistFileName = QStringLiteral("/tmp/a.m3u");
    const QByteArray bytes = RecoveryFile::encode(state);
    for (qsizetype size = 0; size < bytes.size(); ++size)
        QVERIFY2(!RecoveryFile::decode(bytes.first(size)), qPrintable(QString::number(size)));
}

void TestRecoveryStore::loneSurrogateStillReadable()
{
    // UTF-8 has no lone surrogate; the copy stays readable with a stand-in.
    RecoveryState state = entered();
    state.listText = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00);
    const auto read = RecoveryFile::decode(RecoveryFile::encode(state));
    QVERIFY(read);
    // Each lone surrogate reads back as a question mark, and the a and b around them are kept.
    QCOMPARE(read->listText, QStringLiteral("a?b?"));
}

void TestRecoveryStore::foreignBytesRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = RecoveryFile::encode(entered());
    // Returns the good copy with one piece of it replaced.
    auto with = [&good](const QByteArray &from, const QByteArray &to) {
        QByteArray changed = good;
        changed.replace(from, to);
        // A row that changes nothing would pass for the wrong reason.
        if (changed == good)
            qFatal("%s is not in the copy", from.constData());
        return changed;
    };
    // The list's length in UTF-8 bytes, as written in its field header; the length rows below
    // rewrite that header.
    const qsizetype listBytes = entered().listText.toUtf8().size();
    const QByteArray listField = "list " + QByteArray::number(listBytes) + '\n';
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a playlist") << QByteArray("01. Ouverture.mp3\r\n02. Caf\xE9.mp3\r\n");
    // The length is given because the literal holds NUL bytes, which would otherwise end it at the
    // first one.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // Any copy version other than the one written is refused.
    QTest::newRow("a later version") << with("copy 1\n", "copy 2\n");
    QTest::newRow("bytes after the end") << good + "more";
    QTest::newRow("length beyond the file") << with(listField, "list 99999999\n");
    QTest::newRow("length not a number") << with(listField, "list 5x\n");
    QTest::newRow("length overflowing") << with(listField, "list 99999999999999999999999\n");
    // The same value with a leading zero is refused: a length has one spelling only.
    QTest::newRow("length with a leading zero")
        << with(listField, "list 0" + QByteArray::number(listBytes) + '\n');
    QTest::newRow("length too short")
        << with(listField, "list " + QByteArray::number(listBytes - 1) + '\n');
    // The two bytes of é become two single bytes that are not valid UTF-8.
    QTest::newRow("invalid UTF-8") << with("Caf\xC3\xA9", "Caf\xE9\xE9");
    QTest::newRow("UTF-8 cut short at a field's end")
        << with("Playlist : 3 titres\n", "Playlist : 3 titre\xC3\n");
    QTest::newRow("no such extension") << with("extension 1\n0", "extension 1\n3");
    QTest::newRow("mark neither set nor clear") << with("modified 1\n1", "modified 1\n7");
    QTest::newRow("no such file type") << with("filetype 1\n1", "filetype 1\n0");
    // Fields must come in their fixed order, even with each one intact.
    QTest::newRow("fields swapped")
        << with("number 2\n04\ntitle 0\n\n", "title 0\n\nnumber 2\n04\n");
}

void TestRecoveryStore::foreignBytesRefused()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(!RecoveryFile::decode(bytes));
}

// The folder two levels down does not exist yet, so the store creates it; the copy is written
// twice so its mode is checked after a rewrite too.
void TestRecoveryStore::copyIsPrivate()
{
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("state/sillonet"));
    RecoveryStore store(folder);
    QVERIFY(store.write(entered()));
    QVERIFY(store.write(entered()));
    // The owner's bits and nobody else's (the user's bits mirror the owner's).
    const auto others = [](QFileDevice::Permissions p) {
        return p & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    QCOMPARE(others(QFile::permissions(folder)),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(others(QFile::permissions(store.copyPath())),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // remove() leaves the folder empty.
    store.remove();
    QCOMPARE(filesIn(folder), QStringList());
}

// A copy whose program still runs is never offered, and a dead program's copy goes to one taker at
// a time.
void TestRecoveryStore::runningProgramsKeepTheirCopies()
{
    QTemporaryDir folder;
    RecoveryStore first(folder.path());
    QVERIFY(first.write(entered()));
    {
        RecoveryStore second(folder.path());
        QVERIFY(!second.takeNewestLeftover());
    }
    QVERIFY(QFile::exists(first.copyPath()));

    // Once the first has died, its copy is there for the taking, by one only.
    auto dead = std::make_unique<RecoveryStore>(folder.path());
    QVERIFY(dead->write(entered()));
    const QString deadCopy = dead->copyPath();
    dead.reset();
    RecoveryStore second(folder.path());
    RecoveryStore third(folder.path());
    auto taken = second.takeNewestLeftover();
    QVERIFY(taken);
    QCOMPARE(taken->path, QFileInfo(deadCopy).absoluteFilePath());
    // The copy is held by the second store, so the third finds nothing.
    QVERIFY(!third.takeNewestLeftover());
    // release() hands the copy back without deleting it, so the third can now take it.
    RecoveryStore::release(*taken);
    QVERIFY(third.takeNewestLeftover());
}

// Leftovers come newest first, one per take, and discarding one leaves the others for the next
// take.
void TestRecoveryStore::newestOfferedOthersKept()
{
    QTemporaryDir folder;
    const QDateTime now = QDateTime::currentDateTime();
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        RecoveryStore killed(folder.path());
        RecoveryState state = entered();
        state.titleText = QString::number(i);
        QVERIFY(killed.write(state));
        paths << killed.copyPath();
    }
    // Written out of order: the second is the newest, then the first.
    const int ages[] = {-60, -10, -120};
    for (int i = 0; i < 3; ++i) {
        QFile file(paths[i]);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(now.addSecs(ages[i]), QFileDevice::FileModificationTime));
    }
    RecoveryStore next(folder.path());
    for (const char *title : {"1", "0", "2"}) {
        auto leftover = next.takeNewestLeftover();
        QVERIFY(leftover);
        QCOMPARE(leftover->state.titleText, QLatin1String(title));
        // discard() deletes the copy, so the next take moves on to the next newest.
        RecoveryStore::discard(*leftover);
    }
    QVERIFY(!next.takeNewestLeftover());
    QCOMPARE(filesIn(folder.path()), QStringList());
}

void TestRecoveryStore::unreadableCopySetAside()
{
    QTemporaryDir folder;
    // A good copy short of its last 7 bytes, which decode refuses as every cut is.
    const QByteArray damaged = RecoveryFile::encode(entered()).chopped(7);
    for (int i = 0; i < 2; ++i) {
        QFile file(folder.filePath(QStringLiteral("abimee.copy")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    // A good one older than the damaged one is still offered.
    {
        RecoveryStore killed(folder.path());
        QVERIFY(killed.write(entered()));
        QFile file(killed.copyPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Backdated 60 s, so the damaged file is the newest and must be passed over to reach this
        // one.
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                         QFileDevice::FileModificationTime);
    }
    RecoveryStore next(folder.path());
    CaughtStderr err;
    auto leftover = next.takeNewestLeftover();
    const QString said = err.text();
    QVERIFY(leftover);
    QCOMPARE(leftover->state, entered());
    // Exactly one line on stderr, naming the file under its new name.
    QCOMPARE(said.count(u'\n'), 1);
    QVERIFY2(said.contains(QStringLiteral("abimee.copy.illisible")), qPrintable(said));

    // Another damaged copy of that name later is set aside beside the first.
    QFile again(folder.filePath(QStringLiteral("abimee.copy")));
    QVERIFY(again.open(QIODevice::WriteOnly));
    again.write("nothing of ours");
    again.close();
    RecoveryStore::discard(*leftover);
    // The newly damaged file is renamed with a 2 after the suffix, since the first name is taken,
    // and nothing is offered.
    QVERIFY(!next.takeNewestLeftover());
    QCOMPARE(filesIn(folder.path()), QStringList({QStringLiteral("abimee.copy.illisible"),
                                                  QStringLiteral("abimee.copy.illisible2")}));
    QFile first(folder.filePath(QStringLiteral("abimee.copy.illisible")));
    QVERIFY(first.open(QIODevice::ReadOnly));
    // The file set aside keeps the damaged bytes as they were.
    QCOMPARE(first.readAll(), damaged);
}

// A modified state with an empty list and no title is not worth offering, so the next store
// deletes it without renaming it or saying anything.
void TestRecoveryStore::emptyCopyRemovedSilently()
{
    QTemporaryDir folder;
    {
        RecoveryStore killed(folder.path());
        RecoveryState emptied; // a list emptied by hand: modified, nothing in it
        emptied.modified = true;
        QVERIFY(killed.write(emptied));
    }
    RecoveryStore next(folder.path());
    QVERIFY(!next.takeNewestLeftover());
    QCOMPARE(filesIn(folder.path()), QStringList());
}

void TestRecoveryStore::nowhereToWriteSaysSoOnce()
{
    // A file where the state folder should be: no rights let a folder in.
    QTemporaryDir base;
    const QString blocker = base.filePath(QStringLiteral("state"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // The folder would have to be created under a plain file, which fails.
    RecoveryStore store(blocker + QStringLiteral("/sillonet"));
    CaughtStderr err;
    QVERIFY(!store.write(entered()));
    QVERIFY(!store.write(entered()));
    store.remove();
    const QString said = err.text();
    // Two failed writes and a remove say one line in all.
    QCOMPARE(said.count(u'\n'), 1);
    QVERIFY2(said.startsWith(QStringLiteral("Sillonet : pas de copie de récupération")),
             qPrintable(said));
}

// The keeper takes no snapshot when told of a change; it waits for the event loop, and several
// changes before that make a single write.
void TestRecoveryStore::keeperWritesWhenIdle()
{
    QTemporaryDir folder;
    RecoveryStore store(folder.path());
    RecoveryState state = entered();
    int snapshots = 0;
    RecoveryKeeper keeper(store, [&] {
        ++snapshots;
        return state;
    });
    // Several steps before the loop is idle make one write, after them.
    keeper.stateChanged();
    keeper.stateChanged();
    QCOMPARE(snapshots, 0);
    QVERIFY(!QFile::exists(store.copyPath()));
    // QTRY_VERIFY runs the event loop, which lets the waiting write happen.
    QTRY_VERIFY(QFile::exists(store.copyPath()));
    QCOMPARE(snapshots, 1);
    QFile file(store.copyPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(RecoveryFile::decode(file.readAll()), std::optional(state));
}

// Steady hand edits must not keep putting off the copy.
void TestRecoveryStore::keeperWritesWithinASecondOfTyping()
{
    QTemporaryDir folder;
    RecoveryStore store(folder.path());
    RecoveryKeeper keeper(store, [] { return entered(); });
    QElapsedTimer typing;
    typing.start();
    keeper.editedByHand();
    QVERIFY(!QFile::exists(store.copyPath()));
    // A key every 50 ms never puts the copy off past its second.
    while (!QFile::exists(store.copyPath()) && typing.elapsed() < 5000) {
        QTest::qWait(50);
        keeper.editedByHand();
    }
    QVERIFY(QFile::exists(store.copyPath()));
    // The loop gives up at 5 s; the copy must have come within 4.
    QVERIFY2(typing.elapsed() < 4000, qPrintable(QString::number(typing.elapsed())));
}

// syncNow() writes at once, and once the state is no longer modified it removes the copy instead.
void TestRecoveryStore::keeperRemovesWhatIsSaved()
{
    QTemporaryDir folder;
    RecoveryStore store(folder.path());
    RecoveryState state = entered();
    RecoveryKeeper keeper(store, [&] { return state; });
    keeper.syncNow();
    QVERIFY(QFile::exists(store.copyPath()));
    state.modified = false; // saved
    keeper.syncNow();
    QCOMPARE(filesIn(folder.path()), QStringList());

    // Discarding cancels what was waiting.
    state.modified = true;
    keeper.stateChanged();
    keeper.editedByHand();
    // Both waiting writes are cancelled, so running the event loop afterwards must still leave the
    // folder empty.
    keeper.discard();
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(filesIn(folder.path()), QStringList());
}

void TestRecoveryStore::terminationSignalsReachTheLoop_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestRecoveryStore::terminationSignalsReachTheLoop()
{
    QFETCH(int, number);
    // Named with an underscore because signals is a Qt keyword macro.
    TerminationSignals signals_;
    QSignalSpy spy(&signals_, &TerminationSignals::received);
    ::raise(number);
    // raise() delivers the signal to this process; the spy sees it only once TerminationSignals
    // has passed it to the event loop that wait() runs.
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.size(), 1);
    // One emission, carrying the signal's number.
    QCOMPARE(spy.at(0).at(0).toInt(), number);
}

QTEST_GUILESS_MAIN(TestRecoveryStore)
#include "tst_recoverystore.moc"
