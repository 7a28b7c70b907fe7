/*
 * Drives ConfirmDialog::ask as a user would. NextModal::answer registers a callback that gets the
 * next QMessageBox while it is open, then inspects it and answers it by key, access key, click or
 * closing. The callback has to be registered before ask is called, since ask returns only once the
 * box is gone. LayoutStyle stands in for each desktop's button order, and textsLeftToRight reads
 * the buttons in the order they sit on screen. Beep's counter, reset just before ask, shows that
 * exactly one beep happens and that it comes before the box is handed over.
 */
#include "Beep.h"
#include "ConfirmDialog.h"
#include "NextModal.h"
#include "QtTranslation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>

using Answer = ConfirmDialog::Answer;
using Button = ConfirmDialog::Button;
// QTest data columns and QFETCH need the flags type registered as a metatype.
Q_DECLARE_METATYPE(ConfirmDialog::Buttons)

namespace {

// A desktop with the given button-order convention.
class LayoutStyle : public QProxyStyle
{
public:
    explicit LayoutStyle(QDialogButtonBox::ButtonLayout layout) : m_layout(layout) {}
    // Only the button-layout hint is answered, with the stored convention; every other hint goes
    // to the wrapped style, so the boxes look as usual apart from the button order.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_DialogButtonLayout)
            return m_layout;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QDialogButtonBox::ButtonLayout m_layout;
};

// The button box's buttons() list follows roles rather than position, so the buttons are sorted by
// their left edge in box coordinates. The box must contain a QDialogButtonBox, since the lookup
// result is used unchecked.
QStringList textsLeftToRight(QMessageBox *box)
{
    QList<QAbstractButton *> buttons = box->findChild<QDialogButtonBox *>()->buttons();
    std::sort(buttons.begin(), buttons.end(), [box](QAbstractButton *a, QAbstractButton *b) {
        return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
    });
    QStringList texts;
    for (QAbstractButton *b : buttons)
        texts << b->text();
    return texts;
}

} // namespace

class TestConfirmDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void beepsOnceBeforeTheBoxShows();
    void boxAsTheUserSeesIt_data();
    void boxAsTheUserSeesIt();
};

void TestConfirmDialog::initTestCase()
{
    Beep::setSilent(true);
    installQtTranslation(*qApp);
}

void TestConfirmDialog::beepsOnceBeforeTheBoxShows()
{
    QString asked;
    QStringList offered;
    // This stays at -1 if the callback never ran, which tells a missing box apart from a wrong
    // count.
    int beepsBefore = -1;
    const auto answerBox = NextModal::answer<QMessageBox>([&](QMessageBox *box) {
        asked = box->text();
        offered = textsLeftToRight(box);
        beepsBefore = Beep::count();
        for (QAbstractButton *button : box->buttons()) {
            // Buttons are matched by text including the access-key ampersand.
            if (button->text() == QStringLiteral("&Non"))
                button->click();
        }
    });
    // The reset comes right before ask, so only beeps from this call are counted.
    Beep::resetCount();
    const QString question = QStringLiteral("Effacer la Playlist en cours ?");
    QCOMPARE(ConfirmDialog::ask(nullptr, question, Button::Oui | Button::Non | Button::Annuler),
             Answer::Non);
    QVERIFY(answerBox.answered());
    QCOMPARE(asked, question);
    QCOMPARE(offered, (QStringList{"&Oui", "&Non", "Annuler"}));
    // One beep already counted while the box is open, and still one after it closes, means the
    // beep came first and was not repeated.
    QCOMPARE(beepsBefore, 1);
    QCOMPARE(Beep::count(), 1);
}

