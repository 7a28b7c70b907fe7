/*
 * Checks AlignText, which holds a text whose line breaks are a lone CR, a lone LF or a CR LF, next
 * to a shown copy in which every break is one LF. Most slots are data-driven: each row goes
 * through QFETCH into a fresh model, or into a static helper, and the result is compared with the
 * expected strings. The edit tests call setText first, then give changes in shown coordinates. The
 * text must keep the kind of each break that survives and write each new break as CR LF. The undo
 * test depends on the order of its calls, because breaks removed earlier come back in their old
 * kinds only through the calls flagged as undo.
 */
#include "AlignText.h"

#include <QTest>

class TestAlignText : public QObject
{
    Q_OBJECT

private slots:
    void shownParagraphs_data();
    void shownParagraphs();
    void textIndex_data();
    void textIndex();
    void withoutLineBreaks_data();
    void withoutLineBreaks();
    void followShown_data();
    void followShown();
    void replaceShown_data();
    void replaceShown();
    void undoBringsBackLineBreaks();
    void placed_data();
    void placed();
};

void TestAlignText::shownParagraphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << "abc"
                          << "abc";
    QTest::newRow("each kind ends one") << "a\rb\nc\r\nd"
                                        << "a\nb\nc\nd";
    QTest::newRow("LF CR is two") << "a\n\rb"
                                  << "a\n\nb";
    QTest::newRow("CR CR LF is two") << "a\r\r\nb"
                                     << "a\n\nb";
    QTest::newRow("CR at the end") << "a\r"
                                   << "a\n";
}

void TestAlignText::shownParagraphs()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    AlignText model;
    model.setText(text);
    // setText keeps the raw text as given; only shown() maps the breaks, and the static
    // paragraphsOf must give the same mapping without a model.
    QCOMPARE(model.text(), text);
    QCOMPARE(model.shown(), shown);
    QCOMPARE(AlignText::paragraphsOf(text), shown);
}

void TestAlignText::textIndex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("index");
    QTest::newRow("start") << "a\r\nb" << 0 << 0;
    QTest::newRow("before CR LF") << "a\r\nb" << 1 << 1;
    // In shown "a\nb", index 2 is b; the CR LF takes two characters, so b is at 3 in the text.
    QTest::newRow("after CR LF") << "a\r\nb" << 2 << 3;
    QTest::newRow("after lone CR") << "a\rb" << 2 << 2;
    QTest::newRow("between LF and CR LF") << "a\n\r\nb" << 2 << 2;
    // In shown "a\n\nb", index 3 is b; in the text an LF and a CR LF (three characters) follow a,
    // so b is at 4.
    QTest::newRow("after LF and CR LF") << "a\n\r\nb" << 3 << 4;
    // The shown text "a\n" has length 2, and index 5 is beyond it; the result is the text's
    // length, 3.
    QTest::newRow("past the end") << "a\r\n" << 5 << 3;
}

void TestAlignText::textIndex()
{
    QFETCH(QString, text);
    QFETCH(int, shown);
    QFETCH(int, index);
    QCOMPARE(AlignText::textIndex(text, shown), qsizetype(index));
}

void TestAlignText::withoutLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("joined");
    // A CR removes itself and the character after it, whatever that is: CR LF goes, "\rb" takes b,
    // and "\r\r" takes both CRs.
    QTest::newRow("CR LF") << "un\r\ndeux"
                           << "undeux";
    QTest::newRow("CR takes the next character") << "a\rbc"
                                                 << "ac";
    QTest::newRow("CR at the end goes alone") << "ab\r"
                                              << "ab";
    // A lone LF is not paired with a CR, so it stays.
    QTest::newRow("LF alone stays") << "a\nb"
                                    << "a\nb";
    QTest::newRow("CR CR") << "a\r\rb"
                           << "ab";
}

void TestAlignText::withoutLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, joined);
    QCOMPARE(AlignText::withoutLineBreaks(text), joined);
}

