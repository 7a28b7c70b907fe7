#include "AppFonts.h"
#include "ListMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextDocumentLayout>
#include <QTest>
#include <QTextLayout>

// The list's wrapping of very long lines: a run too long for any line makes
// the list break lines anywhere for as long as it holds one, and its display
// lines still hold the text exactly once, in order.
class TstListMemo : public QObject
{
    Q_OBJECT

private slots:
    void longWord_data();
    void longWord();
    void runAcrossAppend();
    void wordWrapComesBack_data();
    void wordWrapComesBack();
    void countFollowsFont();
    void listTextKeepsEveryLine_data();
    void listTextKeepsEveryLine();
    void countEqualsLayout_data();
    void countEqualsLayout();
};

namespace {

QString words(qsizetype size)
{
    QString text;
    while (text.size() < size)
        text += QStringLiteral("Ouverture de l'été ");
    return text.left(size);
}

// Letters and no-break spaces in turn: no break opportunity anywhere.
QString noBreak(qsizetype size)
{
    QString text;
    while (text.size() < size)
        text += QStringLiteral("a\u00A0");
    return text.left(size);
}

// Words of half a line's width: fewer display lines once breaking anywhere.
QString halfWidthWords()
{
    return QStringList(12, QString(30, u'c')).join(u' ');
}

void showAt300(TListMemo &memo)
{
    memo.resize(300, 200);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
}

} // namespace

void TstListMemo::longWord_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<bool>("anywhere");
    QTest::newRow("appended unbroken") << QString(5000, u'a') << false << true;
    QTest::newRow("pasted unbroken") << QString(5000, u'b') << true << true;
    QTest::newRow("appended words") << words(5000) << false << false;
    QTest::newRow("pasted words") << words(5000) << true << false;
    QTest::newRow("appended no-break spaces") << noBreak(5000) << false << true;
    QTest::newRow("pasted no-break spaces") << noBreak(5000) << true << true;
}

void TstListMemo::longWord()
{
    QFETCH(QString, line);
    QFETCH(bool, pasted);
    QFETCH(bool, anywhere);

    TListMemo memo;
    memo.resize(300, 200);
    memo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    // Words of half a line's width: fewer display lines once breaking anywhere.
    const QString first = QStringList(12, QString(30, u'c')).join(u' ');
    memo.appendListText(first + QStringLiteral("\r\n"));
    QVERIFY(memo.displayLineCount() > 1); // counted before the wrapping may change
    if (pasted) {
        memo.setReadOnly(false);
        memo.moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(line + QStringLiteral("\r\n"));
        memo.paste();
    } else {
        memo.appendListText(line + QStringLiteral("\r\n"));
    }
    QCOMPARE(memo.wrapsAnywhere(), anywhere);

    const int count = memo.displayLineCount();
    QVERIFY(count > 2);
    QString shown;
    for (int i = 0; i < count; ++i) {
        const QString displayed = memo.displayLine(i);
        QVERIFY2(!displayed.isEmpty(), qPrintable(QString::number(i)));
        shown += displayed;
    }
    QCOMPARE(shown, first + line);

    memo.clearList();
    QVERIFY(!memo.wrapsAnywhere());
    QCOMPARE(memo.displayLineCount(), 0);
}

void TstListMemo::runAcrossAppend()
{
    // The last line, its final break deleted by hand, and the next track line
    // make one run, though neither piece is long.
    TListMemo memo;
    showAt300(memo);
    memo.appendListText(QString(600, u'a'));
    QVERIFY(!memo.wrapsAnywhere());
    memo.appendListText(QString(600, u'a') + QStringLiteral(".mp3\r\n"));
    QVERIFY(memo.wrapsAnywhere());
}

void TstListMemo::wordWrapComesBack_data()
{
    QTest::addColumn<QString>("longLine");
    QTest::addColumn<bool>("pasted");
    QTest::newRow("appended run") << QString(5000, u'a') << false;
    QTest::newRow("pasted no-break spaces") << noBreak(5000) << true;
}

// Once the long line is deleted by hand, the list counts and breaks its lines
// as a list that never held one; undo brings the run and the mode back.
void TstListMemo::wordWrapComesBack()
{
    QFETCH(QString, longLine);
    QFETCH(bool, pasted);

    QString tracks;
    for (int i = 1; i <= 16; ++i)
        tracks += QStringLiteral("%1. ").arg(i, 2, 10, QChar(u'0')) + halfWidthWords() +
                  QStringLiteral(".mp3\r\n");
    TListMemo fresh;
    showAt300(fresh);
    fresh.appendListText(tracks);
    const int freshCount = fresh.displayLineCount();

    TListMemo memo;
    showAt300(memo);
    memo.appendListText(tracks);
    memo.setReadOnly(false);
    memo.setFocus();
    memo.moveCursor(QTextCursor::End);
    if (pasted) {
        QApplication::clipboard()->setText(longLine + QStringLiteral("\r\n"));
        memo.paste();
    } else {
        memo.appendListText(longLine + QStringLiteral("\r\n"));
    }
    QVERIFY(memo.wrapsAnywhere());
    // The tracks themselves break elsewhere while the run is there.
    QVERIFY(memo.displayLine(0) != fresh.displayLine(0));

    // The long line selected with the keyboard and deleted.
    memo.moveCursor(QTextCursor::End);
    QTest::keyClick(&memo, Qt::Key_Up, Qt::ShiftModifier);
    while (memo.textCursor().positionInBlock() != 0 ||
           memo.textCursor().blockNumber() != memo.document()->blockCount() - 2)
        QTest::keyClick(&memo, Qt::Key_Left, Qt::ShiftModifier);
    QTest::keyClick(&memo, Qt::Key_Delete);
    QCOMPARE(memo.listText(), tracks);
    QVERIFY(!memo.wrapsAnywhere());
    QCOMPARE(memo.displayLineCount(), freshCount);
    QCOMPARE(memo.displayLine(0), fresh.displayLine(0));

    QTest::keyClick(&memo, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo.listText(), tracks + longLine + QStringLiteral("\r\n"));
    QVERIFY(memo.wrapsAnywhere());
    QVERIFY(memo.displayLineCount() > freshCount);
}

