/*
 * Checks PrinterTextDevice's layout against FakeSurface's round metrics by comparing the surface's
 * event log with an expected log. printLines opens a device on the surface, writes each line
 * followed by endLine and closes it. It returns every event, begin and end included, and framed
 * wraps expected events the same way. Data rows cover wrapping, tabs, control characters and
 * over-wide characters. Other tests cover page breaks, a refused start or end of job, and that a
 * long line is not re-measured again and again.
 */
#include "FakeSurface.h"
#include "PrinterTextDevice.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestPrinterTextDevice : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void pageBreak_data();
    void pageBreak();
    void refusedJob();
    void longLine();
};

namespace {

// Prints each line as the Print command does and returns what reached the page.
QStringList printLines(FakeSurface &surface, const QStringList &lines)
{
    PrinterTextDevice device(surface);
    if (device.open()) {
        for (const QString &line : lines) {
            // endLine follows every line, the empty one included, which is what gives an empty
            // line its height.
            device.write(line);
            device.endLine();
        }
        device.close();
    }
    return surface.log;
}

QStringList framed(const QStringList &events)
{
    return QStringList{QStringLiteral("begin")} + events + QStringList{QStringLiteral("end")};
}

} // namespace

void TestPrinterTextDevice::layout_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    const QString clef = QString::fromUcs4(U"\U0001D11E");
    const QString twenty = QStringLiteral("abcdefghjklmnopqrstu");

    QTest::newRow("empty list: one empty page") << QStringList{} << framed({});
    // Lines sit 15 apart: FakeSurface's text height of 13 plus 2.
    QTest::newRow("three lines, text height plus 2 apart")
        << QStringList{"un", "deux", "trois"} << framed({"0,0:un", "0,15:deux", "0,30:trois"});
    // "a" at 0 moves down 15, the empty line adds the character height 17, so "b" lands at 32.
    QTest::newRow("empty line takes the character height")
        << QStringList{"a", "", "b"} << framed({"0,0:a", "0,32:b"});
    // Twenty characters of width 10 fill the 200-wide page exactly, so "uvwxy" moves to the next
    // line.
    QTest::newRow("wider than the page: broken between characters")
        << QStringList{twenty + "uvwxy"} << framed({"0,0:" + twenty, "0,15:uvwxy"});
    QTest::newRow("exactly the page width fits")
        << QStringList{twenty, "b"} << framed({"0,0:" + twenty, "0,15:b"});
    // Nineteen letters plus one clef make 200, which fits; the second clef would reach 210, so the
    // whole pair moves on.
    QTest::newRow("surrogate pair kept whole")
        << QStringList{twenty.left(19) + clef + clef}
        << framed({"0,0:" + twenty.left(19) + clef, "0,15:" + clef});
    // Tab stops fall every 8 average widths, 8 × 6 = 48.
    QTest::newRow("tab at 0 goes to 8 widths") << QStringList{"\tb"} << framed({"48,0:b"});
    // "aaaaiiiiiii" is 4 × 10 + 7 = 47, one unit short of 48, so the tab skips to 96, while 46 in
    // the next row still reaches 48.
    QTest::newRow("tab just before a stop goes to the next one")
        << QStringList{"aaaaiiiiiii\tb"} << framed({"0,0:aaaaiiiiiii", "96,0:b"});
    QTest::newRow("tab two before a stop goes to it")
        << QStringList{"aaaaiiiiii\tb"} << framed({"0,0:aaaaiiiiii", "48,0:b"});
    QTest::newRow("tab on a stop goes to the next one")
        << QStringList{"aaaaiiiiiiii\tb"} << framed({"0,0:aaaaiiiiiiii", "96,0:b"});
    // Five tabs pass 48, 96, 144 and 192 and then overshoot 200; nothing was drawn on that line,
    // so it advances by the character height 17.
    QTest::newRow("tab past the width ends the line")
        << QStringList{"\t\t\t\t\tb"} << framed({"0,17:b"});
    QTest::newRow("text after a tab wraps")
        << QStringList{"\t" + twenty}
        << framed({"48,0:" + twenty.left(15), "0,15:" + twenty.mid(15)});
    QTest::newRow("line feed ends the line") << QStringList{"a\nb"} << framed({"0,0:a", "0,15:b"});
    QTest::newRow("carriage return only ends the run")
        << QStringList{"a\rb"} << framed({"0,0:a", "10,0:b"});
    QTest::newRow("form feed begins a page")
        << QStringList{"a\fb", "c"} << framed({"0,0:a", "page", "0,0:b", "0,15:c"});
    QTest::newRow("character wider than the page drawn alone")
        << QStringList{"@b", "c"} << framed({"0,0:@", "0,15:b", "0,30:c"});
    QTest::newRow("wide character after text moves to its own line")
        << QStringList{"a@", "c"} << framed({"0,0:a", "0,15:@", "0,30:c"});
}

void TestPrinterTextDevice::layout()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    FakeSurface surface;
    // A page 1000 high keeps every layout row on one page.
    surface.height = 1000;
    QCOMPARE(printLines(surface, lines), expected);
}

void TestPrinterTextDevice::pageBreak_data()
{
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QStringList>("expected");

    // With a page 100 high and lines 15 high, a line ending below 70 ends the page.
    const QStringList five{"0,0:l", "0,15:l", "0,30:l", "0,45:l", "0,60:l"};
    QTest::newRow("four lines, one page") << 4 << framed(five.mid(0, 4));
    QTest::newRow("five lines end with an empty page") << 5 << framed(five + QStringList{"page"});
    QTest::newRow("sixth line on top of page two")
        << 6 << framed(five + QStringList{"page", "0,0:l"});
}

void TestPrinterTextDevice::pageBreak()
{
    QFETCH(int, lineCount);
    QFETCH(QStringList, expected);
    FakeSurface surface;
    // Every row prints lineCount copies of the one-letter line "l".
    QCOMPARE(printLines(surface, QStringList(lineCount, QStringLiteral("l"))), expected);
}

void TestPrinterTextDevice::refusedJob()
{
    FakeSurface surface;
    surface.beginOk = false;
    PrinterTextDevice device(surface);
    QVERIFY(!device.open());
    // The same device is opened again after its failed open; this time the end of the job is
    // refused, so close reports failure.
    surface.beginOk = true;
    surface.endOk = false;
    QVERIFY(device.open());
    QVERIFY(!device.close());
}

void TestPrinterTextDevice::longLine()
{
    // A title of 2,000 characters, twenty to a printed line: each line's piece
    // is found without measuring the rest of the title once per character.
    QString title;
    for (int i = 0; i < 2000; ++i)
        title += QChar(u'a' + i % 26);
    FakeSurface surface;
    surface.height = 100000;
    const QStringList log = printLines(surface, {title});
    QString printed;
    // The first and last entries are begin and end; everything between must be drawn text.
    for (const QString &event : log.mid(1, log.size() - 2)) {
        const QString run = event.section(u':', 1);
        // A run of 21 letters holding an 'i' measures 20 × 10 + 1 = 201, still wider than 200, so
        // every run has exactly 20.
        QVERIFY(event.startsWith(u"0,"_s) && run.size() == 20);
        printed += run;
    }
    QCOMPARE(printed, title);
    // The bound is 200,000 characters; re-measuring the rest of the title for each character would
    // come to about 2,000,000.
    QCOMPARE_LT(surface.measured, 100 * title.size());
}

QTEST_GUILESS_MAIN(TestPrinterTextDevice)
#include "tst_printertextdevice.moc"
