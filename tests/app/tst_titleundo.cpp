/*
 * Drives a shown TTitleEdit with real key events: typing, an optional earlier paste, an optional
 * selection, then the Ctrl+V under test through the system clipboard. It checks the text kept and
 * how far Beep::count rose, then one Ctrl+Z and one Ctrl+Shift+Z. Beeps are silenced once in
 * initTestCase, yet the count still rises, as the code-page row shows.
 */
#include "Beep.h"
#include "TitleEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

// A paste that the title field rewrites (a line break, a character the saved
// playlist cannot hold) is one undo step, as kept: Ctrl+Z gives back the
// title as it stood before, and redo the title as kept.
class TestTitleUndo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Beep::setSilent(true); }
    void undoGuardedPaste_data();
    void undoGuardedPaste();
};

void TestTitleUndo::undoGuardedPaste_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectLength");
    QTest::addColumn<QString>("earlierPaste");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("undone");
    QTest::addColumn<int>("beeps");

    QTest::newRow("line break after typed text")
        << QStringLiteral("abc") << -1 << 0 << QString() << QStringLiteral("d\ne")
        << QStringLiteral("abcd") << QStringLiteral("abc") << 0;
    // Selection 1,1 covers "b"; the paste is cut at its line break and "x" takes the place of "b",
    // giving "axc", while undo brings back "abc".
    QTest::newRow("CR LF in place of a selection")
        << QStringLiteral("abc") << 1 << 1 << QString() << QStringLiteral("x\r\ny")
        << QStringLiteral("axc") << QStringLiteral("abc") << 0;
    QTest::newRow("a character the code page lacks")
        << QStringLiteral("Caf") << -1 << 0 << QString() << QString::fromUtf8("\xc3\xa9 \xd0\x96")
        << QString::fromUtf8("Caf\xc3\xa9 ") << QStringLiteral("Caf") << 1;
    // The earlier paste "c" is kept unchanged and stays a step of its own, so undo stops at "abc"
    // rather than "ab".
    QTest::newRow("after a paste kept as it was")
        << QStringLiteral("ab") << -1 << 0 << QStringLiteral("c") << QStringLiteral("d\ne")
        << QStringLiteral("abcd") << QStringLiteral("abc") << 0;
    // The paste leaves nothing to undo: Ctrl+Z takes back the typing before it.
    QTest::newRow("nothing of the paste kept")
        << QStringLiteral("abc") << -1 << 0 << QString() << QStringLiteral("\nsuite")
        << QStringLiteral("abc") << QString() << 0;
}

void TestTitleUndo::undoGuardedPaste()
{
    QFETCH(QString, typed);
    QFETCH(int, selectFrom);
    QFETCH(int, selectLength);
    QFETCH(QString, earlierPaste);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QFETCH(QString, undone);
    QFETCH(int, beeps);

    TTitleEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTest::keyClicks(&edit, typed);
    if (!earlierPaste.isEmpty()) {
        QGuiApplication::clipboard()->setText(earlierPaste);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    }
    // Without a selection the caret stays at the end of what was typed.
    if (selectFrom >= 0)
        edit.setSelection(selectFrom, selectLength);
    QGuiApplication::clipboard()->setText(pasted);
    // Counting from here leaves out any beep from the typing or the earlier paste.
    const int beepsBefore = Beep::count();
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), kept);
    QCOMPARE(Beep::count(), beepsBefore + beeps);

    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit.text(), undone);
    // Redo must restore the kept text, not the pasted text with its line break.
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(edit.text(), kept);
}

QTEST_MAIN(TestTitleUndo)
#include "tst_titleundo.moc"
