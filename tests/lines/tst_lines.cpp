/*
 * Tests the line control TLine at two levels. The geometry in LineGeometry is checked through data
 * tables: plan maps a line type, box size, stored points and pen width to the points drawn and the
 * size the control should take, and resized gives the box after a change of type. Widget tests put
 * a CountingLine in a white Surface, let paints settle, then read either the paint count, to tell
 * a repaint from none, or the pixels the window received. TPen and TBrush are checked for change
 * notices and for copying through Assign.
 */
#include "Lines.h"
#include "ui_LineForm.h"

#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>
#include <limits>

namespace {

// Counts the paints, so a test can tell a repaint from none.
class CountingLine : public TLine
{
public:
    using TLine::TLine;
    // Counts every paint event delivered, including those the line asks for itself after resizing.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        TLine::paintEvent(event);
    }
};

// A white surface holding one line, shown and painted until it settles.
struct Surface
{
    QWidget window;
    // Parented to window, which is declared first and so exists when this initializer runs; the
    // window deletes it.
    CountingLine *line = new CountingLine(&window);

    Surface()
    {
        // Filled white, so any pixel the line does not draw reads as white.
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, Qt::white);
        window.setPalette(palette);
        // Big enough for a line moved to (10, 20), 100 wide and up to 30 high, as
        // rendersAtFinalPlaceOnly uses.
        window.resize(240, 120);
    }

    bool showAndSettle()
    {
        window.show();
        // False lets callers fail on QVERIFY instead of grabbing a window that was never shown.
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        settle();
        return true;
    }

    void settle()
    {
        // A paint may resize the line, which asks for another paint.
        for (int i = 0; i < 20; ++i) {
            const int before = line->paints;
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            if (line->paints == before && i > 2)
                break;
        }
    }

    // What reached the window's surface, not a fresh rendering: a stale
    // trace of an earlier paint shows here.
    QImage surface() const
    {
        return window.windowHandle()
            ->screen()
            ->grabWindow(window.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
};

// Gives the opaque QRgb that pixel() returns for an RGB32 image, so pixels can be compared
// directly.
QRgb rgb(Qt::GlobalColor color)
{
    return QColor(color).rgb();
}

} // namespace

class TestLines : public QObject
{
    Q_OBJECT

private slots:
    void placements_data();
    void placements();
    void resizing_data();
    void resizing();
    void customCorrections_data();
    void customCorrections();

    void construction();
    void penAndBrushChanges_data();
    void penAndBrushChanges();
    void ignoredCoordinateWrites();
    void samePlacementDoesNothing();
    void styleChangesRepaint();
    void formDescriptionKeepsConstructorSize();
    void rendersAtFinalPlaceOnly_data();
    void rendersAtFinalPlaceOnly();
    void dashGaps_data();
    void dashGaps();
};