void TestConfirmDialog::boxAsTheUserSeesIt_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<ConfirmDialog::Buttons>("buttons");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("key");
    QTest::addColumn<Answer>("answer");

    const ConfirmDialog::Buttons okCancel = Button::Ok | Button::Annuler;
    const ConfirmDialog::Buttons yesNoCancel = Button::Oui | Button::Non | Button::Annuler;
    const ConfirmDialog::Buttons all = yesNoCancel | Button::Ok;
    const QStringList okCancelTexts{"OK", "Annuler"};
    const QStringList yesNoCancelTexts{"&Oui", "&Non", "Annuler"};
    const QStringList allTexts{"&Oui", "&Non", "OK", "Annuler"};
    // A key of 0 means the box is closed through its window rather than by a key, and the expected
    // answer is Annuler.
    const int close = 0;

    QTest::newRow("windows, enter") << int(QDialogButtonBox::WinLayout) << okCancel << okCancelTexts
                                    << int(Qt::Key_Return) << Answer::Ok;
    QTest::newRow("mac, enter") << int(QDialogButtonBox::MacLayout) << yesNoCancel
                                << yesNoCancelTexts << int(Qt::Key_Enter) << Answer::Oui;
    QTest::newRow("kde, escape") << int(QDialogButtonBox::KdeLayout) << yesNoCancel
                                 << yesNoCancelTexts << int(Qt::Key_Escape) << Answer::Annuler;
    QTest::newRow("gnome, close box") << int(QDialogButtonBox::GnomeLayout) << okCancel
                                      << okCancelTexts << close << Answer::Annuler;
    QTest::newRow("android, all four, enter") << int(QDialogButtonBox::AndroidLayout) << all
                                              << allTexts << int(Qt::Key_Return) << Answer::Ok;
    // Alt+N is sent to the box's window handle, so the &Non access key is pressed even though Non
    // is not the default button.
    QTest::newRow("mac, all four, access key")
        << int(QDialogButtonBox::MacLayout) << all << allTexts << int(Qt::Key_N) << Answer::Non;
}

void TestConfirmDialog::boxAsTheUserSeesIt()
{
    QFETCH(int, layout);
    QFETCH(ConfirmDialog::Buttons, buttons);
    QFETCH(QStringList, texts);
    QFETCH(int, key);
    QFETCH(Answer, answer);
    // QApplication takes ownership of the style, and each row installs a fresh one with its own
    // layout.
    QApplication::setStyle(new LayoutStyle(QDialogButtonBox::ButtonLayout(layout)));

    // The parent sits near the screen's corner, so a box centred on its parent would fail the
    // screen-centre check below.
    QWidget window;
    window.setGeometry(10, 10, 200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const auto answerBox = NextModal::answer<QMessageBox>(
        [&](QMessageBox *box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Confirmation"));
            QCOMPARE(box->icon(), QMessageBox::Question);
            QCOMPARE(box->text(), QString::fromUtf8("La PlayList a été modifiéé !\n"
                                                    "Voulez-vous enregistrer son contenu ?"));
            QCOMPARE(textsLeftToRight(box), texts);
            QVERIFY(box->isModal());
            // The box must be centred on the screen's available area, with up to 2 pixels of
            // Manhattan distance allowed for rounding.
            const QPoint centre = box->screen()->availableGeometry().center();
            QVERIFY2((box->frameGeometry().center() - centre).manhattanLength() <= 2,
                     qPrintable(QStringLiteral("box at %1,%2")
                                    .arg(box->frameGeometry().center().x())
                                    .arg(box->frameGeometry().center().y())));
            if (key == 0)
                box->close();
            else if (key == Qt::Key_N)
                QTest::keyClick(box->windowHandle(), Qt::Key_N, Qt::AltModifier);
            else
                QTest::keyClick(box, Qt::Key(key));
        },
        NextModal::Wait::Keyboard);
    Beep::resetCount();
    // The question is passed with a CR LF line break, while the box is expected to show a plain LF
    // one.
    const Answer got = ConfirmDialog::ask(
        &window,
        QString::fromUtf8("La PlayList a été modifiéé !\r\nVoulez-vous enregistrer son contenu ?"),
        buttons);
    QVERIFY(answerBox.answered());
    QCOMPARE(got, answer);
    QCOMPARE(Beep::count(), 1);
}

QTEST_MAIN(TestConfirmDialog)
#include "tst_confirmdialog.moc"
