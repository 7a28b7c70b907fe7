/*
 * Checks DisplayLineCount, which keeps a running count of display lines over a QTextDocument and
 * maps a display-line index back to a block and a line within that block. linesOf sets ten
 * characters to a display line, so no widget is shown. Counted connects the document's
 * contentsChange signal to changedAt, so that the kept count follows each edit. freshCount builds
 * a new counter over the same document for comparison. The kept count must match a fresh one after
 * every edit, measure few blocks when text is appended, and measure every block again after
 * invalidate.
 */
#include "DisplayLineCount.h"

#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

// The kept count against a count made afresh, around every kind of edit,
// with a stand-in layout (ten characters a line) so that no window is needed.
class TestDisplayLineCount : public QObject
{
    Q_OBJECT

private slots:
    void followsEdits_data();
    void followsEdits();
    void appendCostsItsOwnLines();
    void locateFindsEveryLine();
};

namespace {

int linesOf(const QTextBlock &block)
{
    // block.length() includes the paragraph separator: 10 characters give (11 - 2) / 10 + 1 = 1
    // line, 11 give 2, and an empty block gives qMax(0, -1) = 0, so 1 line.
    return 1 + qMax(0, block.length() - 2) / 10;
}

// A document whose kept count follows its changes, as the list's does.
struct Counted
{
    QTextDocument document;
    // Counts how often the counter asks for a block's lines, so the tests can check how much it
    // measures again.
    int calls = 0;
    // count is declared after document, so it is built after the document it watches.
    DisplayLineCount count{&document, [this](const QTextBlock &block) {
                               ++calls;
                               return linesOf(block);
                           }};

    explicit Counted(const QString &text)
    {
        // Qt reports changes only to a document with a layout.
        document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
        QTextCursor(&document).insertText(text);
        // Only the position of each change is passed on; the removed and added counts are dropped.
        QObject::connect(&document, &QTextDocument::contentsChange, &document,
                         [this](int position, int, int) { count.changedAt(position); });
    }
};

int freshCount(const QTextDocument &document)
{
    // A new counter measures the document from scratch, which gives the reference count.
    DisplayLineCount fresh(&document, linesOf);
    return fresh.count();
}

QString lines(int count, int length)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString(length, QChar(u'a' + i % 26)) + u'\n';
    return text;
}

} // namespace

void TestDisplayLineCount::followsEdits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("expected");

    // Five lines of 8 letters plus their breaks take 45 characters, so position 45 is the end.
    const QString five = lines(5, 8); // five lines of one display line each
    // 25 letters give (26 - 2) / 10 + 1 = 3 lines, and 5 + 3 = 8.
    QTest::newRow("a line appended") << five << 45 << 0 << lines(1, 25) << 8;
    QTest::newRow("the last line continued")
        << QStringLiteral("aaaa\nbbbb") << 9 << 0 << QString(20, u'c') + u'\n' << 4;
    QTest::newRow("a kept line made longer") << five << 0 << 0 << QString(25, u'z') << 8;
    // Three 30-letter lines count 3 each, 9 in all; splitting one at 15 gives two blocks of 15
    // with 2 lines each, so 10.
    QTest::newRow("a kept line split") << lines(3, 30) << 15 << 0 << QStringLiteral("\n") << 10;
    QTest::newRow("two kept lines joined") << five << 8 << 1 << QString() << 5;
    QTest::newRow("a middle line removed") << five << 18 << 9 << QString() << 4;
    // The single empty block left counts 0, so an empty last block is not counted.
    QTest::newRow("everything removed") << five << 0 << 45 << QString() << 0;
    QTest::newRow("the final line break removed") << five << 44 << 1 << QString() << 5;
    // Three empty blocks count one line each; the fourth block, empty and last, does not count.
    QTest::newRow("empty lines") << QString() << 0 << 0 << QStringLiteral("\n\n\n") << 3;
}

void TestDisplayLineCount::followsEdits()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(int, expected);

    Counted counted(text);
    // The count is also checked before the edit, so any mismatch after it comes from the edit.
    QCOMPARE(counted.count.count(), freshCount(counted.document));
    QTextCursor cursor(&counted.document);
    cursor.setPosition(position);
    // Selecting from position to position plus removed and then inserting replaces that range in a
    // single change.
    cursor.setPosition(position + removed, QTextCursor::KeepAnchor);
    cursor.insertText(inserted);
    QCOMPARE(counted.count.count(), expected);
    QCOMPARE(counted.count.count(), freshCount(counted.document));
}

void TestDisplayLineCount::appendCostsItsOwnLines()
{
    // Each 15-letter line counts (16 - 2) / 10 + 1 = 2, so 2000 in all.
    Counted counted(lines(1000, 15));
    QCOMPARE(counted.count.count(), 2000);
    counted.calls = 0;
    QTextCursor cursor(&counted.document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(lines(2, 15));
    QCOMPARE(counted.count.count(), 2004);
    // Appending two lines may measure only a few blocks, not all thousand again.
    QVERIFY2(counted.calls <= 4, qPrintable(QString::number(counted.calls)));

    // A change of layout drops what was kept.
    counted.count.invalidate();
    counted.calls = 0;
    QCOMPARE(counted.count.count(), 2004);
    // After invalidate, each of the 1002 text blocks is measured once; the empty last block is
    // not.
    QCOMPARE(counted.calls, 1002);
}

void TestDisplayLineCount::locateFindsEveryLine()
{
    // Lines of 1, 2, 3 and 1 display lines, and an empty last block.
    Counted counted(QStringLiteral("a\n") + QString(15, u'b') + u'\n' + QString(25, u'c') +
                    QStringLiteral("\nd\n"));
    const int total = counted.count.count();
    QCOMPARE(total, 7);
    // Pairs of block number and line within the block, one for each display-line index from 0 to
    // 6.
    const QList<QPair<int, int>> places = {{0, 0}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}, {3, 0}};
    // In order, then backwards, then after an edit before every line.
    for (int round = 0; round < 3; ++round) {
        if (round == 2)
            QTextCursor(&counted.document).insertText(QStringLiteral("z"));
        for (int k = 0; k < total; ++k) {
            const int index = round == 1 ? total - 1 - k : k;
            const DisplayLineCount::Place place = counted.count.locate(index);
            QCOMPARE(place.block.blockNumber(), places[index].first);
            QCOMPARE(place.line, places[index].second);
        }
    }
    // An index past the total gives an invalid block.
    QVERIFY(!counted.count.locate(total + 1).block.isValid());
}

QTEST_MAIN(TestDisplayLineCount)
#include "tst_displaylinecount.moc"