void TestLines::placements_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QSize>("after");

    // The size a new line has, as construction checks.
    const QSize box(65, 65);
    // The line runs along row (height - 1) / 2: 32 in a 65 box, 4 in a 10 box, 14 in a 30 box.
    // Horizontal and vertical lines then take a thickness of 10 per pen unit, so pen 3 gives 30.
    QTest::newRow("horizontal") << int(ltHorizontal) << box << 1 << QPoint(0, 32) << QPoint(64, 32)
                                << QSize(65, 10);
    QTest::newRow("horizontal settled") << int(ltHorizontal) << QSize(196, 10) << 1 << QPoint(0, 4)
                                        << QPoint(195, 4) << QSize(196, 10);
    QTest::newRow("horizontal pen 3")
        << int(ltHorizontal) << box << 3 << QPoint(0, 32) << QPoint(64, 32) << QSize(65, 30);
    QTest::newRow("horizontal pen 3 settled") << int(ltHorizontal) << QSize(65, 30) << 3
                                              << QPoint(0, 14) << QPoint(64, 14) << QSize(65, 30);
    // An empty box still ends at width - 1, here x = -1, and takes the height of 10.
    QTest::newRow("horizontal empty")
        << int(ltHorizontal) << QSize(0, 0) << 1 << QPoint(0, 0) << QPoint(-1, 0) << QSize(0, 10);
    // 10 times this pen width does not fit in an int, so the height stops at QWIDGETSIZE_MAX.
    QTest::newRow("horizontal widest pen") << int(ltHorizontal) << box << 300000000 << QPoint(0, 32)
                                           << QPoint(64, 32) << QSize(65, QWIDGETSIZE_MAX);
    QTest::newRow("vertical") << int(ltVertical) << box << 1 << QPoint(32, 0) << QPoint(32, 64)
                              << QSize(10, 65);
    QTest::newRow("vertical settled")
        << int(ltVertical) << QSize(10, 65) << 1 << QPoint(4, 0) << QPoint(4, 64) << QSize(10, 65);
    QTest::newRow("top") << int(ltTop) << QSize(50, 20) << 1 << QPoint(0, 0) << QPoint(49, 0)
                         << QSize(50, 20);
    QTest::newRow("bottom") << int(ltBottom) << QSize(50, 20) << 1 << QPoint(0, 19)
                            << QPoint(49, 19) << QSize(50, 20);
    // Edge and diagonal lines keep the box whatever the pen, here 50 by 20 with pen 2, and end at
    // width - 1 or height - 1.
    QTest::newRow("left") << int(ltLeft) << QSize(50, 20) << 2 << QPoint(0, 0) << QPoint(0, 19)
                          << QSize(50, 20);
    QTest::newRow("right") << int(ltRight) << QSize(50, 20) << 1 << QPoint(49, 0) << QPoint(49, 19)
                           << QSize(50, 20);
    QTest::newRow("up diagonal") << int(ltUpDiagonal) << QSize(50, 20) << 1 << QPoint(0, 19)
                                 << QPoint(49, 0) << QSize(50, 20);
    QTest::newRow("down diagonal") << int(ltDownDiagonal) << QSize(50, 20) << 1 << QPoint(0, 0)
                                   << QPoint(49, 19) << QSize(50, 20);
}

void TestLines::placements()
{
    QFETCH(int, line);
    QFETCH(QSize, size);
    QFETCH(int, penWidth);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QSize, after);

    // The stored points only matter under ltCustom.
    const auto plan =
        LineGeometry::plan(TLineType(line), size, QPoint(7, 7), QPoint(9, 9), penWidth);
    QCOMPARE(plan.from, from);
    QCOMPARE(plan.to, to);
    QCOMPARE(plan.size, after);
}

void TestLines::resizing_data()
{
    QTest::addColumn<int>("oldLine");
    QTest::addColumn<int>("newLine");
    QTest::addColumn<QSize>("after");

    // From a 196 by 10 box.
    QTest::newRow("horizontal to vertical")
        << int(ltHorizontal) << int(ltVertical) << QSize(10, 196);
    QTest::newRow("horizontal to top") << int(ltHorizontal) << int(ltTop) << QSize(196, 65);
    QTest::newRow("horizontal to down")
        << int(ltHorizontal) << int(ltDownDiagonal) << QSize(196, 65);
    QTest::newRow("horizontal to left") << int(ltHorizontal) << int(ltLeft) << QSize(65, 196);
    QTest::newRow("horizontal to custom") << int(ltHorizontal) << int(ltCustom) << QSize(196, 10);
    QTest::newRow("vertical to horizontal")
        << int(ltVertical) << int(ltHorizontal) << QSize(10, 196);
    QTest::newRow("vertical to bottom") << int(ltVertical) << int(ltBottom) << QSize(10, 65);
    QTest::newRow("vertical to right") << int(ltVertical) << int(ltRight) << QSize(65, 10);
    QTest::newRow("vertical to up") << int(ltVertical) << int(ltUpDiagonal) << QSize(65, 10);
    QTest::newRow("vertical to custom") << int(ltVertical) << int(ltCustom) << QSize(196, 10);
    QTest::newRow("top to vertical") << int(ltTop) << int(ltVertical) << QSize(196, 10);
    QTest::newRow("custom to horizontal") << int(ltCustom) << int(ltHorizontal) << QSize(196, 10);
    QTest::newRow("left to right") << int(ltLeft) << int(ltRight) << QSize(196, 10);
}

void TestLines::resizing()
{
    QFETCH(int, oldLine);
    QFETCH(int, newLine);
    QFETCH(QSize, after);
    QCOMPARE(LineGeometry::resized(TLineType(oldLine), TLineType(newLine), QSize(196, 10)), after);
}

