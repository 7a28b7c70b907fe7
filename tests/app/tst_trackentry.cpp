/*
 * Exercises TrackEntry without a window: the enter helper takes the line enterTitle hands back,
 * appends it to a plain QString list and reports the display-line count through lineAppended. The
 * tests cover how the next track number follows from the number text, the extension index, the
 * lone "x" title that unlocks the list, conversion failures, the status wording, the scroll-bar
 * threshold, the key filter, hand edits and clearing.
 */
#include "AppError.h"
#include "FileCommands.h"
#include "TrackEntry.h"

#include <QTest>

namespace {

// One display line per list line: what the list shows when nothing wraps.
int countLines(const QString &listText)
{
    // Counts CRLF pairs, so a last line without its break is not counted: "01. Un.mp302.
    // Deux.mp3\r\n" gives 1.
    return int(listText.count(QStringLiteral("\r\n")));
}

// The entry step as the window runs it: the line appended to the list, the
// list's display lines counted (plus any that wrap), then the rest.
TrackEntry::StepResult enter(TrackEntry &entry, QString &list, int wrapped = 0)
{
    // enterTitle only describes the step; the list changes here, and TrackEntry updates its own
    // state only when lineAppended reports the new count, so that call must follow the append.
    const TrackEntry::StepResult step = entry.enterTitle();
    if (step.kind == TrackEntry::StepKind::Appended) {
        list += step.appendedLine;
        entry.lineAppended(countLines(list) + wrapped);
    }
    return step;
}

} // namespace

class TestTrackEntry : public QObject
{
    Q_OBJECT

private slots:
    void firstEntry();
    void progression_data();
    void progression();
    void extensions_data();
    void extensions();
    void escapeTitle_data();
    void escapeTitle();
    void badNumberChangesNothing_data();
    void badNumberChangesNothing();
    void statusCounts_data();
    void statusCounts();
    void scrollBarThreshold();
    void keyFilter_data();
    void keyFilter();
    void handEditThenEntry();
    void clearPlaylist();
};

void TestTrackEntry::firstEntry()
{
    TrackEntry entry;
    entry.setTitleText(QStringLiteral("Intro"));
    const auto step = entry.enterTitle();
    QCOMPARE(step.kind, TrackEntry::StepKind::Appended);
    QCOMPARE(step.focus, TrackEntry::Focus::Title);
    QCOMPARE(step.appendedLine, QStringLiteral("01. Intro.mp3\r\n"));
    // Nothing changes before the window has appended the line and counted.
    QCOMPARE(entry.numberText(), QStringLiteral("01"));
    QCOMPARE(entry.titleText(), QStringLiteral("Intro"));
    QVERIFY(!entry.modified());
    // Reporting one display line advances the number to "02", clears the title, sets the status
    // and the modified mark and leaves the list read-only.
    entry.lineAppended(1);
    QCOMPARE(entry.numberText(), QStringLiteral("02"));
    QCOMPARE(entry.titleText(), QString());
    QCOMPARE(entry.status(), QStringLiteral("Playlist : 1 titre"));
    QVERIFY(entry.modified());
    QVERIFY(entry.listReadOnly());
}

void TestTrackEntry::progression_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("next");
    // The next number is the value plus one; results from 1 to 9 get a leading zero, so "0", "00"
    // and "000" all lead to "01" and "8" to "09". A result of 0 reached from "-1", negative
    // results and results from 10 up are written plain.
    QTest::newRow("0") << "0"
                       << "01";
    QTest::newRow("00") << "00"
                        << "01";
    QTest::newRow("000") << "000"
                         << "01";
    QTest::newRow("01") << "01"
                        << "02";
    QTest::newRow("08") << "08"
                        << "09";
    QTest::newRow("8") << "8"
                       << "09";
    QTest::newRow("09") << "09"
                        << "10";
    QTest::newRow("99") << "99"
                        << "100";
    QTest::newRow("999") << "999"
                         << "1000";
    QTest::newRow("-1") << "-1"
                        << "0";
    QTest::newRow("-5") << "-5"
                        << "-4";
    QTest::newRow("-10") << "-10"
                         << "-9";
    // A leading plus sign is accepted: "+7" gives 8, written "08".
    QTest::newRow("+7") << "+7"
                        << "08";
    // No wrap-around at the 32-bit edge, nor at the 64-bit one.
    QTest::newRow("int32 max") << "2147483647"
                               << "2147483648";
    QTest::newRow("beyond int32") << "2147483648"
                                  << "2147483649";
    // The input still fits in a signed 64-bit value, and its successor is written out in full
    // without wrapping.
    QTest::newRow("int64 max") << "9223372036854775807"
                               << "9223372036854775808";
}

