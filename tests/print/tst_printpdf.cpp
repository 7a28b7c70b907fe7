/*
 * Prints playlist lines through PlaylistPrinter into PDF files at chosen resolutions, then reads
 * them back with PdfTools to check the text, page count, word positions, embedded fonts and sizes
 * in points. Most tests set up a high-resolution QPrinter with toPdf and run printJob. They then
 * compare the word boxes against the printer's page rectangle in points, using lineStep and
 * toPoints to predict spacing in the same unit. Other tests call PainterSurface helpers directly,
 * or drive PlaylistPrinter's refusals: no default printer, a file that cannot be created, an
 * exception while lines are read, and a second job started during the first. initTestCase runs
 * before every data function: it skips the whole case without poppler and registers the window
 * font the rows use.
 */
#include "AppError.h"
#include "AppFonts.h"
#include "ListLines.h"
#include "PainterSurface.h"
#include "PdfTools.h"
#include "PlaylistPrinter.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

// Real jobs written as PDF files at fixed resolutions, read back with poppler.
// No spooler is reachable here: the environment points CUPS at a dead socket.
class TestPrintPdf : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void threeLines_data();
    void threeLines();
    void sizeInPointsWhateverResolution_data();
    void sizeInPointsWhateverResolution();
    void pageCount_data();
    void pageCount();
    void longLineWraps();
    void wholePoints_data();
    void wholePoints();
    void bitmapFaceReplaced();
    void averageCharWidth_data();
    void averageCharWidth();
    void tabStopFromTheFaceAverage();
    void spoolerStatus_data();
    void spoolerStatus();
    void noDefaultPrinter();
    void printerCannotBeOpened();
    void errorMidJobEndsTheJob();
    void secondJobWhileBusy();

private:
    // Each name becomes a PDF in the temporary directory; data tags go into the file name as they
    // are, and a repeated name overwrites the earlier file.
    QString pdfPath(const QString &name) const { return m_dir.filePath(name + ".pdf"); }

    // Holds every PDF the tests write; it is removed with the test object unless SILLONET_KEEP_PDF
    // is set.
    QTemporaryDir m_dir;
};

namespace {

// Accented track names, so reading the text back checks that non-ASCII letters survive the PDF.
// Each name starts with a three-character number such as "01.", which threeLines uses to find the
// start of each line.
const QStringList kThreeTracks{"01. Intro.mp3", "02. Café au lait.mp3", "03. Été indien.mp3"};

// Every device-unit value the tests compute afterwards depends on the resolution set here.
void toPdf(QPrinter &printer, const QString &path, int dpi)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(dpi);
}

QFont dejaVu(int points, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

// Device units of one printed line holding text.
int lineStep(QPrinter &printer, const QFont &listFont)
{
    // Rescales the list font for the printer's vertical resolution against a 96 dpi screen, then
    // adds 2 device units to the font height. For instance, a printed font 41 dots high gives a
    // step of 43 dots.
    const QFont font = PainterSurface::printerFont(listFont, printer.logicalDpiY(), 96);
    return QFontMetrics(font, &printer).height() + 2;
}

double toPoints(double dots, int dpi)
{
    // 72 points to the inch: 600 dots at 300 dpi are 200 points.
    return dots * 72.0 / dpi;
}

} // namespace

void TestPrintPdf::initTestCase()
{
    // Without poppler nothing printed can be read back, so the whole case is skipped rather than
    // failed.
    if (!PdfTools::available())
        QSKIP("poppler-utils (pdfinfo, pdftotext, pdffonts) is not installed");
    QVERIFY(m_dir.isValid());
    // SILLONET_KEEP_PDF=1 keeps the printed pages for a look at them.
    if (qEnvironmentVariableIsSet("SILLONET_KEEP_PDF")) {
        m_dir.setAutoRemove(false);
        qInfo("pages kept in %s", qPrintable(m_dir.path()));
    }
    // The _data functions build rows from AppFonts::windowFont(), so the font has to be registered
    // here, before any of them runs.
    AppFonts::registerWindowFont();
}

void TestPrintPdf::threeLines_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("dpi");
    QTest::newRow("window font, 300 dpi") << AppFonts::windowFont() << 300;
    QTest::newRow("window font, 600 dpi") << AppFonts::windowFont() << 600;
    QTest::newRow("DejaVu Sans 10, 300 dpi") << dejaVu(10) << 300;
    QTest::newRow("DejaVu Sans 12 bold, 1200 dpi") << dejaVu(12, true) << 1200;
}

