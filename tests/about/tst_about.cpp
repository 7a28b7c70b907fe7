/*
 * Checks the about dialog TFAbout and its launcher TAboutBox: the fixed layout and texts, the
 * engraved rule as pixels on screen, the contrast rules of AboutPalette, the beep at each opening,
 * failed creation, and which keys close the dialog. Controls are found by object name through
 * AboutParts. Work on the modal dialog goes through NextModal::answer callbacks, which get the
 * dialog that Execute opens. Beep is silenced once and its count is reset before each test, so
 * counts start from zero.
 */
#include "About.h"
#include "AboutPalette.h"
#include "AppError.h"
#include "AppFonts.h"
#include "Beep.h"
#include "FAbout.h"
#include "Lines.h"
#include "MemoryText.h"
#include "NextModal.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>
#include <new>

namespace {

// The dialog's controls, found by their object names.
struct AboutParts
{
    // Looks up every control once, at construction, so a missing name stops the run before any
    // check uses it.
    explicit AboutParts(const QWidget *dialog)
        : Image1(find<QLabel>(dialog, "Image1")), lblPhysMem(find<QLabel>(dialog, "lblPhysMem")),
          lblPhysRes(find<QLabel>(dialog, "lblPhysRes")), Line1(find<TLine>(dialog, "Line1")),
          Line2(find<TLine>(dialog, "Line2")), Label1(find<QLabel>(dialog, "Label1")),
          Label2(find<QLabel>(dialog, "Label2")), Label3(find<QLabel>(dialog, "Label3")),
          Button1(find<QPushButton>(dialog, "Button1"))
    {
    }

    template <typename T> static T *find(const QWidget *dialog, const char *name)
    {
        T *found = dialog->findChild<T *>(QString::fromLatin1(name));
        // qFatal ends the whole run with the missing name, instead of a null pointer crashing a
        // later check with no hint.
        if (!found)
            qFatal("the about dialog has no %s", name);
        return found;
    }

    QLabel *Image1;
    QLabel *lblPhysMem;
    QLabel *lblPhysRes;
    TLine *Line1;
    TLine *Line2;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QPushButton *Button1;
};

// Repeats the processing because handling one batch of events can post more, such as deferred
// layouts and repaints; the pixel checks need them all done.
void settle()
{
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void layout();
    void engravedRule();
    void contrastRatio_data();
    void contrastRatio();
    void paletteUnderTheme_data();
    void paletteUnderTheme();
    void darkThemeKeepsLightFace();
    void executeFillsTextsAndBeepsEachTime();
    void failedCreation_data();
    void failedCreation();
    void keys_data();
    void keys();
    void closeButtonCloses();
};

void TestAbout::initTestCase()
{
    // Silenced so a test run makes no sound, while Beep::count still records each beep.
    Beep::setSilent(true);
    // Registered before any dialog is built, so the dialog's font is available to it.
    AppFonts::registerWindowFont();
}

void TestAbout::init()
{
    // Each test counts beeps from zero.
    Beep::resetCount();
}

void TestAbout::layout()
{
    TFAbout dialog;
    const AboutParts ui(&dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("A propos de..."));
    // Fixed at 294 by 268: the minimum and maximum sizes are equal.
    QCOMPARE(dialog.size(), QSize(294, 268));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // Only the close button may show in the title bar.
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowContextHelpButtonHint)));
    QCOMPARE(dialog.font().pixelSize(), 11);

    // The image starts 4 pixels left of and above the client area and is 298 wide, 4 more than the
    // dialog, so it overflows both edges.
    QCOMPARE(ui.Image1->geometry(), QRect(-4, -4, 298, 81));
    QCOMPARE(ui.Image1->pixmap().size(), QSize(298, 81));
    QCOMPARE(ui.Button1->geometry(), QRect(208, 223, 74, 26));
    QCOMPARE(ui.Button1->text(), QStringLiteral("OK"));
    // Neither default nor auto-default, yet the keys test expects Return and Enter to close the
    // dialog.
    QVERIFY(!ui.Button1->isDefault());
    QVERIFY(!ui.Button1->autoDefault());
    // Button1 is the only child that can take the focus.
    for (QWidget *child : dialog.findChildren<QWidget *>())
        QCOMPARE(child->focusPolicy() != Qt::NoFocus, child == ui.Button1);

    // The memory lines, read by the creation.
    const auto figures = MemoryText::readFigures();
    // The dialog read memory when it was created; reading again here expects the total to be
    // unchanged in between.
    QCOMPARE(ui.lblPhysMem->text(),
             MemoryText::physMemLine(figures.totalBytes, MemoryText::thousandsSeparator()));
    // The free share depends on the machine, so only the line's shape is checked: one to three
    // digits.
    QVERIFY(QRegularExpression(QStringLiteral("^Ressources système      : \\d{1,3}% libre\\.$"))
                .match(ui.lblPhysRes->text())
                .hasMatch());
    // Creating the dialog beeps once.
    QCOMPARE(Beep::count(), 1);

    const QList<std::pair<QLabel *, QPoint>> labels = {{ui.lblPhysMem, {86, 173}},
                                                       {ui.lblPhysRes, {86, 193}},
                                                       {ui.Label1, {88, 96}},
                                                       {ui.Label2, {88, 120}},
                                                       {ui.Label3, {88, 136}}};
    // Each label sits at its place, is 13 high and exactly as wide as its text needs, and shows
    // plain text rather than rich text.
    for (const auto &[label, place] : labels) {
        QCOMPARE(label->pos(), place);
        QCOMPARE(label->height(), 13);
        QCOMPARE(label->width(), label->sizeHint().width());
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    QVERIFY(ui.Label1->font().bold());
    QVERIFY(!ui.Label2->font().bold());

    // setLabelText resizes the label to the new text, and its height stays 13.
    TFAbout::setLabelText(ui.Label2, QStringLiteral("Une version bien plus longue"));
    QCOMPARE(ui.Label2->width(), ui.Label2->sizeHint().width());
    QCOMPARE(ui.Label2->height(), 13);
}

