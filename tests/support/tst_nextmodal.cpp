#include "NextModal.h"

#include <QDialog>
#include <QTest>

class TestNextModal : public QObject
{
    Q_OBJECT

private slots:
    void answerThatLeavesTheDialogOpenStillEndsIt();
    void waitForADialogThatNeverComesEnds();
};

void TestNextModal::answerThatLeavesTheDialogOpenStillEndsIt()
{
    // A check that fails inside the answer returns before the closing key:
    // the dialog must end all the same, or exec() would never return.
    QDialog dialog;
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
    QTRY_VERIFY(answer.timedOut());
    QVERIFY(!acted);
    QVERIFY(!answer.answered());
}

QTEST_MAIN(TestNextModal)
#include "tst_nextmodal.moc"
