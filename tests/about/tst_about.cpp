#include "About.h"
#include "AppError.h"
#include "AppFonts.h"
#include "Beep.h"
#include "FAbout.h"
#include "MemoryText.h"
#include "NextModal.h"

#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>
#include <new>

namespace {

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
    void executeFillsTextsAndBeepsEachTime();
    void failedCreation_data();
    void failedCreation();
    void keys_data();
    void keys();
    void closeButtonCloses();
};

void TestAbout::initTestCase()
{
    Beep::setSilent(true);
    AppFonts::registerWindowFont();
}

void TestAbout::init()
{
    Beep::resetCount();
}

void TestAbout::layout()
{
    TFAbout dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("A propos de..."));
    QCOMPARE(dialog.size(), QSize(294, 268));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowContextHelpButtonHint)));
    QCOMPARE(dialog.font().pixelSize(), 11);

    QCOMPARE(dialog.Image1->geometry(), QRect(-4, -4, 298, 81));
    QCOMPARE(dialog.Image1->pixmap().size(), QSize(298, 81));
    QCOMPARE(dialog.Button1->geometry(), QRect(208, 223, 74, 26));
    QCOMPARE(dialog.Button1->text(), QStringLiteral("OK"));
    QVERIFY(!dialog.Button1->isDefault());
    QVERIFY(!dialog.Button1->autoDefault());
    for (QWidget *child : dialog.findChildren<QWidget *>())
        QCOMPARE(child->focusPolicy() != Qt::NoFocus, child == dialog.Button1);

    // The memory lines, read by the creation.
    const auto figures = MemoryText::readFigures();
    QCOMPARE(dialog.lblPhysMem->text(),
             MemoryText::physMemLine(figures.totalBytes, MemoryText::thousandsSeparator()));
    QVERIFY(QRegularExpression(QStringLiteral("^Ressources système      : \\d{1,3}% libre\\.$"))
                .match(dialog.lblPhysRes->text())
                .hasMatch());
    QCOMPARE(Beep::count(), 1);

    const QList<std::pair<QLabel *, QPoint>> labels = {{dialog.lblPhysMem, {86, 173}},
                                                       {dialog.lblPhysRes, {86, 193}},
                                                       {dialog.Label1, {88, 96}},
                                                       {dialog.Label2, {88, 120}},
                                                       {dialog.Label3, {88, 136}}};
    for (const auto &[label, place] : labels) {
        QCOMPARE(label->pos(), place);
        QCOMPARE(label->height(), 13);
        QCOMPARE(label->width(), label->sizeHint().width());
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    QVERIFY(dialog.Label1->font().bold());
    QVERIFY(!dialog.Label2->font().bold());

    TFAbout::setLabelText(dialog.Label2, QStringLiteral("Une version bien plus longue"));
    QCOMPARE(dialog.Label2->width(), dialog.Label2->sizeHint().width());
    QCOMPARE(dialog.Label2->height(), 13);
}

void TestAbout::engravedRule()
{
    TFAbout dialog;
    QCOMPARE(dialog.Line1->height(), 65);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_COMPARE(dialog.Line2->height(), 10);
    settle();
    QCOMPARE(dialog.Line1->geometry(), QRect(86, 158, 196, 10));

    // What reached the dialog's surface, stale traces included.
    const QImage image = dialog.windowHandle()
                             ->screen()
                             ->grabWindow(dialog.winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QRgb face = dialog.palette().color(QPalette::Window).rgb();
    const QRgb black = QColor(Qt::black).rgb();
    const QRgb white = QColor(Qt::white).rgb();
    for (int x = 86; x <= 280; ++x) {
        QCOMPARE(image.pixel(x, 162), black);
        QCOMPARE(image.pixel(x, 163), white);
    }
    for (int y : {161, 162, 163, 164})
        QCOMPARE(image.pixel(281, y), face);
    QCOMPARE(image.pixel(85, 162), face);
    QCOMPARE(image.pixel(86, 161), face);
    QCOMPARE(image.pixel(86, 164), face);
    // Where the lines drew while they were 65 high, nothing is left.
    for (int x = 86; x <= 281; ++x) {
        QCOMPARE(image.pixel(x, 190), face);
        QCOMPARE(image.pixel(x, 191), face);
    }
}

void TestAbout::executeFillsTextsAndBeepsEachTime()
{
    TAboutBox box;
    box.setProductName(QStringLiteral("Sillonet"));
    box.setVersion(QStringLiteral("Version 1.0"));

    QStringList texts;
    const auto step = NextModal::answer<TFAbout>([&](TFAbout *dialog) {
        texts << dialog->Label1->text() << dialog->Label2->text() << dialog->Label3->text();
        texts << QString::number(dialog->Label1->width() == dialog->Label1->sizeHint().width());
        dialog->Button1->click();
    });
    QCOMPARE(box.Execute(), false);
    QVERIFY(step.answered());
    QVERIFY(!step.leftOpen());
    QCOMPARE(texts, QStringList({"Sillonet", "Version 1.0", box.Copyright(), "1"}));
    QCOMPARE(Beep::count(), 1);

    // A second opening makes a fresh dialog, which beeps again; an empty
    // product name still opens it.
    box.setProductName(QString());
    QString productName = QStringLiteral("unset");
    const auto again = NextModal::answer<TFAbout>([&](TFAbout *dialog) {
        productName = dialog->Label1->text();
        dialog->Button1->click();
    });
    QCOMPARE(box.Execute(), false);
    QVERIFY(again.answered());
    QCOMPARE(productName, QString());
    QCOMPARE(Beep::count(), 2);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestAbout::failedCreation_data()
{
    QTest::addColumn<int>("failure");
    QTest::newRow("application error") << 0;
    QTest::newRow("out of memory") << 1;
    QTest::newRow("no dialog") << 2;
}

void TestAbout::failedCreation()
{
    QFETCH(int, failure);
    TAboutBox box;
    box.setDialogFactory([failure](QWidget *) -> std::unique_ptr<TFAbout> {
        if (failure == 0)
            throw AppError(QStringLiteral("Ressource introuvable"));
        if (failure == 1)
            throw std::bad_alloc();
        return nullptr;
    });
    const auto step = NextModal::answer<TFAbout>([](TFAbout *) {});
    QCOMPARE(box.Execute(), false);
    QCOMPARE(Beep::count(), 1);
    settle();
    QVERIFY(!step.answered());
}

void TestAbout::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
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
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            return;
        focused = dialog->Button1->hasFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    box.Execute();
    QVERIFY(step.answered());
    QVERIFY(focused);
    QCOMPARE(step.leftOpen(), !closes);
}

void TestAbout::closeButtonCloses()
{
    TAboutBox box;
    const auto step = NextModal::answer<TFAbout>([](TFAbout *dialog) { dialog->close(); });
    box.Execute();
    QVERIFY(step.answered());
    QVERIFY(!step.leftOpen());
}

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
