#include "AppFonts.h"
#include "Beep.h"
#include "FormParts.h"
#include "MainWindow.h"
#include "ShownForm.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <memory>

// The number and title fields of the real window as the user sees them: the
// selection and the focus frame, and the number field's keys and menu.
class TestNumberField : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void numberSelectionHiddenWhenLeft();
    void titleSelectionHiddenInInactiveWindow();
    void numberFocusFrameAsTitle();
    void ctrlHErases();
    void menuShowsNoIgnoredShortcut();

private:
    const FormParts *ui() const { return m_parts.get(); }
    // Shift+Tab from the extension choice: the number field, "01" selected.
    void focusNumber();

    TForm1 *m_form = nullptr;
    std::unique_ptr<FormParts> m_parts;
};

namespace {

QImage shot(QWidget *widget)
{
    return widget->grab().toImage();
}

// The colour of the frame's pixels at the middle of the left edge, outside
// the area the text is drawn in.
QList<QRgb> leftEdge(QWidget *field, int width)
{
    const QImage image = shot(field);
    QList<QRgb> colours;
    for (int x = 0; x < width; ++x)
        colours << image.pixel(x, image.height() / 2);
    return colours;
}

} // namespace

void TestNumberField::initTestCase()
{
    AppFonts::registerWindowFont();
    QApplication::setFont(AppFonts::windowFont());
    Beep::setSilent(true);
}

void TestNumberField::init()
{
    m_form = new TForm1;
    m_parts = std::make_unique<FormParts>(*m_form);
    QVERIFY(ShownForm::showActive(m_form));
}

void TestNumberField::cleanup()
{
    m_parts.reset();
    ShownForm::dispose(m_form);
    m_form = nullptr;
}

void TestNumberField::focusNumber()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), ui()->aledNumero);
    QCOMPARE(ui()->aledNumero->textCursor().selectedText(), QStringLiteral("01"));
}

void TestNumberField::numberSelectionHiddenWhenLeft()
{
    const QImage never = shot(ui()->aledNumero);
    focusNumber();
    QVERIFY(shot(ui()->aledNumero) != never);
    QTest::keyClick(ui()->aledNumero, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);
    // Left, the field looks as if it had never had the focus; the selection
    // is still there for when it comes back.
    QCOMPARE(shot(ui()->aledNumero), never);
    QCOMPARE(ui()->aledNumero->textCursor().selectedText(), QStringLiteral("01"));
}

void TestNumberField::titleSelectionHiddenInInactiveWindow()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);
    QTest::keyClicks(ui()->edTitre, QStringLiteral("Ouverture"));
    ui()->edTitre->selectAll();

    // Another window takes the focus: the title field keeps its selection
    // but shows it no more, as the number field does.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QTRY_VERIFY(!m_form->isActiveWindow());
    QCOMPARE(ui()->edTitre->selectedText(), QStringLiteral("Ouverture"));
    const QImage hidden = shot(ui()->edTitre);
    ui()->edTitre->deselect();
    QCOMPARE(hidden, shot(ui()->edTitre));
    QCOMPARE(ui()->edTitre->text(), QStringLiteral("Ouverture"));
}

void TestNumberField::numberFocusFrameAsTitle()
{
    // The frame lies outside the text area; its left edge is enough.
    const int frame = ui()->aledNumero->viewport()->geometry().left();
    QVERIFY(frame > 0);
    const QList<QRgb> number = leftEdge(ui()->aledNumero, frame);
    const QList<QRgb> title = leftEdge(ui()->edTitre, frame);
    QCOMPARE(number, title);

    focusNumber();
    const QList<QRgb> numberFocused = leftEdge(ui()->aledNumero, frame);
    QVERIFY(numberFocused != number);
    ui()->edTitre->setFocus(Qt::TabFocusReason);
    QCOMPARE(leftEdge(ui()->edTitre, frame), numberFocused);
    QCOMPARE(leftEdge(ui()->aledNumero, frame), number);
}

void TestNumberField::ctrlHErases()
{
    // Ctrl+H is the backspace character, which the key filter lets through.
    focusNumber();
    QTest::keyClick(ui()->aledNumero, Qt::Key_End);
    QTest::keyClick(ui()->aledNumero, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(ui()->aledNumero->text(), QStringLiteral("0"));
    QTest::keyClicks(ui()->aledNumero, QStringLiteral("78"));
    ui()->aledNumero->selectAll();
    QTest::keyClick(ui()->aledNumero, Qt::Key_H, Qt::ControlModifier);
    QCOMPARE(ui()->aledNumero->text(), QString());
}

void TestNumberField::menuShowsNoIgnoredShortcut()
{
    focusNumber();
    TAlignEdit *field = ui()->aledNumero;
    // Qt's own menu for the field names Ctrl shortcuts that the field ignores.
    {
        const std::unique_ptr<QMenu> standard(field->createStandardContextMenu());
        QVERIFY(std::any_of(standard->actions().cbegin(), standard->actions().cend(),
                            [](const QAction *a) { return a->text().contains(u'\t'); }));
    }
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                            field->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(field, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QList<QAction *> items;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        QVERIFY2(!action->text().contains(u'\t'), qPrintable(action->text()));
        items << action;
    }
    QVERIFY(items.size() >= 6);
    // The items keep working: select all, then copy.
    QGuiApplication::clipboard()->clear();
    field->moveCursor(QTextCursor::End);
    const auto item = [&](QKeySequence::StandardKey key) {
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        const std::unique_ptr<QMenu> standard(field->createStandardContextMenu());
        for (qsizetype i = 0; i < standard->actions().size(); ++i) {
            if (standard->actions()[i]->text().endsWith(u'\t' + shortcut))
                return menu->actions()[i];
        }
        return static_cast<QAction *>(nullptr);
    };
    QAction *selectAll = item(QKeySequence::SelectAll);
    QAction *copy = item(QKeySequence::Copy);
    QVERIFY(selectAll && copy);
    selectAll->trigger();
    QCOMPARE(field->textCursor().selectedText(), QStringLiteral("01"));
    copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("01"));
    menu->close();
}

QTEST_MAIN(TestNumberField)
#include "tst_numberfield.moc"