void TestLines::customCorrections_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("drawnFrom");
    QTest::addColumn<QPoint>("drawnTo");
    QTest::addColumn<QSize>("after");

    const QSize box(65, 65);
    // Negative coordinates clamp to 0. The box grows to the larger coordinate plus one on each
    // axis but never shrinks: To at x 200 gives width 201, and From (100, 80) with To (70, 90)
    // gives 101 by 91.
    QTest::newRow("new control") << box << QPoint(0, 0) << QPoint(35, 35) << QPoint(0, 0)
                                 << QPoint(35, 35) << box;
    QTest::newRow("negatives clamp")
        << box << QPoint(-5, -3) << QPoint(10, -1) << QPoint(0, 0) << QPoint(10, 0) << box;
    QTest::newRow("last column fits")
        << box << QPoint(0, 0) << QPoint(64, 64) << QPoint(0, 0) << QPoint(64, 64) << box;
    QTest::newRow("ToX 200 grows") << box << QPoint(0, 0) << QPoint(200, 35) << QPoint(0, 0)
                                   << QPoint(200, 35) << QSize(201, 65);
    QTest::newRow("larger of both") << box << QPoint(100, 80) << QPoint(70, 90) << QPoint(100, 80)
                                    << QPoint(70, 90) << QSize(101, 91);
    QTest::newRow("never shrinks") << QSize(201, 65) << QPoint(0, 0) << QPoint(10, 35)
                                   << QPoint(0, 0) << QPoint(10, 35) << QSize(201, 65);
    const int most = std::numeric_limits<int>::max();
    // int's maximum plus one cannot be held, so the size stops at QWIDGETSIZE_MAX on both axes.
    QTest::newRow("largest coordinates")
        << box << QPoint(0, 0) << QPoint(most, most) << QPoint(0, 0) << QPoint(most, most)
        << QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void TestLines::customCorrections()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, drawnFrom);
    QFETCH(QPoint, drawnTo);
    QFETCH(QSize, after);

    const auto plan = LineGeometry::plan(ltCustom, size, from, to, 1);
    QCOMPARE(plan.from, drawnFrom);
    QCOMPARE(plan.to, drawnTo);
    QCOMPARE(plan.size, after);
}

void TestLines::construction()
{
    TLine line;
    QCOMPARE(line.size(), QSize(65, 65));
    QCOMPARE(line.Line(), ltCustom);
    QCOMPARE(QPoint(line.FromX(), line.FromY()), QPoint(0, 0));
    QCOMPARE(QPoint(line.ToX(), line.ToY()), QPoint(35, 35));
    QCOMPARE(line.Pen().Color(), QColor(Qt::black));
    QCOMPARE(line.Pen().Width(), 1);
    QCOMPARE(line.Pen().Style(), Qt::SolidLine);
    QCOMPARE(line.Pen().Mode(), QPainter::CompositionMode_SourceOver);
    QCOMPARE(line.Brush().Color(), QColor(Qt::white));
    QCOMPARE(line.Brush().Style(), Qt::SolidPattern);
    // Painted inside its parent with no native window of its own, and it takes no keyboard focus.
    QVERIFY(!line.testAttribute(Qt::WA_NativeWindow));
    QCOMPARE(line.focusPolicy(), Qt::NoFocus);
}

void TestLines::penAndBrushChanges_data()
{
    QTest::addColumn<std::function<void(TPen &, TBrush &)>>("change");
    // notices is how many change callbacks fire. Setting an equal value fires none; a negative
    // width still counts as a change and must leave Width non-negative.
    QTest::addColumn<int>("notices");
    using Change = std::function<void(TPen &, TBrush &)>;
    QTest::newRow("pen colour") << Change([](TPen &p, TBrush &) { p.setColor(Qt::red); }) << 1;
    QTest::newRow("same pen colour")
        << Change([](TPen &p, TBrush &) { p.setColor(Qt::black); }) << 0;
    QTest::newRow("pen width") << Change([](TPen &p, TBrush &) { p.setWidth(3); }) << 1;
    QTest::newRow("negative pen width") << Change([](TPen &p, TBrush &) { p.setWidth(-4); }) << 1;
    QTest::newRow("pen style") << Change([](TPen &p, TBrush &) { p.setStyle(Qt::DotLine); }) << 1;
    QTest::newRow("pen mode") << Change([](TPen &p, TBrush &) {
        p.setMode(QPainter::RasterOp_SourceXorDestination);
    }) << 1;
    QTest::newRow("brush colour") << Change([](TPen &, TBrush &b) { b.setColor(Qt::blue); }) << 1;
    QTest::newRow("same brush style")
        << Change([](TPen &, TBrush &b) { b.setStyle(Qt::SolidPattern); }) << 0;
    QTest::newRow("brush style") << Change([](TPen &, TBrush &b) { b.setStyle(Qt::NoBrush); }) << 1;
}