void TestPrintPdf::threeLines()
{
    QFETCH(QFont, font);
    QFETCH(int, dpi);
    // The data tag names the file, so each row keeps its own PDF.
    const QString path = pdfPath(QTest::currentDataTag());
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, path, dpi);
    PlaylistPrinter().printJob(printer, ListLines(kThreeTracks), font);

    QCOMPARE(PdfTools::pageCount(path), 1);
    QCOMPARE(PdfTools::lines(path), kThreeTracks);
    const QList<PdfTools::Word> words = PdfTools::words(path);
    // The printable area in points; the test treats the word boxes as points too, so positions
    // compare directly.
    const QRectF area = printer.pageRect(QPrinter::Point);
    const double step = toPoints(lineStep(printer, font), dpi);
    QList<double> tops;
    for (const PdfTools::Word &word : words) {
        // Only the track numbers "01.", "02." and "03." are three characters ending in a dot. Each
        // one marks the start of a printed line, which must sit within half a point of the left
        // margin.
        if (word.text.endsWith(QLatin1Char('.')) && word.text.size() == 3) {
            QVERIFY2(qAbs(word.xMin - area.left()) < 0.5, qPrintable(word.text));
            tops << word.yMin;
        }
    }
    QCOMPARE(tops.size(), 3);
    // The first line may start up to half a point above the printable area, and no lower than one
    // line step into it.
    QVERIFY2(tops[0] >= area.top() - 0.5 && tops[0] < area.top() + step,
             qPrintable(QStringLiteral("%1 against %2").arg(tops[0]).arg(area.top())));
    // Consecutive lines lie exactly one step apart, to a hundredth of a point: a step of 43 dots
    // at 300 dpi is 10.32 points.
    QVERIFY2(qAbs(tops[1] - tops[0] - step) < 0.01, qPrintable(QString::number(tops[1] - tops[0])));
    QVERIFY(qAbs(tops[2] - tops[1] - step) < 0.01);
}

void TestPrintPdf::sizeInPointsWhateverResolution_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("face");
    QTest::newRow("DejaVu Sans 10") << dejaVu(10) << "DejaVuSans";
    QTest::newRow("DejaVu Sans 14 bold") << dejaVu(14, true) << "DejaVuSans-Bold";
    QTest::newRow("window font") << AppFonts::windowFont() << QString();
}

void TestPrintPdf::sizeInPointsWhateverResolution()
{
    QFETCH(QFont, font);
    QFETCH(QString, face);
    QList<double> heights;
    // The same word at three resolutions: its height in points must not depend on the dpi.
    for (const int dpi : {150, 300, 600}) {
        const QString path = pdfPath(QStringLiteral("size-%1").arg(dpi));
        QPrinter printer(QPrinter::HighResolution);
        toPdf(printer, path, dpi);
        PlaylistPrinter().printJob(printer, ListLines({"Café"}), font);
        const QList<PdfTools::Word> words = PdfTools::words(path);
        QCOMPARE(words.size(), 1);
        QCOMPARE(words[0].text, QStringLiteral("Café"));
        // The word box height in points, compared across resolutions below.
        heights << words[0].yMax - words[0].yMin;
        // The window font row gives no face name, so only its sizes are checked.
        if (!face.isEmpty())
            QCOMPARE(PdfTools::fontNames(path), QStringList{face});
    }
    // Heights must agree within 5% of the whole point size and lie between 0.9 and 1.6 times it,
    // so a 10 pt font gives boxes between 9 and 16 points.
    const int points = PainterSurface::wholePoints(font, 96);
    for (const double height : heights) {
        QVERIFY2(qAbs(height - heights[0]) < 0.05 * points, qPrintable(QString::number(height)));
        QVERIFY(height > points * 0.9 && height < points * 1.6);
    }
}

void TestPrintPdf::pageCount_data()
{
    QTest::addColumn<int>("linesPastFullPage");
    QTest::addColumn<int>("pages");
    // linesPastFullPage is added to the fullPage count computed in pageCount. The zero row expects
    // a page filled up to its break to open a second, empty page.
    QTest::newRow("one line short of a full page") << -1 << 1;
    QTest::newRow("full page ends with an empty page") << 0 << 2;
    QTest::newRow("one line more goes to page two") << 1 << 2;
}