void TestAbout::engravedRule()
{
    TFAbout dialog;
    const AboutParts ui(&dialog);
    // Both rules start 65 high and come down to 10 only once the dialog is shown. QTRY waits for
    // Line2, and settle waits for the remaining repaints, before Line1's geometry is checked.
    QCOMPARE(ui.Line1->height(), 65);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE(ui.Line2->height(), 10);
    settle();
    QCOMPARE(ui.Line1->geometry(), QRect(86, 158, 196, 10));

    // What reached the dialog's surface, stale traces included.
    const QImage image = dialog.windowHandle()
                             ->screen()
                             ->grabWindow(dialog.winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QRgb face = dialog.palette().color(QPalette::Window).rgb();
    const QRgb black = QColor(Qt::black).rgb();
    const QRgb white = QColor(Qt::white).rgb();
    // The rule covers x 86 to 281 and y 158 to 167. Its black row is y 162 and its white row y
    // 163, both from x 86 to 280, so column 281 and the rows above and below keep the face colour.
    for (int x = 86; x <= 280; ++x) {
        QCOMPARE(image.pixel(x, 162), black);
        QCOMPARE(image.pixel(x, 163), white);
    }
    for (int y : {161, 162, 163, 164})
        QCOMPARE(image.pixel(281, y), face);
    // Left of the rule, and just above and below its first column, the face shows.
    QCOMPARE(image.pixel(85, 162), face);
    QCOMPARE(image.pixel(86, 161), face);
    QCOMPARE(image.pixel(86, 164), face);
    // Where the lines drew while they were 65 high, nothing is left.
    for (int x = 86; x <= 281; ++x) {
        // Rows 190 and 191 lie inside the old 65-high span from y 158 but outside the 10-high one.
        QCOMPARE(image.pixel(x, 190), face);
        QCOMPARE(image.pixel(x, 191), face);
    }
}

void TestAbout::contrastRatio_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<double>("ratio");
    // Black on white gives the largest ratio, 21, and swapping the two colours does not change it.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
    // A colour against itself gives the smallest ratio, 1.
    QTest::newRow("same colour") << QColor(0x31363b) << QColor(0x31363b) << 1.0;
    // WCAG's own reference: #777 on white just misses 4.5.
    QTest::newRow("grey 77 on white") << QColor(0x777777) << QColor(Qt::white) << 4.48;
    // Black text on this dark face reaches only 1.72, far under 4.5.
    QTest::newRow("black on a dark face") << QColor(Qt::black) << QColor(0x31363b) << 1.72;
}