// Each attribute change reaches the owner's one handler; Assign copies every
// attribute, reports once, and leaves the two objects apart.
void TestLines::penAndBrushChanges()
{
    QFETCH(std::function<void(TPen &, TBrush &)>, change);
    QFETCH(int, notices);

    TPen pen;
    TBrush brush;
    int heard = 0;
    // Pen and brush share one counter, as both report to the one owner.
    pen.setOnChange([&] { ++heard; });
    brush.setOnChange([&] { ++heard; });
    change(pen, brush);
    QCOMPARE(heard, notices);
    QVERIFY(pen.Width() >= 0);

    TPen penCopy;
    TBrush brushCopy;
    int copyHeard = 0;
    penCopy.setOnChange([&] { ++copyHeard; });
    brushCopy.setOnChange([&] { ++copyHeard; });
    // The copies start from the same defaults, so Assign fires as many notices as the original
    // change did: one for a red pen, none for the same black.
    penCopy.Assign(pen);
    brushCopy.Assign(brush);
    QCOMPARE(copyHeard, notices);
    QCOMPARE(penCopy.toQPen(), pen.toQPen());
    QCOMPARE(penCopy.Mode(), pen.Mode());
    QCOMPARE(brushCopy.toQBrush(), brush.toQBrush());

    // A later change of the source leaves the copy as it was.
    pen.setColor(Qt::green);
    brush.setColor(Qt::green);
    QVERIFY(penCopy.Color() != QColor(Qt::green));
    QVERIFY(brushCopy.Color() != QColor(Qt::green));
    // The source's handler still hears its own two later changes.
    QCOMPARE(heard, notices + 2);
}

void TestLines::ignoredCoordinateWrites()
{
    TLine line;
    // Under a non-custom type, coordinate writes are dropped: FromX stays 0 and ToY stays 35.
    line.setLine(ltDownDiagonal);
    line.setFromX(3);
    line.setToY(7);
    QCOMPARE(line.FromX(), 0);
    QCOMPARE(line.ToY(), 35);

    // After a paint the points are those drawn, and a switch back to ltCustom
    // keeps them rather than the ignored writes.
    QImage image(line.size(), QImage::Format_RGB32);
    // render runs a paint, which stores the drawn points; a down diagonal in 65 by 65 ends at (64,
    // 64).
    line.render(&image);
    QCOMPARE(QPoint(line.ToX(), line.ToY()), QPoint(64, 64));
    line.setLine(ltCustom);
    QCOMPARE(QPoint(line.ToX(), line.ToY()), QPoint(64, 64));
    // Back under ltCustom, writes take effect again.
    line.setToX(12);
    QCOMPARE(line.ToX(), 12);
}

void TestLines::samePlacementDoesNothing()
{
    Surface s;
    s.line->setLine(ltHorizontal);
    QVERIFY(s.showAndSettle());
    const int paints = s.line->paints;
    QVERIFY(paints > 0);
    const QSize size = s.line->size();

    // The same type and the same height again must neither resize nor schedule a paint.
    s.line->setLine(ltHorizontal);
    s.line->setHeight(s.line->height());
    s.settle();
    QCOMPARE(s.line->paints, paints);
    QCOMPARE(s.line->size(), size);
}

void TestLines::styleChangesRepaint()
{
    Surface s;
    s.line->setLine(ltHorizontal);
    QVERIFY(s.showAndSettle());
    // A horizontal line with pen 1 is 10 high.
    QCOMPARE(s.line->height(), 10);

    int paints = s.line->paints;
    // Changing the brush through the accessor reaches the line and repaints it; QTRY waits because
    // the paint is posted.
    s.line->Brush().setColor(Qt::red);
    QTRY_VERIFY(s.line->paints > paints);

    paints = s.line->paints;
    TPen pen;
    pen.setWidth(2);
    s.line->setPen(pen);
    QTRY_VERIFY(s.line->paints > paints);
    s.settle();
    // Pen width 2 gives a height of 2 times 10.
    QCOMPARE(s.line->height(), 20);

    // Copying an equal pen changes nothing.
    paints = s.line->paints;
    s.line->setPen(pen);
    s.settle();
    QCOMPARE(s.line->paints, paints);
}