void TestTrackEntry::progression()
{
    QFETCH(QString, number);
    QFETCH(QString, next);
    TrackEntry entry;
    entry.setNumberText(number);
    entry.setTitleText(QStringLiteral("T"));
    QString list;
    enter(entry, list);
    QCOMPARE(entry.numberText(), next);
    // The line starts with the number text as it stood, unchanged.
    QVERIFY(list.startsWith(number + QStringLiteral(". T")));
}

void TestTrackEntry::extensions_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("line");
    // Index 0, 1 and 2 pick .mp3, .wma and .wav.
    QTest::newRow("mp3") << 0 << "01. Finale.mp3\r\n";
    QTest::newRow("wma") << 1 << "01. Finale.wma\r\n";
    QTest::newRow("wav") << 2 << "01. Finale.wav\r\n";
    // Index 7 gives a line with no extension and no dot.
    QTest::newRow("none") << 7 << "01. Finale\r\n";
}

void TestTrackEntry::extensions()
{
    QFETCH(int, index);
    QFETCH(QString, line);
    TrackEntry entry;
    entry.setExtensionIndex(index);
    entry.setTitleText(QStringLiteral("Finale"));
    QString list;
    enter(entry, list);
    QCOMPARE(list, line);
}

void TestTrackEntry::escapeTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("escapes");
    // Only the exact lowercase "x" escapes; a capital, a leading blank, a doubled letter or an
    // empty title is entered as an ordinary track.
    QTest::newRow("x") << "x" << true;
    QTest::newRow("X") << "X" << false;
    QTest::newRow("blank x") << " x" << false;
    QTest::newRow("xx") << "xx" << false;
    QTest::newRow("empty") << "" << false;
}

void TestTrackEntry::escapeTitle()
{
    QFETCH(QString, title);
    QFETCH(bool, escapes);
    TrackEntry entry;
    entry.setTitleText(title);
    QString list;
    const auto step = enter(entry, list);
    QCOMPARE(step.kind == TrackEntry::StepKind::Escaped, escapes);
    if (escapes) {
        QCOMPARE(step.focus, TrackEntry::Focus::List);
        // The escape unlocks the list for hand editing and clears the title, but leaves the
        // number, the status and the modified mark as they were.
        QVERIFY(!entry.listReadOnly());
        QCOMPARE(entry.titleText(), QString());
        QCOMPARE(step.appendedLine, QString());
        QCOMPARE(list, QString());
        QCOMPARE(entry.numberText(), QStringLiteral("01"));
        QCOMPARE(entry.status(), QStringLiteral("Playlist : 0 titres"));
        QVERIFY(!entry.modified());
    } else {
        QCOMPARE(step.focus, TrackEntry::Focus::Title);
        // Even an empty title gives a line, "01. .mp3\r\n".
        QCOMPARE(list, QStringLiteral("01. ") + title + QStringLiteral(".mp3\r\n"));
    }
}

void TestTrackEntry::badNumberChangesNothing_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("empty") << "";
    QTest::newRow("letters") << "a1";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("blank") << " 1";
    // One past the largest signed 64-bit value fails as input, though progression writes it as a
    // successor.
    QTest::newRow("beyond 64 bits") << "9223372036854775808";
}

void TestTrackEntry::badNumberChangesNothing()
{
    QFETCH(QString, number);
    TrackEntry entry;
    entry.setTitleText(QStringLiteral("Un"));
    QString list;
    enter(entry, list);
    // Clearing the mark first lets the check below show that the failed step does not set it.
    entry.setModified(false);
    const QString before = list;

    entry.setNumberText(number);
    entry.setTitleText(QStringLiteral("Deux"));
    bool counted = false;
    try {
        // enterTitle throws before handing back a line, so nothing is appended, lineAppended is
        // never called, and the number and title stay as typed.
        enter(entry, list);
        counted = true;
        QFAIL("the conversion should have failed");
    } catch (const EConvertError &e) {
        // The message quotes the number text exactly as it stood, blanks and all.
        QCOMPARE(e.message(),
                 QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(number));
    }
    QVERIFY(!counted);
    QCOMPARE(list, before);
    QCOMPARE(entry.numberText(), number);
    QCOMPARE(entry.titleText(), QStringLiteral("Deux"));
    QCOMPARE(entry.status(), QStringLiteral("Playlist : 1 titre"));
    QVERIFY(!entry.modified());

    // "x" still unlocks the list whatever the number field holds.
    entry.setTitleText(QStringLiteral("x"));
    // The "x" test comes before the number conversion, so a bad number cannot block the escape.
    QCOMPARE(enter(entry, list).kind, TrackEntry::StepKind::Escaped);
}