void TestAbout::contrastRatio()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(double, ratio);
    // Compared at two decimals after rounding, so the row 4.48 accepts any result from 4.475 up to
    // just under 4.485.
    QCOMPARE(qRound(AboutPalette::contrastRatio(first, second) * 100), qRound(ratio * 100));
}

void TestAbout::paletteUnderTheme_data()
{
    QTest::addColumn<QColor>("themeFace");
    QTest::addColumn<QColor>("dialogFace");
    // The face the dialog falls back to when black text would be too faint on the theme's own
    // face.
    const QColor own = QColor::fromRgb(AboutPalette::kLightFace);
    // A theme face is kept when black on it reaches 4.5 and replaced by kLightFace otherwise.
    QTest::newRow("light face kept") << QColor(0xefefef) << QColor(0xefefef);
    QTest::newRow("classic face kept") << QColor(0xd4d0c8) << QColor(0xd4d0c8);
    QTest::newRow("dark face replaced") << QColor(0x31363b) << own;
    QTest::newRow("black face replaced") << QColor(Qt::black) << own;
    // Black on this grey reaches 4.5 only just: still the theme's.
    QTest::newRow("mid grey kept") << QColor(0x767676) << QColor(0x767676);
    // 0x707070 falls under 4.5 and is replaced, so the threshold lies between the two greys.
    QTest::newRow("darker grey replaced") << QColor(0x707070) << own;
}

void TestAbout::paletteUnderTheme()
{
    QFETCH(QColor, themeFace);
    QFETCH(QColor, dialogFace);
    QPalette theme(themeFace);
    // The theme's text is white, yet the dialog uses black text on whichever face it picks.
    theme.setColor(QPalette::WindowText, Qt::white);
    const QPalette colours = AboutPalette::forTheme(theme);
    QCOMPARE(colours.color(QPalette::Window), dialogFace);
    QCOMPARE(colours.color(QPalette::WindowText), QColor(Qt::black));
    // The button's text must also reach 4.5 against the button's own face.
    QVERIFY(AboutPalette::contrastRatio(colours.color(QPalette::ButtonText),
                                        colours.color(QPalette::Button)) >= 4.5);
    // Both halves of the engraved rule stand out from the face.
    QVERIFY(QColor(Qt::black).lightness() < dialogFace.lightness());
    QVERIFY(QColor(Qt::white).lightness() > dialogFace.lightness());
}

void TestAbout::darkThemeKeepsLightFace()
{
    // The application palette is changed for this test alone and put back after the dialog is
    // gone.
    const QPalette before = QApplication::palette();
    QPalette dark(QColor(0x31363b));
    dark.setColor(QPalette::WindowText, QColor(0xfcfcfc));
    QApplication::setPalette(dark);
    {
        TFAbout dialog;
        const AboutParts ui(&dialog);
        dialog.setTexts(QStringLiteral("Sillonet"), QStringLiteral("Version 1.0"),
                        QStringLiteral("Copyright"));
        // Rendered with grab(), so the dialog need not be shown.
        const QImage image = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // A point in the middle of the dialog stands for its face, which must be the light face
        // although the theme is dark.
        const QColor face(image.pixel(150, 150));
        QCOMPARE(face, QColor::fromRgb(AboutPalette::kLightFace));
        for (QLabel *label : {ui.Label1, ui.Label2, ui.Label3, ui.lblPhysMem, ui.lblPhysRes}) {
            QCOMPARE(label->palette().color(label->foregroundRole()), QColor(Qt::black));
            // Each label's corner shows the same face, so no label paints the theme's dark colour
            // behind its text.
            QCOMPARE(QColor(image.pixel(label->geometry().topLeft())), face);
        }
        // The button text must reach 4.5 under the dark theme too.
        QVERIFY(AboutPalette::contrastRatio(ui.Button1->palette().color(QPalette::ButtonText),
                                            ui.Button1->palette().color(QPalette::Button)) >= 4.5);
    }
    QApplication::setPalette(before);
}