// The kept count follows a change of font as a fresh list in that font counts.
void TstListMemo::countFollowsFont()
{
    QString tracks;
    for (int i = 1; i <= 20; ++i)
        tracks += QStringLiteral("%1. Ouverture de la soirée.mp3\r\n").arg(i, 2, 10, QChar(u'0'));
    QFont large = QApplication::font();
    large.setPointSizeF(large.pointSizeF() * 3);

    TListMemo memo;
    showAt300(memo);
    memo.appendListText(tracks);
    QCOMPARE(memo.displayLineCount(), 20);
    memo.setFont(large);

    TListMemo fresh;
    fresh.setFont(large);
    showAt300(fresh);
    fresh.appendListText(tracks);
    QVERIFY(fresh.displayLineCount() > 20);
    QCOMPARE(memo.displayLineCount(), fresh.displayLineCount());
}

void TstListMemo::listTextKeepsEveryLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty lines") << QStringLiteral("\r\n\r\nA\r\n\r\n");
    QTest::newRow("no final break") << QStringLiteral("01.\u00A0Un.mp3\r\n02. Deux\u00A0.mp3");
    QString lengths;
    for (int length = 0; length <= 20; ++length)
        lengths += QString(length, QChar(u'a' + length)) + QStringLiteral("\r\n");
    QTest::newRow("every short length") << lengths;
    QString many;
    for (int i = 1; i <= 5000; ++i)
        many += QStringLiteral("%1. Titre numéro %1.mp3\r\n").arg(i, 2, 10, QChar(u'0'));
    QTest::newRow("5000 lines") << many;
}

void TstListMemo::listTextKeepsEveryLine()
{
    QFETCH(QString, text);
    TListMemo list;
    list.appendListText(text);
    QCOMPARE(list.listText(), text);
    list.appendListText(text);
    QCOMPARE(list.listText(), text + text);
}

// Every length of a pattern from one character to well past the width, one
// per line: the lines around the width are all there, whatever the font.
QString everyLength(const QString &pattern, int longest)
{
    QString text;
    QString line;
    while (line.size() < longest) {
        line += pattern.at(line.size() % pattern.size());
        text += line + QStringLiteral("\r\n");
    }
    return text;
}

// The display lines as Qt lays every line out, one block at a time.
int laidOutCount(TListMemo &memo)
{
    QTextDocument *doc = memo.document();
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(doc->documentLayout());
    int lines = 0;
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
        if (block == doc->lastBlock() && block.length() <= 1)
            break;
        layout->ensureBlockLayout(block);
        lines += qMax(1, block.layout()->lineCount());
    }
    return lines;
}

void TstListMemo::countEqualsLayout_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("windowFont");
    const QList<std::pair<const char *, QString>> patterns = {
        {"wide letters", QStringLiteral("W")},
        {"narrow letters", QStringLiteral("il")},
        {"words", QStringLiteral("Ouverture de l'été ")},
        {"kerning pairs", QStringLiteral("AVAWTo.Ty,LT")},
        {"ligatures", QStringLiteral("ffifl ")},
        {"spaces", QStringLiteral("a  ")},
        {"no-break spaces", QStringLiteral("a\u00A0")},
        {"tabs", QStringLiteral("a\tbc ")},
        {"soft hyphens", QStringLiteral("abc\u00AD")},
        {"upper Windows-1252", QStringLiteral("\u20AC\u0153\u2014\u2026\u2122\u201C\u0178 ")},
        {"accents", QStringLiteral("\u00C9\u00E9\u00E8\u00E0\u00C7\u00FF ")},
    };
    for (const auto &[name, pattern] : patterns) {
        QTest::addRow("%s, application font", name) << pattern << false;
        QTest::addRow("%s, window font", name) << pattern << true;
    }
}

// The count, however it is reached, is the count of lines Qt shows: every
// line of a table of texts near the list's width, in both fonts the list is
// shown in.
void TstListMemo::countEqualsLayout()
{
    QFETCH(QString, pattern);
    QFETCH(bool, windowFont);
    AppFonts::registerWindowFont();
    TListMemo memo;
    if (windowFont)
        memo.setFont(AppFonts::windowFont());
    showAt300(memo);
    const QString text = everyLength(pattern, 220);
    memo.appendListText(text);
    const int counted = memo.displayLineCount();
    QVERIFY(counted > 220); // the longest lines wrap

    // The display lines hold the text once, in order, also where a line was
    // counted without a layout.
    QString shown;
    for (int line = 0; line < counted; ++line)
        shown += memo.displayLine(line);
    QCOMPARE(shown, QString(text).remove(QStringLiteral("\r\n")));

    QCOMPARE(counted, laidOutCount(memo));
}

QTEST_MAIN(TstListMemo)
#include "tst_listmemo.moc"