void TestAlignText::followShown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("result");
    QTest::newRow("unchanged") << "a\rb"
                               << "a\nb"
                               << "a\rb";
    QTest::newRow("typed at the end") << "a\rb\nc"
                                      << "a\nb\ncz"
                                      << "a\rb\ncz";
    QTest::newRow("typed at the start") << "a\r\nb"
                                        << "ya\nb"
                                        << "ya\r\nb";
    QTest::newRow("typed between kinds") << "a\rb\nc\r\nd"
                                         << "a\nbX\nc\nd"
                                         << "a\rbX\nc\r\nd";
    // A break with no counterpart in the old text is written as CR LF.
    QTest::newRow("new break is CR LF") << "ab"
                                        << "a\nb"
                                        << "a\r\nb";
    // Removing the shown break also removes the lone CR behind it.
    QTest::newRow("lone CR joined") << "a\rb"
                                    << "ab"
                                    << "ab";
    // The content of a line is replaced, and the breaks on either side keep their kinds.
    QTest::newRow("line replaced") << "a\rbc\nd"
                                   << "a\nX\nd"
                                   << "a\rX\nd";
}

void TestAlignText::followShown()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, result);
    AlignText model;
    model.setText(text);
    // followShown takes the whole edited shown text, so shown() must then equal it exactly.
    model.followShown(shown);
    QCOMPARE(model.text(), result);
    QCOMPARE(model.shown(), shown);
}

void TestAlignText::replaceShown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QString>("result");
    // A break inserted at shown 1 of "a\nb" is written as CR LF before the old LF.
    QTest::newRow("break before LF") << "a\nb" << 1 << 0 << "\n" << true << "a\r\n\nb";
    QTest::newRow("break after CR") << "a\rb" << 2 << 0 << "\n" << true << "a\r\r\nb";
    // Shown "a\n\nb": position 1 is the CR LF, so both of its characters go, while position 2 is
    // the lone LF.
    QTest::newRow("first of CR LF, LF") << "a\r\n\nb" << 1 << 1 << "" << true << "a\nb";
    QTest::newRow("second of CR LF, LF") << "a\r\n\nb" << 2 << 1 << "" << true << "a\r\nb";
    // From shown "a\nb\nc\nd", "\nb\nc" is removed at 1; the break after c, a CR LF, survives next
    // to Z.
    QTest::newRow("across three kinds") << "a\rb\nc\r\nd" << 1 << 4 << "Z" << true << "aZ\r\nd";
    QTest::newRow("two lines into the middle")
        << "a\rb" << 2 << 0 << "x\ny" << true << "a\rx\r\nyb";
    // A piece dragged within the text: one change spanning both places.
    QTest::newRow("piece moved past two kinds")
        << "ab\rcd\ne" << 0 << 7 << "\ncd\neab" << true << "\rcd\neab";
    // Each break keeps the kind it had after the same character: the LF after b moves with b, and
    // the CR after a moves with a.
    QTest::newRow("piece with its break moved") << "a\rb\nc" << 0 << 5 << "b\nca\n"
                                                << true << "b\nca\r";
    // The same text again: a change of format, not of the text.
    QTest::newRow("same text") << "a\rb" << 0 << 3 << "a\nb" << true << "a\rb";
    // Shown "a\nb" has length 3, and 2 plus 2 passes its end, so the call returns false and the
    // text stays.
    QTest::newRow("past the end") << "a\rb" << 2 << 2 << "" << false << "a\rb";
    // A negative position is refused in the same way.
    QTest::newRow("before the start") << "a\rb" << -1 << 1 << "" << false << "a\rb";
}

void TestAlignText::replaceShown()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(bool, done);
    QFETCH(QString, result);
    AlignText model;
    model.setText(text);
    QCOMPARE(model.replaceShown(position, removed, inserted), done);
    QCOMPARE(model.text(), result);
    // Whatever the edit, shown() must equal paragraphsOf of the resulting text.
    QCOMPARE(model.shown(), AlignText::paragraphsOf(result));
}

