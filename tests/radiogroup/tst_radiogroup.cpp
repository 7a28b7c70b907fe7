#include "RadioGroup.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

struct Fixture
{
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    TRadioGroup *group = new TRadioGroup(&window);
    QLineEdit *after = new QLineEdit(&window);

    Fixture()
    {
        window.resize(540, 120);
        before->setGeometry(0, 0, 100, 20);
        group->setGeometry(8, 32, 521, 49);
        after->setGeometry(0, 90, 100, 20);
        group->setItemIndex(0);
        group->setColumns(3);
        group->setItems({"Fichier mp3", "Fichier wma", "Fichier wav"});
        QWidget::setTabOrder(before, group);
        QWidget::setTabOrder(group, after);
        window.show();
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
    }
};

class TestRadioGroup : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void indexBeforeItems();
    void clickedByUserOnly();
    void arrowsMoveTheChoice();
    void oneTabStop();
};

void TestRadioGroup::layout_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("left");
    QTest::newRow("mp3") << 0 << 8;
    QTest::newRow("wma") << 1 << 178;
    QTest::newRow("wav") << 2 << 348;
}

void TestRadioGroup::layout()
{
    QFETCH(int, index);
    QFETCH(int, left);
    Fixture f;
    QRadioButton *button = f.group->button(index);
    const int textHeight = f.group->fontMetrics().height();
    QCOMPARE(button->geometry(), QRect(left, textHeight + 1, 170, 49 - textHeight - 5));
    // No caption is clipped.
    QVERIFY(button->sizeHint().width() <= button->width());
}

void TestRadioGroup::indexBeforeItems()
{
    Fixture f;
    QCOMPARE(f.group->ItemIndex(), 0);
    QVERIFY(f.group->button(0)->isChecked());
    QVERIFY(!f.group->button(1)->isChecked());
}

void TestRadioGroup::clickedByUserOnly()
{
    Fixture f;
    QSignalSpy spy(f.group, &TRadioGroup::clicked);
    f.group->setItemIndex(1);
    QCOMPARE(spy.count(), 0);
    QRadioButton *wav = f.group->button(2);
    QTest::mouseClick(wav, Qt::LeftButton, {}, QPoint(8, wav->height() / 2));
    QCOMPARE(f.group->ItemIndex(), 2);
    QCOMPARE(spy.count(), 1);
    // Clicking the chosen item again changes nothing.
    QTest::mouseClick(wav, Qt::LeftButton, {}, QPoint(8, wav->height() / 2));
    QCOMPARE(spy.count(), 1);
    QVERIFY(wav->isChecked());
}

void TestRadioGroup::arrowsMoveTheChoice()
{
    Fixture f;
    QSignalSpy spy(f.group, &TRadioGroup::clicked);
    f.group->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(f.group->ItemIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), f.group->button(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(f.group->ItemIndex(), 2);
    QCOMPARE(spy.count(), 3);
}

void TestRadioGroup::oneTabStop()
{
    Fixture f;
    f.group->setItemIndex(1);
    f.before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.group->button(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.after);
    QTest::keyClick(f.after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f.group->button(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f.before);
}

QTEST_MAIN(TestRadioGroup)
#include "tst_radiogroup.moc"
