#include "LongRuns.h"

#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

// Runs without a break opportunity, found by Qt's line-breaking rules, and the
// count of the blocks holding one as a document is edited.
class TestLongRuns : public QObject
{
    Q_OBJECT

private slots:
    void holdsLongRun_data();
    void holdsLongRun();
    void marksFollowEdits();
};

namespace {

QString repeated(const QString &piece, qsizetype size)
{
    QString text;
    while (text.size() < size)
        text += piece;
    return text.left(size);
}

} // namespace

void TestLongRuns::holdsLongRun_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("holds");
    const qsizetype limit = LongRuns::kLongestRun;
    QTest::newRow("words") << repeated(QStringLiteral("Ouverture de l'été "), 20000) << false;
    QTest::newRow("a run as long as allowed") << QString(limit, u'a') << false;
    QTest::newRow("one character more") << QString(limit + 1, u'a') << true;
    QTest::newRow("behind ordinary words")
        << QStringLiteral("Face A : ") + QString(3 * limit, u'b') << true;
    // Qt does not break at a no-break space, though QChar::isSpace says it is
    // a space.
    QTest::newRow("letters and no-break spaces")
        << repeated(QStringLiteral("a\u00A0"), 3 * limit) << true;
    QTest::newRow("two runs joined by a no-break space")
        << QString(800, u'c') + QChar(0x00A0) + QString(800, u'c') << true;
    QTest::newRow("two runs apart") << QString(800, u'c') + u' ' + QString(800, u'c') << false;
    QTest::newRow("blanks and no-break spaces")
        << repeated(QStringLiteral("mot\u00A0mot "), 5000) << false;
    QTest::newRow("a path broken after its slashes")
        << repeated(QStringLiteral("dossier/"), 5000) << false;
}

void TestLongRuns::holdsLongRun()
{
    QFETCH(QString, text);
    QFETCH(bool, holds);
    QCOMPARE(LongRuns::holdsLongRun(text), holds);
}

void TestLongRuns::marksFollowEdits()
{
    QTextDocument document;
    // Qt reports changes only to a document with a layout.
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    auto marks = std::make_unique<LongRuns::Marks>();
    const QMetaObject::Connection follow = QObject::connect(
        &document, &QTextDocument::contentsChange, &document, [&](int position, int, int added) {
            QTextBlock last = document.findBlock(position + added);
            if (!last.isValid())
                last = document.lastBlock();
            marks->update(document.findBlock(position), last);
        });
    const QString run = repeated(QStringLiteral("a\u00A0"), 1500);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("01. Un.mp3\n"));
    QCOMPARE(marks->count(), 0);
    cursor.insertText(run + u'\n');
    QCOMPARE(marks->count(), 1);
    cursor.insertText(QStringLiteral("03. Trois\n") + run + u'\n' + run);
    QCOMPARE(marks->count(), 3);

    // Halving a run's block, then joining the halves again.
    QTextCursor split(document.findBlockByNumber(1));
    split.setPosition(split.position() + 1000);
    split.insertText(QStringLiteral("\n"));
    QCOMPARE(marks->count(), 2);
    split.deletePreviousChar();
    QCOMPARE(marks->count(), 3);

    // A whole block removed by hand, and brought back by undo.
    QTextCursor line(document.findBlockByNumber(1));
    line.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    line.removeSelectedText();
    QCOMPARE(marks->count(), 2);
    document.undo();
    QCOMPARE(marks->count(), 3);

    // Two short pieces made into one run by the text between them.
    document.setPlainText(QString(700, u'b') + u' ' + QString(700, u'b'));
    QCOMPARE(marks->count(), 0);
    QTextCursor join(&document);
    join.setPosition(700);
    join.deleteChar();
    QCOMPARE(marks->count(), 1);
    join.insertText(QStringLiteral("\u00A0"));
    QCOMPARE(marks->count(), 1);
    join.deletePreviousChar();
    join.insertText(QStringLiteral(" "));
    QCOMPARE(marks->count(), 0);

    // The marks may outlive the object that counts them.
    join.insertText(QStringLiteral("x") + run);
    QCOMPARE(marks->count(), 1);
    QObject::disconnect(follow);
    marks.reset();
    document.clear();
}

QTEST_MAIN(TestLongRuns)
#include "tst_longruns.moc"