void TestAlignText::undoBringsBackLineBreaks()
{
    AlignText model;
    model.setText(QStringLiteral("a\rb\nc\r\nd"));
    // A lone CR removed, then a letter and an LF as a run of Delete
    // presses, then a letter typed and undone.
    for (int i = 0; i < 3; ++i)
        QVERIFY(model.replaceShown(1, 1, QString()));
    // After three removals at shown 1 (the CR, then b, then the LF) the text is "ac\r\nd"; x is
    // then typed in its place.
    QVERIFY(model.replaceShown(1, 0, QStringLiteral("x")));
    QCOMPARE(model.text(), QStringLiteral("axc\r\nd"));
    // The fourth argument marks the call as an undo step; removing x gives back "ac\r\nd".
    QVERIFY(model.replaceShown(1, 1, QString(), true));
    // The run comes back in one step, as Qt may undo it.
    QVERIFY(model.replaceShown(1, 0, QStringLiteral("b\n"), true));
    // The LF brought back with b is a lone LF again, the kind it had when removed, not a new CR
    // LF.
    QCOMPARE(model.text(), QStringLiteral("ab\nc\r\nd"));
    QVERIFY(model.replaceShown(1, 0, QStringLiteral("\n"), true));
    // The last break brought back is the lone CR, so the original text is whole again.
    QCOMPARE(model.text(), QStringLiteral("a\rb\nc\r\nd"));
    // Nothing left to bring back, and no undo: a new line break is CR LF.
    QVERIFY(model.replaceShown(0, 0, QStringLiteral("\n"), true));
    QVERIFY(model.replaceShown(0, 0, QStringLiteral("\n")));
    QCOMPARE(model.text(), QStringLiteral("\r\n\r\na\rb\nc\r\nd"));
}

void TestAlignText::placed_data()
{
    // Reports of an edit of the shown "ab"; -1: not placed.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("added");
    QTest::addColumn<int>("shownLength");
    QTest::addColumn<int>("placedRemoved");
    QTest::addColumn<int>("placedAdded");
    QTest::newRow("as reported") << 1 << 0 << 1 << 3 << 0 << 1;
    // The lengths agree (2 - 3 + 4 = 3), but removing 3 from "ab" passes the end by one; taking
    // that closing paragraph end off both sides gives 2 removed and 3 added.
    QTest::newRow("closing paragraph end on both sides") << 0 << 3 << 4 << 3 << 2 << 3;
    // 2 - 0 + 1 = 3, which differs from the reported 4, so the report is not placed.
    QTest::newRow("length disagrees") << 1 << 0 << 1 << 4 << -1 << -1;
    // Removing 4 at position 1 runs 3 past the end, more than the 1 added, so no trimming fits;
    // the length 2 - 4 + 1 = -1 also differs from 0.
    QTest::newRow("past the end by more than was added") << 1 << 4 << 1 << 0 << -1 << -1;
    QTest::newRow("before the start") << -1 << 0 << 1 << 3 << -1 << -1;
    // Qt has reported removing past the end: the length agrees, the place does not.
    QTest::newRow("removed past the end") << 2 << 1 << 0 << 1 << -1 << -1;
}

void TestAlignText::placed()
{
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(int, added);
    QFETCH(int, shownLength);
    QFETCH(int, placedRemoved);
    QFETCH(int, placedAdded);
    AlignText model;
    model.setText(QStringLiteral("ab"));
    // placed gives no value when the report cannot fit the shown text; otherwise it keeps the
    // position and may trim removed and added.
    const std::optional<AlignText::Change> change =
        model.placed({position, removed, added}, shownLength);
    QCOMPARE(change.has_value(), placedRemoved >= 0);
    if (change)
        QCOMPARE(*change, (AlignText::Change{position, placedRemoved, placedAdded}));
}

QTEST_GUILESS_MAIN(TestAlignText)
#include "tst_aligntext.moc"
