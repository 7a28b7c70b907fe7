/*
 * Tests TRadioGroup, a group of radio buttons laid out in columns. It checks the buttons'
 * geometry, which changes of selection emit selectedByUser, and keyboard focus: Tab stops once on
 * the group, at the selected button, and arrows move the choice with wraparound. Each test builds
 * a Fixture, a shown and active window with line edits before and after the group in tab order.
 * Clicks go to a button or to the child under a point, and the focus widget is read back after
 * each step.
 */
#include "RadioGroup.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

// A window holding a line edit, a 521 by 49 pixel group with three items in three columns, and a
// second line edit, in that tab order.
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
        // The index is set before the items exist; indexBeforeItems expects the first button to
        // end up checked.
        group->setItemIndex(0);
        group->setColumns(3);
        group->setItems({"Fichier mp3", "Fichier wma", "Fichier wav"});
        QWidget::setTabOrder(before, group);
        QWidget::setTabOrder(group, after);
        window.show();
        // Focus and key events reach widgets only in the active window; the result of the wait is
        // ignored.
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
    void tabLandsOnTheSelectedItem_data();
    void tabLandsOnTheSelectedItem();
    void clickAnywhereInTheColumn_data();
    void clickAnywhereInTheColumn();
};

void TestRadioGroup::layout_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("left");
    // With three columns, each button is 170 pixels wide and the left edges step by 170 from x =
    // 8.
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
    // Buttons start one pixel below the caption's text height and end 4 pixels above the 49-pixel
    // bottom: a text height of 17 gives y = 18 and a height of 49 - 17 - 5 = 27.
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
    QSignalSpy spy(f.group, &TRadioGroup::selectedByUser);
    // Setting the index in code emits nothing; only the user's click emits, once.
    f.group->setItemIndex(1);
    QCOMPARE(spy.count(), 0);
    QRadioButton *wav = f.group->button(2);
    // The click lands 8 pixels from the button's left edge, halfway down.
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
    QSignalSpy spy(f.group, &TRadioGroup::selectedByUser);
    f.group->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(f.group->ItemIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), f.group->button(1));
    // Left goes back to index 0 and Up wraps to the last item, 2; each of the three arrow moves
    // emits once.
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
    // Tab and Backtab stop on the group once, at the selected button, and never on the other
    // buttons.
    QTest::keyClick(f.before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.group->button(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.after);
    QTest::keyClick(f.after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f.group->button(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f.before);
}

void TestRadioGroup::tabLandsOnTheSelectedItem_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse, from another control") << "mouse";
    QTest::newRow("mouse, within the group") << "mouse within";
    QTest::newRow("arrow key") << "arrow";
    QTest::newRow("code") << "code";
}

void TestRadioGroup::tabLandsOnTheSelectedItem()
{
    QFETCH(QString, how);
    Fixture f;
    // The owner sends the focus home after each choice, as the window does.
    QObject::connect(f.group, &TRadioGroup::selectedByUser, f.before,
                     [&f] { f.before->setFocus(); });
    // The first item has had the focus once (the window opens that way).
    f.before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.group->button(0));

    QRadioButton *wma = f.group->button(1);
    const QPoint onLabel(8, wma->height() / 2);
    // Each way of choosing wma ends with the focus on before: through the owner's handler, or set
    // by hand in the code row.
    if (how == QLatin1String("mouse")) {
        f.before->setFocus();
        QTest::mouseClick(wma, Qt::LeftButton, {}, onLabel);
    } else if (how == QLatin1String("mouse within")) {
        QTest::mouseClick(wma, Qt::LeftButton, {}, onLabel);
    } else if (how == QLatin1String("arrow")) {
        QTest::keyClick(f.group->button(0), Qt::Key_Right);
    } else {
        f.group->setItemIndex(1);
        f.before->setFocus();
    }
    QCOMPARE(f.group->ItemIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), f.before);

    // Into the group from either side.
    f.after->setFocus();
    // Entering from either side lands on wma, the new selection, not on the button that had the
    // focus first.
    QTest::keyClick(f.after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), wma);
    QTest::keyClick(wma, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f.before);
    QTest::keyClick(f.before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), wma);
    // From the selected item an arrow selects the next one, wrapping round.
    QTest::keyClick(wma, Qt::Key_Right);
    QCOMPARE(f.group->ItemIndex(), 2);
    QCOMPARE(QApplication::focusWidget(), f.before);
    QTest::keyClick(f.before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.group->button(2));
    // Right from the last item wraps round to the first.
    QTest::keyClick(f.group->button(2), Qt::Key_Right);
    QCOMPARE(f.group->ItemIndex(), 0);
}

void TestRadioGroup::clickAnywhereInTheColumn_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("takesFocus");
    // The items fill the rows from the caption's text height to 4 pixels
    // above the bottom edge, each column 170 pixels wide from x = 8.
    QTest::newRow("right of wma's label") << QPoint(178 + 165, 30) << 1 << true;
    // Points right of a label but still inside its column select that item and focus its button.
    // The caption and the borders select nothing, and the focus stays on before.
    QTest::newRow("right of wav's label") << QPoint(348 + 160, 20) << 2 << true;
    QTest::newRow("on the caption") << QPoint(40, 3) << 0 << false;
    QTest::newRow("left border") << QPoint(3, 30) << 0 << false;
    QTest::newRow("bottom border") << QPoint(250, 47) << 0 << false;
}

void TestRadioGroup::clickAnywhereInTheColumn()
{
    QFETCH(QPoint, at);
    QFETCH(int, index);
    QFETCH(bool, takesFocus);
    Fixture f;
    f.group->setTitle(QStringLiteral("Extension des pistes : "));
    f.before->setFocus();
    // As the window delivers a click: to the control under the pointer.
    QWidget *target = f.group->childAt(at);
    // A point over no child goes to the group itself.
    if (!target)
        target = f.group;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(f.group, at));
    QCOMPARE(f.group->ItemIndex(), index);
    QCOMPARE(QApplication::focusWidget(),
             takesFocus ? static_cast<QWidget *>(f.group->button(index)) : f.before);
}

QTEST_MAIN(TestRadioGroup)
#include "tst_radiogroup.moc"
