/*
 * Tests NextModal against real QDialog and QMenu event loops: each test sets up its answer first
 * and only then calls exec(), so the answer has to run from inside that loop. Stubborn is a dialog
 * that ignores its first tries, and the data-driven test uses it to count how many attempts
 * answerEach makes on each dialog before it accepts.
 */
#include "NextModal.h"

#include <QDialog>
#include <QMenu>
#include <QTest>

namespace {

// A dialog that takes its user's word only from the given try on.
class Stubborn : public QDialog
{
public:
    explicit Stubborn(int acceptsFrom) : m_acceptsFrom(acceptsFrom) {}
    void tryClose(int attempt)
    {
        // Attempts below acceptsFrom leave the dialog open, which makes answerEach try again.
        if (attempt >= m_acceptsFrom)
            accept();
    }

private:
    int m_acceptsFrom;
};

} // namespace

class TestNextModal : public QObject
{
    Q_OBJECT

private slots:
    void answerThatLeavesTheDialogOpenStillEndsIt();
    void waitForADialogThatNeverComesEnds();
    void popupMenuIsAnswered();
    void eachDialogIsTriedUntilItCloses_data();
    void eachDialogIsTriedUntilItCloses();
};

void TestNextModal::answerThatLeavesTheDialogOpenStillEndsIt()
{
    // A check that fails inside the answer returns before the closing key:
    // the dialog must end all the same, or exec() would never return.
    QDialog dialog;
    // The empty answer leaves the dialog open, and closeLater rejects it after kGraceMs, which is
    // the only way exec() returns here.
    const auto answer = NextModal::answer<QDialog>([](QDialog *) {});
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(answer.answered());
    QVERIFY(answer.leftOpen());
}

void TestNextModal::waitForADialogThatNeverComesEnds()
{
    bool acted = false;
    const auto answer =
        NextModal::answer([&](QWidget *) { acted = true; }, NextModal::Wait::Shown, 50);
    QTest::ignoreMessage(QtWarningMsg, "NextModal: no modal widget came before the deadline");
    // QTRY_VERIFY spins the event loop, which is what lets the queued polls run at all.
    QTRY_VERIFY(answer.timedOut());
    QVERIFY(!acted);
    QVERIFY(!answer.answered());
}

void TestNextModal::popupMenuIsAnswered()
{
    // However late the menu comes up, exec() returns once it is answered.
    QMenu menu;
    menu.addAction(QStringLiteral("Nouvelle playlist"));
    QWidget *seen = nullptr;
    const auto answer = NextModal::answerPopup([&](QWidget *popup) {
        seen = popup;
        popup->close();
    });
    // The answer closes the menu without choosing an action, so exec() returns null.
    QCOMPARE(menu.exec(QPoint(0, 0)), nullptr);
    QVERIFY(answer.answered());
    QCOMPARE(seen, &menu);
    QVERIFY(!answer.leftOpen());
}

void TestNextModal::eachDialogIsTriedUntilItCloses_data()
{
    QTest::addColumn<QList<int>>("acceptsFrom"); // one dialog after the other
    QTest::addColumn<int>("persistMs");
    QTest::addColumn<QList<int>>("tries");
    QTest::addColumn<bool>("leftOpen");
    QTest::newRow("first try") << QList<int>{0} << 5000 << QList<int>{1} << false;
    // Accepting from attempt 2 means attempts 0, 1 and 2 run, so three tries are counted.
    QTest::newRow("third try") << QList<int>{2} << 5000 << QList<int>{3} << false;
    // The first dialog takes two tries and the second only one, which shows that attempt restarts
    // at 0 for a new widget.
    QTest::newRow("two dialogs, each counted afresh")
        << QList<int>{1, 0} << 5000 << QList<int>{2, 1} << false;
    // The dialog never accepts, so it is closed after the 200 ms persist time and leftOpen is set;
    // -1 only requires more than one try.
    QTest::newRow("never listens") << QList<int>{1000000} << 200 << QList<int>{-1} << true;
}

void TestNextModal::eachDialogIsTriedUntilItCloses()
{
    QFETCH(QList<int>, acceptsFrom);
    QFETCH(int, persistMs);
    QFETCH(QList<int>, tries);
    QFETCH(bool, leftOpen);
    QList<int> counted(acceptsFrom.size(), 0);
    int current = 0;
    const auto answer = NextModal::answerEach(
        [&](QWidget *modal, int attempt) {
            // Attempt must equal the tries already counted for this dialog.
            QCOMPARE(attempt, counted[current]);
            ++counted[current];
            static_cast<Stubborn *>(modal)->tryClose(attempt);
        },
        persistMs);
    for (; current < acceptsFrom.size(); ++current) {
        Stubborn dialog(acceptsFrom[current]);
        dialog.exec();
    }
    QCOMPARE(answer.leftOpen(), leftOpen);
    for (qsizetype i = 0; i < tries.size(); ++i) {
        if (tries[i] >= 0)
            QCOMPARE(counted[i], tries[i]);
        else
            QVERIFY(counted[i] > 1);
    }
}

QTEST_MAIN(TestNextModal)
#include "tst_nextmodal.moc"