void TestLines::formDescriptionKeepsConstructorSize()
{
    QWidget form;
    Ui::LineForm ui;
    ui.setupUi(&form);
    QCOMPARE(ui.Line1->Line(), ltHorizontal);
    QCOMPARE(ui.Line1->pos(), QPoint(8, 20));
    // Pen and brush attributes the form sets; those it leaves out keep theirs.
    QCOMPARE(ui.Line1->Pen().Style(), Qt::DashLine);
    QCOMPARE(ui.Line1->Pen().Color(), QColor(Qt::black));
    QCOMPARE(ui.Line1->Brush().Color(), QColor(Qt::blue));
    QCOMPARE(ui.Line1->Brush().Style(), Qt::NoBrush);
    // The form leaves the constructor's 65 by 65 until the first paint.
    QCOMPARE(ui.Line1->size(), QSize(65, 65));

    QImage image(ui.Line1->size(), QImage::Format_RGB32);
    ui.Line1->render(&image);
    // The paint shrinks the control to 65 by 10 and keeps the From point drawn at y 32 in the
    // 65-high box.
    QCOMPARE(ui.Line1->size(), QSize(65, 10));
    QCOMPARE(QPoint(ui.Line1->FromX(), ui.Line1->FromY()), QPoint(0, 32));
}

void TestLines::rendersAtFinalPlaceOnly_data()
{
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<int>("row");
    // row is (10 × pen − 1) / 2 within the settled box: 4 for pen 1, 14 for pen 3.
    QTest::newRow("pen 1") << 1 << 4;
    QTest::newRow("pen 3") << 3 << 14;
}

void TestLines::rendersAtFinalPlaceOnly()
{
    QFETCH(int, penWidth);
    QFETCH(int, row);

    Surface s;
    s.line->move(10, 20);
    s.line->setWidth(100);
    s.line->setPenWidth(penWidth);
    s.line->setLine(ltHorizontal);
    QVERIFY(s.showAndSettle());
    // Width 100 is kept and the height becomes 10 per pen unit once the line has settled.
    QCOMPARE(s.line->size(), QSize(100, 10 * penWidth));
    // The first paint drew at y = 32 and resized; the second drew at the end place.
    QVERIFY(s.line->paints >= 2);

    const QImage image = s.surface();
    const int y = 20 + row;
    // In window coordinates the line starts at x 10 and its last painted pixel is 10 + 98.
    QCOMPARE(image.pixel(10, y), rgb(Qt::black));
    QCOMPARE(image.pixel(108, y), rgb(Qt::black));
    // The end point is not painted.
    QCOMPARE(image.pixel(109, y), rgb(Qt::white));
    QCOMPARE(image.pixel(9, y), rgb(Qt::white));
    // Nothing is left of the first paint, made while the control was 65 high.
    for (int x = 0; x < image.width(); ++x)
        QCOMPARE(image.pixel(x, 20 + 32), rgb(Qt::white));
}

void TestLines::dashGaps_data()
{
    QTest::addColumn<int>("brushStyle");
    QTest::addColumn<QRgb>("gap");
    // With a solid brush the gaps between dashes take the brush colour; with no brush the white
    // window shows through.
    QTest::newRow("solid brush") << int(Qt::SolidPattern) << rgb(Qt::red);
    QTest::newRow("no brush") << int(Qt::NoBrush) << rgb(Qt::white);
}

void TestLines::dashGaps()
{
    QFETCH(int, brushStyle);
    QFETCH(QRgb, gap);

    Surface s;
    s.line->setWidth(100);
    s.line->setLine(ltHorizontal);
    s.line->Pen().setStyle(Qt::DashLine);
    s.line->Brush().setColor(Qt::red);
    s.line->Brush().setStyle(Qt::BrushStyle(brushStyle));
    QVERIFY(s.showAndSettle());

    const QImage image = s.surface();
    int dashes = 0;
    int gaps = 0;
    // The line sits at the window's origin, on row 4 of its 10-high box. x 99, the unpainted end
    // point, is left out, so every scanned pixel must be either dash or gap.
    for (int x = 0; x < 99; ++x) {
        const QRgb pixel = image.pixel(x, 4);
        dashes += pixel == rgb(Qt::black);
        gaps += pixel == gap;
    }
    QVERIFY(dashes > 0);
    QVERIFY(gaps > 0);
    QCOMPARE(dashes + gaps, 99);
}

QTEST_MAIN(TestLines)
#include "tst_lines.moc"
