/*
 * Checks how AlignModes reacts to each write of its three flags, which depend on one another, so a
 * single write can change the others. Each row makes some earlier writes, then one step, and
 * compares that step's Effect (the re-creation count and whether lines are joined) and the three
 * flags afterwards.
 */
#include "AlignModes.h"

#include <QTest>

namespace {
// One write, as "exit+", "multi-" or "wrap+".
AlignModes::Effect write(AlignModes &modes, const QString &step)
{
    // A trailing + turns the flag on, anything else turns it off; a step starting with neither
    // exit nor multi goes to setWordWrap.
    const bool on = step.endsWith(u'+');
    if (step.startsWith(u"exit"))
        return modes.setExitOnReturn(on);
    if (step.startsWith(u"multi"))
        return modes.setMultiLine(on);
    return modes.setWordWrap(on);
}
} // namespace

class TestAlignModes : public QObject
{
    Q_OBJECT

private slots:
    void writes_data();
    void writes();
};

void TestAlignModes::writes_data()
{
    QTest::addColumn<QString>("before"); // writes made first, space-separated
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("recreations");
    QTest::addColumn<bool>("joinLines");
    QTest::addColumn<bool>("exitOnReturn");
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<bool>("wordWrap");
    // Off while single-line re-creates, as on while multi-line does.
    QTest::newRow("exit off, single-line") << "exit+"
                                           << "exit-" << 1 << false << false << false << false;
    // Turning MultiLine on also clears ExitOnReturn, and this step counts two re-creations.
    QTest::newRow("exit off, then multi on") << "exit+"
                                             << "multi+" << 2 << false << false << true << false;
    // Off keeps MultiLine on: WordWrap switches it on either way.
    QTest::newRow("wrap off") << "wrap+"
                              << "wrap-" << 1 << false << false << true << false;
    // WordWrap on clears ExitOnReturn and turns MultiLine on, three re-creations in all.
    QTest::newRow("wrap on over exit") << "exit+"
                                       << "wrap+" << 3 << false << false << true << true;
    // Leaving multi-line asks for the lines to be joined and also clears WordWrap.
    QTest::newRow("multi off joins, clears wrap")
        << "wrap+"
        << "multi-" << 1 << true << false << false << false;
    // ExitOnReturn on turns MultiLine off but leaves WordWrap set.
    QTest::newRow("exit on keeps wrap") << "wrap+"
                                        << "exit+" << 1 << false << true << false << true;
    // Writing a value already held re-creates nothing.
    QTest::newRow("same value") << "wrap+ exit+"
                                << "exit+" << 0 << false << true << false << true;
}

void TestAlignModes::writes()
{
    QFETCH(QString, before);
    QFETCH(QString, step);
    QFETCH(int, recreations);
    QFETCH(bool, joinLines);
    QFETCH(bool, exitOnReturn);
    QFETCH(bool, multiLine);
    QFETCH(bool, wordWrap);
    AlignModes modes;
    for (const QString &earlier : before.split(u' ', Qt::SkipEmptyParts))
        write(modes, earlier);
    QCOMPARE(write(modes, step), (AlignModes::Effect{recreations, joinLines}));
    QCOMPARE(modes.exitOnReturn(), exitOnReturn);
    QCOMPARE(modes.multiLine(), multiLine);
    QCOMPARE(modes.wordWrap(), wordWrap);
}

QTEST_APPLESS_MAIN(TestAlignModes)
#include "tst_alignmodes.moc"