void TestPrintPdf::pageCount()
{
    QFETCH(int, linesPastFullPage);
    QFETCH(int, pages);
    const QString path = pdfPath(QStringLiteral("pages"));
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, path, 300);
    const QFont font = dejaVu(10);
    const int h = lineStep(printer, font);
    // The printable height in device units at 300 dpi, the same unit as h.
    const int height = qRound(printer.pageRect(QPrinter::DevicePixel).height());
    // The first line whose end lies below twice a line height above the bottom.
    const int fullPage = (height - 2 * h) / h + 1;
    QStringList lines;
    // For instance, a height of 3300 dots with a step of 43 gives (3300 - 86) / 43 + 1 = 75 lines.
    // The lines read "01. Titre", "02. Titre" and so on, zero-padded to two digits.
    for (int i = 0; i < fullPage + linesPastFullPage; ++i)
        lines << QStringLiteral("%1. Titre").arg(i + 1, 2, 10, QLatin1Char('0'));
    PlaylistPrinter().printJob(printer, ListLines(lines), font);
    QCOMPARE(PdfTools::pageCount(path), pages);
    QCOMPARE(PdfTools::lines(path), lines);
    const QList<PdfTools::Word> words = PdfTools::words(path);
    // The test counts pages from zero. The last word is on the second page only when lines
    // overflow; in the zero row that page is empty, so the last word stays on page 0.
    QCOMPARE(words.last().page, linesPastFullPage > 0 ? 1 : 0);
}

void TestPrintPdf::longLineWraps()
{
    const QString path = pdfPath(QStringLiteral("long"));
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, path, 300);
    // Eighty m's with no space cannot break between words, so the run itself must be split to stay
    // inside the right margin; "b" follows as a line of its own.
    PlaylistPrinter().printJob(printer, ListLines({QString(80, QLatin1Char('m')), "b"}),
                               dejaVu(10));
    const QList<PdfTools::Word> words = PdfTools::words(path);
    // Exactly two pieces, both at the left margin, the second one lower; together they keep all 80
    // letters.
    QCOMPARE(words.size(), 3);
    const double left = printer.pageRect(QPrinter::Point).left();
    QVERIFY(qAbs(words[0].xMin - left) < 0.5 && qAbs(words[1].xMin - left) < 0.5);
    QVERIFY(words[1].yMin > words[0].yMin);
    QVERIFY(words[0].xMax <= printer.pageRect(QPrinter::Point).right() + 0.5);
    QCOMPARE(words[0].text.size() + words[1].text.size(), 80);
    QCOMPARE(words[2].text, QStringLiteral("b"));
}

void TestPrintPdf::wholePoints_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<qreal>("screenDpi");
    QTest::addColumn<int>("points");
    QFont pixels11;
    pixels11.setPixelSize(11);
    QFont pixels16;
    pixels16.setPixelSize(16);
    QFont points10half;
    points10half.setPointSizeF(10.5);
    // Pixel sizes turn into points at the screen dpi: 11 px at 96 dpi is 8.25 pt, so 8; at 120 dpi
    // it is 6.6 pt, so 7; 16 px at 96 dpi is exactly 12.
    QTest::newRow("11 px at 96 dpi") << pixels11 << 96.0 << 8;
    QTest::newRow("11 px at 120 dpi") << pixels11 << 120.0 << 7;
    QTest::newRow("16 px at 96 dpi") << pixels16 << 96.0 << 12;
    // 10.5 pt is expected to round to 11. A font sized in points ignores the screen dpi, so 10 pt
    // stays 10 at 144 dpi.
    QTest::newRow("10.5 pt") << points10half << 96.0 << 11;
    QTest::newRow("10 pt") << dejaVu(10) << 144.0 << 10;
}

void TestPrintPdf::wholePoints()
{
    QFETCH(QFont, font);
    QFETCH(qreal, screenDpi);
    QFETCH(int, points);
    QCOMPARE(PainterSurface::wholePoints(font, screenDpi), points);
    // The printer font's pixel size is the whole points scaled to 600 dpi: 8 pt gives qRound(8 *
    // 600 / 72) = 67 pixels.
    QCOMPARE(PainterSurface::printerFont(font, 600, screenDpi).pixelSize(),
             qRound(points * 600 / 72.0));
}