void TestAbout::executeFillsTextsAndBeepsEachTime()
{
    TAboutBox box;
    box.setProductName(QStringLiteral("Sillonet"));
    box.setVersion(QStringLiteral("Version 1.0"));

    QStringList texts;
    // Runs against the dialog Execute opens. It records the three texts and whether Label1 is as
    // wide as its text, then clicks OK.
    const auto step = NextModal::answer<TFAbout>([&](TFAbout *dialog) {
        const AboutParts ui(dialog);
        texts << ui.Label1->text() << ui.Label2->text() << ui.Label3->text();
        texts << QString::number(ui.Label1->width() == ui.Label1->sizeHint().width());
        ui.Button1->click();
    });
    // Execute answers false even after OK.
    QCOMPARE(box.Execute(), false);
    QVERIFY(step.answered());
    QVERIFY(!step.leftOpen());
    QCOMPARE(texts, QStringList({"Sillonet", "Version 1.0", box.Copyright(), "1"}));
    // One opening, one beep.
    QCOMPARE(Beep::count(), 1);

    // A second opening makes a fresh dialog, which beeps again; an empty
    // product name still opens it.
    box.setProductName(QString());
    // Starts non-empty so that an empty Label1 shows the empty name really reached the dialog.
    QString productName = QStringLiteral("unset");
    const auto again = NextModal::answer<TFAbout>([&](TFAbout *dialog) {
        const AboutParts ui(dialog);
        productName = ui.Label1->text();
        ui.Button1->click();
    });
    QCOMPARE(box.Execute(), false);
    QVERIFY(again.answered());
    QCOMPARE(productName, QString());
    // The second opening makes a second beep.
    QCOMPARE(Beep::count(), 2);
    QVERIFY(!QApplication::activeModalWidget());
    // No top-level widget remains, so the dialog is gone after each opening.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestAbout::failedCreation_data()
{
    // 0 throws AppError, 1 throws std::bad_alloc, 2 returns no dialog.
    QTest::addColumn<int>("failure");
    QTest::newRow("application error") << 0;
    QTest::newRow("out of memory") << 1;
    QTest::newRow("no dialog") << 2;
}

void TestAbout::failedCreation()
{
    QFETCH(int, failure);
    TAboutBox box;
    // The factory takes the place of the dialog's construction, so each failure happens where the
    // dialog would be made.
    box.setDialogFactory([failure](QWidget *) -> std::unique_ptr<TFAbout> {
        if (failure == 0)
            throw AppError(QStringLiteral("Ressource introuvable"));
        if (failure == 1)
            throw std::bad_alloc();
        return nullptr;
    });
    const auto step = NextModal::answer<TFAbout>([](TFAbout *) {});
    // Each failure ends with Execute returning false and one beep; no exception reaches the test.
    QCOMPARE(box.Execute(), false);
    QCOMPARE(Beep::count(), 1);
    // Events are processed first, so a dialog opened late would already have run the callback
    // before the check.
    settle();
    QVERIFY(!step.answered());
}

void TestAbout::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    // Escape leaves the dialog open; Return, Enter and Space close it.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("Return") << int(Qt::Key_Return) << true;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
}

void TestAbout::keys()
{
    QFETCH(int, key);
    QFETCH(bool, closes);

    TAboutBox box;
    bool focused = false;
    const auto step = NextModal::answer<TFAbout>([&](TFAbout *dialog) {
        // Activated and waited for so the key reaches the dialog. If activation fails, focused
        // stays false and the test fails.
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            return;
        focused = AboutParts(dialog).Button1->hasFocus();
        // The key goes to whichever widget holds the focus, which must be Button1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    box.Execute();
    QVERIFY(step.answered());
    QVERIFY(focused);
    // leftOpen must be the opposite of closes.
    QCOMPARE(step.leftOpen(), !closes);
}

void TestAbout::closeButtonCloses()
{
    TAboutBox box;
    // close() does what the title bar's close button does.
    const auto step = NextModal::answer<TFAbout>([](TFAbout *dialog) { dialog->close(); });
    box.Execute();
    QVERIFY(step.answered());
    QVERIFY(!step.leftOpen());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
