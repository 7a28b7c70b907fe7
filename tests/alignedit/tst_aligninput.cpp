/*
 * Drives AlignInput's two static helpers through data rows: roomLeft works out how many more
 * characters a length limit admits, and pasted turns clipboard text into the text shown plus a
 * dropped flag. Each test slot fetches one row and compares the helper's result with it.
 */
#include "AlignInput.h"

#include <QTest>

#include <limits>

class TestAlignInput : public QObject
{
    Q_OBJECT

private slots:
    void roomLeft_data();
    void roomLeft();
    void pasted_data();
    void pasted();
};

void TestAlignInput::roomLeft_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("textLength");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<int>("room");
    // twoLines holds a, a paragraph separator and b; as a selection it counts 1 + 2 + 1 = 4, which
    // frees the whole limit of 4.
    const QString twoLines = QStringLiteral("a") + QChar::ParagraphSeparator + u'b';
    // A limit of 0 means no limit, so the room is the largest int rather than 0.
    QTest::newRow("no limit") << 0 << 10 << QString() << std::numeric_limits<int>::max();
    QTest::newRow("full") << 3 << 3 << QString() << 0;
    // Text written by the program may be longer than the limit.
    QTest::newRow("over the limit") << 3 << 5 << QString() << 0;
    // Selected text is replaced on input, so its two characters count as free even when the field
    // is full.
    QTest::newRow("selection gives way") << 3 << 3 << "ab" << 2;
    // A selected line break gives back the two characters of its CR LF.
    QTest::newRow("selected line break") << 4 << 4 << twoLines << 4;
}

void TestAlignInput::roomLeft()
{
    QFETCH(int, maxLength);
    QFETCH(int, textLength);
    QFETCH(QString, selection);
    QFETCH(int, room);
    QCOMPARE(AlignInput::roomLeft(maxLength, textLength, selection), room);
}

void TestAlignInput::pasted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<int>("room");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("dropped");
    const int any = std::numeric_limits<int>::max();
    QTest::newRow("each kind of break is one LF")
        << "a\r\nb\rc\nd" << true << any << "a\nb\nc\nd" << false;
    QTest::newRow("one line ends at a lone CR") << "ab\rc" << false << any << "ab" << false;
    // Single-line mode cuts the text at the LF, so nothing on the second line can set dropped.
    QTest::newRow("dropped on a later line only")
        << QString::fromUtf8("a\n\xd0\x96") << false << any << "a" << false;
    // ab uses 2 of the 3, and the break would need 2 more, so the break and c are left out;
    // running short of room does not set dropped.
    QTest::newRow("a break needs two") << "ab\nc" << true << 3 << "ab" << false;
    QTest::newRow("no room") << "abc" << false << 0 << "" << false;
}

void TestAlignInput::pasted()
{
    QFETCH(QString, text);
    QFETCH(bool, multiLine);
    QFETCH(int, room);
    QFETCH(QString, shown);
    QFETCH(bool, dropped);
    const AlignInput::Paste paste = AlignInput::pasted(text, multiLine, room);
    QCOMPARE(paste.shown, shown);
    QCOMPARE(paste.dropped, dropped);
}

QTEST_GUILESS_MAIN(TestAlignInput)
#include "tst_aligninput.moc"