void TestPrintPdf::bitmapFaceReplaced()
{
    // Whatever family the window font has, the printer font must resolve to a smoothly scalable
    // family and keep the italic. DejaVu Sans keeps its own family.
    QFont list = AppFonts::windowFont();
    list.setItalic(true);
    const QFont printed = PainterSurface::printerFont(list, 300, 96);
    QVERIFY(QFontDatabase::isSmoothlyScalable(QFontInfo(printed).family()));
    QVERIFY(printed.italic());
    QCOMPARE(QFontInfo(PainterSurface::printerFont(dejaVu(10), 300, 96)).family(),
             QStringLiteral("DejaVu Sans"));
}

void TestPrintPdf::averageCharWidth_data()
{
    QTest::addColumn<QFont>("font");
    QTest::newRow("window font") << AppFonts::windowFont();
    QFont dejaVuPixels(QStringLiteral("DejaVu Sans"));
    dejaVuPixels.setPixelSize(40);
    QTest::newRow("DejaVu Sans 40 px") << dejaVuPixels;
}

void TestPrintPdf::averageCharWidth()
{
    QFETCH(QFont, font);
    const QFontMetrics metrics(font);
    const int width = PainterSurface::averageCharWidth(metrics);
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const double mean = metrics.horizontalAdvance(letters) / double(letters.size());
    // The helper's width must lie between 0.6 and 1.2 times the mean advance of the 52 letters:
    // with a mean of 10 pixels, any width from 6 to 12 passes.
    QVERIFY2(width >= mean * 0.6 && width <= mean * 1.2,
             qPrintable(QStringLiteral("%1 against a mean of %2").arg(width).arg(mean)));
}

void TestPrintPdf::spoolerStatus_data()
{
    // The statuses libcups reports for a job handed over, by IPP's classes.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("accepted");
    // Only the successful class, 0x0000 through 0x00FF, counts as accepted. Every other class, the
    // CUPS-specific 0x1000 value and a negative status must be refused.
    QTest::newRow("successful-ok") << 0x0000 << true;
    QTest::newRow("ok-ignored-or-substituted-attributes") << 0x0001 << true;
    QTest::newRow("ok-conflicting-attributes") << 0x0002 << true;
    QTest::newRow("ok-events-complete") << 0x0007 << true;
    QTest::newRow("ok-too-many-events") << 0x0008 << true;
    QTest::newRow("last of the successful class") << 0x00FF << true;
    QTest::newRow("informational") << 0x0100 << false;
    QTest::newRow("redirection-other-site") << 0x0200 << false;
    QTest::newRow("client-error-bad-request") << 0x0400 << false;
    QTest::newRow("client-error-not-found") << 0x0406 << false;
    QTest::newRow("server-error-internal-error") << 0x0500 << false;
    QTest::newRow("server-error-not-accepting-jobs") << 0x0506 << false;
    QTest::newRow("cups authentication canceled") << 0x1000 << false;
    QTest::newRow("cups invalid") << -1 << false;
}

void TestPrintPdf::spoolerStatus()
{
    QFETCH(int, status);
    QTEST(PainterSurface::spoolerAccepted(status), "accepted");
}

void TestPrintPdf::tabStopFromTheFaceAverage()
{
    // DejaVu Sans gives an average width from its tables narrower than its x:
    // the stop after a tab follows the average.
    const QString path = pdfPath(QStringLiteral("tab"));
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, path, 300);
    const QFontMetrics metrics(PainterSurface::printerFont(dejaVu(10), 300, 96), &printer);
    // The check only has meaning when the average differs from the width of x, since a stop
    // computed from x would then land somewhere else.
    QVERIFY(metrics.averageCharWidth() > 0);
    QVERIFY(metrics.averageCharWidth() != metrics.horizontalAdvance(QLatin1Char('x')));
    PlaylistPrinter().printJob(printer, ListLines({QStringLiteral("A\tB")}), dejaVu(10));
    const QList<PdfTools::Word> words = PdfTools::words(path);
    QCOMPARE(words.size(), 2);
    // The expected stop is eight average widths from the left margin, in points: an average of 25
    // dots at 300 dpi gives 200 dots, which is 48 points.
    const double stop = toPoints(8 * metrics.averageCharWidth(), 300);
    const double left = printer.pageRect(QPrinter::Point).left();
    QVERIFY2(qAbs(words[1].xMin - left - stop) < 0.5,
             qPrintable(QStringLiteral("%1 against %2").arg(words[1].xMin - left).arg(stop)));
}