void TestTrackEntry::statusCounts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("status");
    QTest::newRow("0") << 0 << "Playlist : 0 titres";
    // Only a count of 1 takes the singular; 0 takes the plural like 2 and 18.
    QTest::newRow("1") << 1 << "Playlist : 1 titre";
    QTest::newRow("2") << 2 << "Playlist : 2 titres";
    QTest::newRow("18") << 18 << "Playlist : 18 titres";
}

void TestTrackEntry::statusCounts()
{
    QFETCH(int, count);
    QFETCH(QString, status);
    QCOMPARE(TrackEntry::statusText(count), status);
}

void TestTrackEntry::scrollBarThreshold()
{
    // The count is the list's display lines, not the track number: a title
    // that wraps counts twice.
    TrackEntry entry;
    QString list;
    // Sixteen one-line entries give 16 display lines, too few for a scroll bar.
    for (int i = 0; i < 16; ++i) {
        entry.setTitleText(QStringLiteral("t"));
        enter(entry, list);
    }
    QVERIFY(!entry.verticalScrollBar());
    entry.setTitleText(QStringLiteral("long"));
    // 17 list lines plus 1 wrapped make 18, which turns the bar on and makes the status read 18
    // although 17 tracks were entered.
    enter(entry, list, 1); // 17 lines + 1 wrapped
    QVERIFY(entry.verticalScrollBar());
    QCOMPARE(entry.status(), QStringLiteral("Playlist : 18 titres"));
}

void TestTrackEntry::keyFilter_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("passed");
    // Backspace (8) and the digits pass unchanged; every other key in these rows, letters, space,
    // minus, 0 and a byte above 127 included, comes back as 15.
    QTest::newRow("backspace") << 8 << 8;
    QTest::newRow("0") << int('0') << int('0');
    QTest::newRow("9") << int('9') << int('9');
    QTest::newRow("a") << int('a') << 15;
    QTest::newRow("space") << int(' ') << 15;
    QTest::newRow("minus") << int('-') << 15;
    QTest::newRow("enter as 0") << 0 << 15;
    // char(0xE9) is negative where char is signed, and it still comes back as 15.
    QTest::newRow("e acute") << int(char(0xE9)) << 15;
}

void TestTrackEntry::keyFilter()
{
    QFETCH(int, typed);
    QFETCH(int, passed);
    QCOMPARE(int(TrackEntry::filterKey(char(typed))), passed);
}

void TestTrackEntry::handEditThenEntry()
{
    TrackEntry entry;
    entry.setTitleText(QStringLiteral("Un"));
    QString list;
    enter(entry, list);
    entry.setModified(false);
    // The user deleted the final line break: the next line continues the last.
    list.chop(2);
    // Any hand edit sets the modified mark, whatever the list now holds.
    entry.listEditedByUser();
    QVERIFY(entry.modified());
    entry.setTitleText(QStringLiteral("Deux"));
    enter(entry, list);
    // The new line is appended as it is, so both tracks run together on one line and the list
    // counts as a single display line.
    QCOMPARE(list, QStringLiteral("01. Un.mp302. Deux.mp3\r\n"));

    // A list emptied by hand still counts as modified.
    list.clear();
    entry.setModified(false);
    entry.listEditedByUser();
    QVERIFY(entry.modified());
}

void TestTrackEntry::clearPlaylist()
{
    TrackEntry entry;
    entry.setTitleText(QStringLiteral("x"));
    QString list;
    enter(entry, list);
    // After the escape the list can be edited; this call stands for that edit.
    entry.listEditedByUser(); // the user typed "abc"
    entry.setTitleText(QStringLiteral("pending"));
    // With false the clear goes through and returns true, dropping the pending title as well as
    // the entered lines.
    QVERIFY(entry.clearPlaylist(false));
    QCOMPARE(entry.numberText(), QStringLiteral("01"));
    QCOMPARE(entry.titleText(), QString());
    QVERIFY(entry.listReadOnly());
    QVERIFY(!entry.modified());
    QVERIFY(!entry.verticalScrollBar());
    QCOMPARE(entry.status(), QStringLiteral("Playlist : 0 titres"));

    // An empty list is not replaced, so the mark keeps its value.
    entry.setModified(true);
    // Called with true on the list just emptied, it returns false and changes nothing, so the mark
    // set above survives.
    QVERIFY(!entry.clearPlaylist(true));
    QVERIFY(entry.modified());
}

QTEST_APPLESS_MAIN(TestTrackEntry)
#include "tst_trackentry.moc"
