/*
 * Checks that SchemeContrast::isDark sorts sample schemes into light and dark, and that
 * forControlEdges leaves light schemes exactly as given. For dark schemes, it checks that the
 * edges Qt darkens out of the returned Window colour stand out from the scheme's face, while all
 * other roles are kept. followsTheSchemeWhileRunning relies on initTestCase having called
 * followScheme first: after each QApplication::setPalette, line edits and radio buttons must carry
 * the adjusted palette under a dark scheme and the plain scheme under a light one.
 */
#include "SchemeContrast.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// Qt derives a whole palette from the one colour; only WindowText is then set, so each row states
// its text colour itself.
QPalette scheme(QRgb face, QRgb text)
{
    QPalette palette(QColor::fromRgb(face));
    palette.setColor(QPalette::WindowText, QColor::fromRgb(text));
    return palette;
}

} // namespace

class TestSchemeContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void edgesOnEveryScheme_data();
    void edgesOnEveryScheme();
    void followsTheSchemeWhileRunning();
};

void TestSchemeContrast::initTestCase()
{
    SchemeContrast::followScheme();
}

// The mid grey row expects dark, so a face well short of black must still count as dark.
void TestSchemeContrast::edgesOnEveryScheme_data()
{
    QTest::addColumn<QPalette>("scheme");
    QTest::addColumn<bool>("dark");
    QTest::newRow("light grey") << scheme(0xefefef, 0x000000) << false;
    QTest::newRow("white") << scheme(0xffffff, 0x000000) << false;
    QTest::newRow("Breeze Dark") << scheme(0x2a2e32, 0xfcfcfc) << true;
    QTest::newRow("black") << scheme(0x000000, 0xffffff) << true;
    QTest::newRow("deep blue") << scheme(0x14205a, 0xffffff) << true;
    QTest::newRow("mid grey") << scheme(0x646464, 0xffffff) << true;
}

void TestSchemeContrast::edgesOnEveryScheme()
{
    QFETCH(QPalette, scheme);
    QFETCH(bool, dark);
    QCOMPARE(SchemeContrast::isDark(scheme), dark);
    const QPalette edges = SchemeContrast::forControlEdges(scheme);
    // A light scheme must come back equal in every role and group, not merely close.
    if (!dark) {
        // The style's own look, exactly.
        QCOMPARE(edges, scheme);
        return;
    }
    // Qt's style darkens the window colour into the edges of fields (140 %)
    // and radio rings (150 %); both must stand out from the face.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor face = scheme.color(group, QPalette::Window);
        // darker(140) divides the colour's value by 1.4, and darker(150) by 1.5, as the style does
        // for the two kinds of edge.
        for (const int darker : {140, 150}) {
            const QColor edge = edges.color(group, QPalette::Window).darker(darker);
            QVERIFY2(SchemeContrast::contrastRatio(edge, face) >= SchemeContrast::kEdgeContrast,
                     qPrintable(QStringLiteral("%1 on %2, darkened %3 %")
                                    .arg(edge.name(), face.name())
                                    .arg(darker)));
        }
    }
    // Nothing else changes: texts and fields keep the scheme's colours.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Base, QPalette::Text,
                                           QPalette::Button, QPalette::Highlight})
        QCOMPARE(edges.color(role), scheme.color(role));
}

// The order matters: the light scheme is set after the dark one, so it checks that the control
// palettes are dropped again.
void TestSchemeContrast::followsTheSchemeWhileRunning()
{
    const QPalette light = scheme(0xefefef, 0x000000);
    const QPalette dark = scheme(0x2a2e32, 0xfcfcfc);
    QWidget window;
    QLineEdit field(&window);
    QRadioButton item(&window);
    QWidget other(&window);

    // A new scheme drops the palettes given to classes: they come back.
    QApplication::setPalette(dark);
    for (QWidget *control : {static_cast<QWidget *>(&field), static_cast<QWidget *>(&item)})
        QCOMPARE(QApplication::palette(control).color(QPalette::Window),
                 SchemeContrast::forControlEdges(dark).color(QPalette::Window));
    // A widget of no listed class keeps the scheme's own face.
    QCOMPARE(QApplication::palette(&other).color(QPalette::Window), dark.color(QPalette::Window));

    QApplication::setPalette(light);
    for (QWidget *control : {static_cast<QWidget *>(&field), static_cast<QWidget *>(&item)})
        QCOMPARE(QApplication::palette(control).color(QPalette::Window),
                 light.color(QPalette::Window));
}

QTEST_MAIN(TestSchemeContrast)
#include "tst_schemecontrast.moc"
