/*
 * Checks TitleGuard::rewrite, which takes the title before an edit, the text after it and the
 * caret. It returns no value when the edit stands, or else the text to keep, its cursor and
 * whether characters were dropped.
 */
#include "TitleGuard.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestTitleGuard : public QObject
{
    Q_OBJECT

private slots:
    void rewrite_data();
    void rewrite();
};

void TestTitleGuard::rewrite_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    // Empty when the edit stands as it is.
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("dropped");

    QTest::newRow("plain typing") << u"ab"_s << u"abc"_s << 3 << QString() << 0 << false;
    QTest::newRow("line break and a foreign character")
        << QString() << QString::fromUtf8("Caf\xc3\xa9 \xd0\x96\r\nsuite") << 13
        << QString::fromUtf8("Caf\xc3\xa9 ") << 5 << true;
    // The caret tells where a piece that repeats its surroundings was put.
    QTest::newRow("repeats the next character")
        << u"ab"_s << u"ab\nzzb"_s << 5 << u"abb"_s << 2 << false;
    // Old "Live Paris" grows by 11 to 21 characters with the caret at 16, so the piece is the 11
    // characters ending there; cut at its line break it goes between "Live " and "Paris", leaving
    // the cursor at 5 + 7 = 12.
    QTest::newRow("repeats the previous words") << u"Live Paris"_s << u"Live at Home\nfooParis"_s
                                                << 16 << u"Live at HomeParis"_s << 12 << false;
    QTest::newRow("in place of a selection")
        << u"abc"_s << u"abx\nyc"_s << 5 << u"abxc"_s << 3 << false;
    QTest::newRow("a lone surrogate") << u"a"_s
                                      << QStringView(u"a\xd800"
                                                     "b")
                                             .toString()
                                      << 3 << u"ab"_s << 2 << true;
}

void TestTitleGuard::rewrite()
{
    QFETCH(QString, old);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, result);
    QFETCH(int, cursor);
    QFETCH(bool, dropped);
    const auto rewrite = TitleGuard::rewrite(old, text, caret);
    // A null result column means no value is expected, so the fields are compared only when a
    // rewrite came back.
    QCOMPARE(rewrite.has_value(), !result.isNull());
    if (!rewrite)
        return;
    QCOMPARE(rewrite->text, result);
    QCOMPARE(rewrite->cursor, cursor);
    QCOMPARE(rewrite->dropped, dropped);
}

QTEST_GUILESS_MAIN(TestTitleGuard)
#include "tst_titleguard.moc"