void TestPrintPdf::noDefaultPrinter()
{
    PlaylistPrinter printer;
    int dialogs = 0;
    // Accepts any dialog but counts it, so a dialog shown before the missing printer is noticed
    // would show up in the count.
    printer.setDialogRunner([&dialogs](QPrintDialog &) {
        ++dialogs;
        return true;
    });
    // Both setup and print must throw EPrinter with the same message before any dialog opens;
    // afterwards no QPrinter is kept.
    for (const bool setup : {false, true}) {
        try {
            if (setup)
                printer.setup(nullptr);
            else
                printer.print(nullptr, ListLines(kThreeTracks), dejaVu(10));
            QFAIL("no error without a printer");
        } catch (const EPrinter &error) {
            QCOMPARE(error.message(), QStringLiteral("Aucune imprimante par défaut sélectionnée"));
        }
    }
    QCOMPARE(dialogs, 0);
    QVERIFY(!printer.printer());
}

void TestPrintPdf::printerCannotBeOpened()
{
    // The folder does not exist, so the PDF cannot be created and the job cannot start.
    const QString path = m_dir.filePath(QStringLiteral("missing-folder/job.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, path, 300);
    PlaylistPrinter playlistPrinter;
    QVERIFY_THROWS_EXCEPTION(
        EPrinter, playlistPrinter.printJob(printer, ListLines(kThreeTracks), dejaVu(10)));
    // Runs the job again to read the message. A failed start must leave no file and no job in
    // progress, so the second attempt fails the same way.
    try {
        playlistPrinter.printJob(printer, ListLines(kThreeTracks), dejaVu(10));
    } catch (const EPrinter &error) {
        QCOMPARE(error.message(), QStringLiteral("Imprimante sélectionnée incorrecte"));
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(!playlistPrinter.isPrinting());
}

void TestPrintPdf::errorMidJobEndsTheJob()
{
    const QString path = pdfPath(QStringLiteral("interrupted"));
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, path, 300);
    ListLines lines(kThreeTracks);
    // Reading the third line throws, after the first two have been drawn.
    lines.onRead = [](int index) {
        if (index == 2)
            throw AppError(QStringLiteral("liste illisible"));
    };
    PlaylistPrinter playlistPrinter;
    try {
        playlistPrinter.printJob(printer, lines, dejaVu(10));
        QFAIL("the error was lost");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), QStringLiteral("liste illisible"));
    }
    // The error reaches the caller unchanged, yet the two lines already drawn end up in a readable
    // file, and the printer is free again.
    QCOMPARE(PdfTools::lines(path), kThreeTracks.mid(0, 2));
    QVERIFY(!playlistPrinter.isPrinting());
}

void TestPrintPdf::secondJobWhileBusy()
{
    const QString path = pdfPath(QStringLiteral("first"));
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, path, 300);
    QPrinter other(QPrinter::HighResolution);
    toPdf(other, pdfPath(QStringLiteral("second")), 300);
    PlaylistPrinter playlistPrinter;
    QStringList refusals;
    ListLines lines(kThreeTracks);
    // While the first job reads its second line, starting another job directly or through print
    // must each throw "Impression en cours". tryJob collects these messages so the outer job
    // carries on.
    lines.onRead = [&](int index) {
        if (index != 1)
            return;
        const auto tryJob = [&](const std::function<void()> &job) {
            try {
                job();
            } catch (const EPrinter &error) {
                refusals << error.message();
            }
        };
        tryJob([&] { playlistPrinter.printJob(other, ListLines({"x"}), dejaVu(10)); });
        tryJob([&] { playlistPrinter.print(nullptr, ListLines({"x"}), dejaVu(10)); });
    };
    playlistPrinter.printJob(printer, lines, dejaVu(10));
    QCOMPARE(refusals, QStringList(2, QStringLiteral("Impression en cours")));
    QCOMPARE(PdfTools::lines(path), kThreeTracks);
    // The refused job never created its file, and the first job still printed all three tracks.
    QVERIFY(!QFile::exists(pdfPath(QStringLiteral("second"))));
}

QTEST_MAIN(TestPrintPdf)
#include "tst_printpdf.moc"
