/*
 * Drives the playlist window through real key, mouse, clipboard and window-activation events and
 * checks its layout, focus routing, how titles become list lines, the filters on the number and
 * title fields, and the save, close and logout decisions. Qt Test calls init before each case and
 * cleanup after it, so every case starts on a new, active window with an empty list. initTestCase
 * fixes the application font once, silences beeps and sends error boxes into m_errors, so errors
 * are compared instead of shown. Tests swap the confirmation, file-choice and write callbacks on
 * fileHost() for lambdas that count questions or give scripted answers.
 */
#include "AppError.h"
#include "AppFonts.h"
#include "Beep.h"
#include "ErrorBox.h"
#include "FormParts.h"
#include "MainWindow.h"
#include "NextModal.h"
#include "SessionEnd.h"
#include "ShownForm.h"

#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include <memory>

// Each private slot is one Qt Test case, or the _data table that feeds the case of the same name
// row by row.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startState();
    void bounds_data();
    void bounds();
    void menusAndHints();
    void commandRunsOncePerClick_data();
    void commandRunsOncePerClick();
    void accessibleNames();
    void tabCycle();
    void entryByTab();
    void entryByClick();
    void escapeTitle();
    void emptyNumberShowsErrorAndAddsNothing();
    void numberBeyondFieldLimit();
    void keyFilterInNumberField();
    void controlLettersInNumberField();
    void extensionTabStopAfterMousePick();
    void titleSelectedOnFocusByKeyboardOrProgram_data();
    void titleSelectedOnFocusByKeyboardOrProgram();
    void pastedLineBreakAndForeignCharacters_data();
    void pastedLineBreakAndForeignCharacters();
    void typedForeignCharactersRefused_data();
    void typedForeignCharactersRefused();
    void scrollBarFromEighteenDisplayLines();
    void noEntryWhenFocusLeavesTheWindow();
    void handEditIsKept();
    void noBreakSpaceReachesCopyAndSave();
    void editingKeysInTheUnlockedList_data();
    void editingKeysInTheUnlockedList();
    void focusMovedWhileInactive();
    void logoutAsksAsClosingDoes_data();
    void logoutAsksAsClosingDoes();

private:
    // Commits a title the way a user does: focus the title field, set its text, press Tab. A
    // normal title appends a numbered line and keeps the focus in the title field; the title x
    // instead unlocks the list for hand editing and moves the focus there (see escapeTitle).
    void enter(const QString &title);
    const FormParts *ui() const { return m_parts.get(); }

    // Created by init and released by ShownForm::dispose in cleanup; tabCycle deletes it itself
    // and calls init again to get a second fresh window.
    TForm1 *m_form = nullptr;
    std::unique_ptr<FormParts> m_parts;
    // Every text the error presenter received during the current case, cleared by init.
    QStringList m_errors;
};

void TestMainWindow::initTestCase()
{
    // The font is registered before it is made the application font, so the widths checked in
    // bounds are measured with that font rather than a platform default.
    AppFonts::registerWindowFont();
    QApplication::setFont(AppFonts::windowFont());
    // Silent beeps still count: pastedLineBreakAndForeignCharacters compares Beep::count before
    // and after a paste.
    Beep::setSilent(true);
    // No error box can block a case; cases compare m_errors, with QTRY_COMPARE where the error
    // only arrives through the event loop.
    ErrorBox::setPresenter([this](const QString &text) { m_errors << text; });
}

void TestMainWindow::init()
{
    m_errors.clear();
    m_form = new TForm1;
    m_parts = std::make_unique<FormParts>(*m_form);
    // Focus checks only mean something on the active window, so a case stops here if the window
    // cannot be shown active.
    QVERIFY(ShownForm::showActive(m_form));
}

void TestMainWindow::cleanup()
{
    // The parts are released before the form they were built from is disposed of.
    m_parts.reset();
    ShownForm::dispose(m_form);
    m_form = nullptr;
}

void TestMainWindow::enter(const QString &title)
{
    ui()->edTitre->setFocus();
    ui()->edTitre->setText(title);
    QTest::keyClick(ui()->edTitre, Qt::Key_Tab);
}

void TestMainWindow::startState()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Rubanel 1.5"));
    // Equal minimum and maximum sizes keep the window from being resized, which the fixed
    // geometries in bounds rely on.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QCOMPARE(ui()->ClientArea->size(), QSize(537, 404));
    // The client area starts right below the menu bar.
    QCOMPARE(ui()->ClientArea->y(), ui()->MainMenu1->height());
    QCOMPARE(ui()->aledNumero->text(), QStringLiteral("01"));
    QCOMPARE(ui()->edTitre->text(), QString());
    QCOMPARE(ui()->RadioGroup1->ItemIndex(), 0);
    QVERIFY(ui()->memListe->isReadOnly());
    QCOMPARE(ui()->memListe->toPlainText(), QString());
    // The start focus lies on one of the extension group's buttons, not on the group itself, hence
    // isAncestorOf.
    QVERIFY(ui()->RadioGroup1->isAncestorOf(QApplication::focusWidget()));
    auto *count = m_form->findChild<QLabel *>(QStringLiteral("StatusPanel0"));
    QVERIFY(count);
    // Zero takes the plural; entryByTab shows the singular for one title.
    QCOMPARE(count->text(), QStringLiteral("Playlist : 0 titres"));
    QCOMPARE(count->width(), 110);
    auto *credit = m_form->findChild<QLabel *>(QStringLiteral("StatusPanel1"));
    QVERIFY(credit && credit->text().contains(QStringLiteral("2004")));
}

void TestMainWindow::bounds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    // Each rectangle is relative to the widget's parent: ToolBar1 inside ControlBar1, the labels
    // and fields inside GroupBox1, memListe inside GroupBox2.
    QTest::newRow("ControlBar1") << "ControlBar1" << QRect(0, 0, 537, 28);
    QTest::newRow("ToolBar1") << "ToolBar1" << QRect(11, 2, 521, 22);
    // 385 + 19 = 404, the client area's height, so the status bar sits on the bottom edge.
    QTest::newRow("StatusBar1") << "StatusBar1" << QRect(0, 385, 537, 19);
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(8, 88, 521, 65);
    QTest::newRow("Label1") << "Label1" << QRect(24, 28, 43, 13);
    QTest::newRow("Label2") << "Label2" << QRect(116, 28, 37, 13);
    QTest::newRow("edTitre") << "edTitre" << QRect(160, 24, 345, 21);
    QTest::newRow("aledNumero") << "aledNumero" << QRect(72, 24, 33, 21);
    QTest::newRow("GroupBox2") << "GroupBox2" << QRect(8, 160, 521, 217);
    QTest::newRow("memListe") << "memListe" << QRect(8, 16, 505, 193);
    QTest::newRow("RadioGroup1") << "RadioGroup1" << QRect(8, 32, 521, 49);
    // The status panels within the bar: 110 pixels, then the rest.
    QTest::newRow("StatusPanel0") << "StatusPanel0" << QRect(0, 2, 110, 17);
    // 112 leaves a 2-pixel gap after the first panel's 110, and 425 = 537 - 112 takes the bar to
    // its right edge.
    QTest::newRow("StatusPanel1") << "StatusPanel1" << QRect(112, 2, 425, 17);
    QTest::newRow("tlbtnNouveau") << "tlbtnNouveau" << QRect(0, 0, 23, 22);
    QTest::newRow("tlbtnImprimer") << "tlbtnImprimer" << QRect(23, 0, 23, 22);
    // The button before ends at 23 + 23 = 46, so starting at 54 leaves an 8-pixel gap between
    // groups; the same gap lies between 100 and 108.
    QTest::newRow("tlbtnEnregistrer") << "tlbtnEnregistrer" << QRect(54, 0, 23, 22);
    QTest::newRow("tlbtnCopier") << "tlbtnCopier" << QRect(77, 0, 23, 22);
    QTest::newRow("tlbtnAide") << "tlbtnAide" << QRect(108, 0, 23, 22);
    QTest::newRow("tlbtnQuitter") << "tlbtnQuitter" << QRect(131, 0, 23, 22);
}

void TestMainWindow::bounds()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    // findChild searches all descendants by object name, so widgets nested in group boxes and bars
    // are found too.
    auto *widget = m_form->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), rect);
    // No text may be clipped: a label is at least as wide as its text.
    if (auto *label = qobject_cast<QLabel *>(widget))
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
}

void TestMainWindow::menusAndHints()
{
    // Separators become "-" so each expected list shows the menu's layout as well as its texts.
    auto texts = [](QMenu *menu) {
        QStringList out;
        for (QAction *action : menu->actions())
            out << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return out;
    };
    QCOMPARE(ui()->Fichier1->title(), QStringLiteral("&Fichier"));
    QCOMPARE(texts(ui()->Fichier1),
             (QStringList{"&Nouvelle playlist", "-", "&Enregistrer playlist sous...", "-",
                          "Configuration imprimante", "&Imprimer la playlist", "-", "&Quitter"}));
    QCOMPARE(ui()->Aide1->title(), QStringLiteral("&Aide"));
    QCOMPARE(texts(ui()->Aide1), (QStringList{"&Rubriques de l'aide", "-", "A &propos de..."}));
    for (QAction *action : ui()->Fichier1->actions() + ui()->Aide1->actions()) {
        // No menu item has a keyboard shortcut; only the & access keys in the texts reach them.
        QVERIFY(action->shortcut().isEmpty());
        // The menus show no pictures, though the actions carry the buttons' ones.
        QVERIFY(action->icon().isNull() || !action->isIconVisibleInMenu());
    }

    // Each button carries the action of its menu item; the copy command has
    // no menu item, only its own action.
    struct Hint
    {
        QToolButton *button;
        const char *action;
        QString hint;
    };
    // Each row pairs a toolbar button with the object name of the action it must carry and its
    // tooltip text.
    const QList<Hint> hints = {
        {ui()->tlbtnNouveau, "Nouvelleplaylist1", "Nouvelle playlist."},
        {ui()->tlbtnImprimer, "Imprimerlaplaylist1", "Imprimer la playlist."},
        {ui()->tlbtnEnregistrer, "Enregistrerplaylistsous1", "Enregistrer la playlist."},
        {ui()->tlbtnCopier, "Copierlaplaylist1", "Copier la playlist vers le presse-papier."},
        {ui()->tlbtnAide, "Rubriquesdelaide1", "Aide de l'application."},
        {ui()->tlbtnQuitter, "Quitter1", "Quitter l'application."},
    };
    for (const auto &[button, action, hint] : hints) {
        QCOMPARE(button->toolTip(), hint);
        // NoFocus keeps the buttons out of the Tab order and leaves the focus where it was when
        // one is clicked.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->defaultAction());
        QCOMPARE(button->defaultAction()->objectName(), QLatin1StringView(action));
        // The menu's access key stays in the menu: no Alt key reaches a button.
        QVERIFY2(QKeySequence::mnemonic(button->text()).isEmpty(), qPrintable(button->text()));
        QCOMPARE(button->size(), QSize(23, 22));
    }
    // The copy command's action is reachable from its button only.
    QVERIFY(!ui()->Fichier1->actions().contains(ui()->tlbtnCopier->defaultAction()));
}

void TestMainWindow::commandRunsOncePerClick_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("tlbtnNouveau") << "tlbtnNouveau";
    QTest::newRow("Nouvelleplaylist1") << "Nouvelleplaylist1";
    QTest::newRow("tlbtnEnregistrer") << "tlbtnEnregistrer";
    QTest::newRow("Enregistrerplaylistsous1") << "Enregistrerplaylistsous1";
}

void TestMainWindow::commandRunsOncePerClick()
{
    // The button and the menu item share one action: one click, one question.
    QFETCH(QString, name);
    int asked = 0;
    // Both hooks count and both answer with cancel or no file, so whichever the command meets
    // first ends it; a count of 2 would mean one click ran the command twice.
    m_form->fileHost().confirm = [&asked](const QString &, FileCommands::Buttons) {
        ++asked;
        return FileCommands::Answer::Annuler;
    };
    m_form->fileHost().chooseFile = [&asked](const QString &) {
        ++asked;
        return std::optional<QString>();
    };
    // Names that match no tool button are menu actions, reached through trigger() as a menu click
    // would.
    if (auto *button = m_form->findChild<QToolButton *>(name))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        m_form->findChild<QAction *>(name)->trigger();
    QCOMPARE(asked, 1);
}

void TestMainWindow::accessibleNames()
{
    // A screen reader names every control that takes input.
    const QList<QWidget *> controls = {
        ui()->tlbtnNouveau, ui()->tlbtnImprimer, ui()->tlbtnEnregistrer, ui()->tlbtnCopier,
        ui()->tlbtnAide,    ui()->tlbtnQuitter,  ui()->RadioGroup1,      ui()->edTitre,
        ui()->aledNumero,   ui()->memListe};
    for (QWidget *control : controls) {
        // Both the name and the description must be set; the object name in the message tells
        // which control lacks one.
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        QVERIFY2(!control->accessibleDescription().isEmpty(), qPrintable(control->objectName()));
    }
    QCOMPARE(ui()->aledNumero->accessibleName(), QStringLiteral("Numéro"));
}

void TestMainWindow::tabCycle()
{
    // From the extension choice, Tab reaches the title field...
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);
    // Arriving in the title field adds nothing; only leaving it commits a title.
    QCOMPARE(ui()->memListe->listText(), QString());

    // ...and Shift+Tab the number field.
    delete m_form;
    // The first window is deleted directly, so init builds the window that cleanup will dispose
    // of.
    init();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), ui()->aledNumero);
    // Leaving the number field sends the focus home.
    QTest::keyClick(ui()->aledNumero, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);

    // The unlocked list sits between the number field and the extension
    // choice, though Tab never stops in it.
    enter(QStringLiteral("x"));
    // After x unlocks the list, Shift+Tab from the list reaches the number field.
    QTest::keyClick(ui()->memListe, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), ui()->aledNumero);
    enter(QStringLiteral("x"));
    QTest::keyClick(ui()->memListe, Qt::Key_Tab);
    QVERIFY(ui()->RadioGroup1->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);
    // Leaving the title field empty still commits a line, with an empty name: 01. .mp3 below, and
    // the focus stays in the title field.
    QTest::keyClick(ui()->edTitre, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);
    QCOMPARE(ui()->memListe->listText(), QStringLiteral("01. .mp3\r\n"));
}

void TestMainWindow::entryByTab()
{
    enter(QStringLiteral("Intro"));
    // listText joins lines with CRLF while the widget's own plain text uses bare line feeds.
    QCOMPARE(ui()->memListe->listText(), QStringLiteral("01. Intro.mp3\r\n"));
    QCOMPARE(ui()->memListe->toPlainText(), QStringLiteral("01. Intro.mp3\n"));
    // The number advances and keeps two digits, 01 to 02.
    QCOMPARE(ui()->aledNumero->text(), QStringLiteral("02"));
    QCOMPARE(ui()->edTitre->text(), QString());
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);
    QCOMPARE(m_form->findChild<QLabel *>(QStringLiteral("StatusPanel0"))->text(),
             QStringLiteral("Playlist : 1 titre"));
    // A committed title marks the playlist as modified.
    QVERIFY(m_form->entry().modified());

    enter(QStringLiteral("Finale"));
    QCOMPARE(m_form->findChild<QLabel *>(QStringLiteral("StatusPanel0"))->text(),
             QStringLiteral("Playlist : 2 titres"));
}

void TestMainWindow::entryByClick()
{
    // Choosing another extension sends the focus home at once.
    QRadioButton *wav = ui()->RadioGroup1->button(2);
    // The click lands 8 pixels from the button's left edge at mid-height, on its indicator rather
    // than its label.
    QTest::mouseClick(wav, Qt::LeftButton, {}, QPoint(8, wav->height() / 2));
    QCOMPARE(ui()->RadioGroup1->ItemIndex(), 2);
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);
    ui()->edTitre->setText(QStringLiteral("Finale"));
    // A click in the list counts as leaving the title field and commits it; index 2 gives the .wav
    // extension below.
    QTest::mouseClick(ui()->memListe->viewport(), Qt::LeftButton);
    QCOMPARE(ui()->memListe->listText(), QStringLiteral("01. Finale.wav\r\n"));
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);
}

void TestMainWindow::escapeTitle()
{
    enter(QStringLiteral("Un"));
    enter(QStringLiteral("x"));
    // The title x is not stored as a line: it unlocks the list, gives it the focus, empties the
    // title and leaves the number at 02.
    QCOMPARE(QApplication::focusWidget(), ui()->memListe);
    QVERIFY(!ui()->memListe->isReadOnly());
    QCOMPARE(ui()->edTitre->text(), QString());
    QCOMPARE(ui()->aledNumero->text(), QStringLiteral("02"));
    QCOMPARE(ui()->memListe->listText(), QStringLiteral("01. Un.mp3\r\n"));
    // Tab leaves the unlocked list instead of typing a tab.
    QTest::keyClick(ui()->memListe, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != ui()->memListe);
    QCOMPARE(ui()->memListe->listText(), QStringLiteral("01. Un.mp3\r\n"));
}

void TestMainWindow::emptyNumberShowsErrorAndAddsNothing()
{
    enter(QStringLiteral("Un"));
    // The number is emptied after one title has gone in, so the failed step can be checked against
    // an existing line and count.
    ui()->aledNumero->setText(QString());
    ui()->edTitre->setText(QStringLiteral("Deux"));
    QTest::mouseClick(ui()->memListe->viewport(), Qt::LeftButton);
    // The error quotes the empty number between the quotes and arrives through the event loop,
    // hence QTRY_COMPARE.
    QTRY_COMPARE(m_errors, QStringList{"'' n'est pas une valeur entière correcte."});
    QCOMPARE(ui()->memListe->listText(), QStringLiteral("01. Un.mp3\r\n"));
    QCOMPARE(ui()->edTitre->text(), QStringLiteral("Deux"));
    QCOMPARE(ui()->aledNumero->text(), QString());
    // The focus stays on the list that was clicked; the title and the empty number are left as
    // typed.
    QCOMPARE(QApplication::focusWidget(), ui()->memListe);
    QCOMPARE(m_form->findChild<QLabel *>(QStringLiteral("StatusPanel0"))->text(),
             QStringLiteral("Playlist : 1 titre"));
}

void TestMainWindow::numberBeyondFieldLimit()
{
    ui()->aledNumero->setText(QStringLiteral("999"));
    enter(QStringLiteral("Long"));
    // The number is not capped: 999 is followed by 1000 and then 1001, and the list writes each
    // without padding.
    QCOMPARE(ui()->aledNumero->text(), QStringLiteral("1000"));
    enter(QStringLiteral("Plus long"));
    QCOMPARE(ui()->memListe->listText(),
             QStringLiteral("999. Long.mp3\r\n1000. Plus long.mp3\r\n"));
    QCOMPARE(ui()->aledNumero->text(), QStringLiteral("1001"));
}

void TestMainWindow::keyFilterInNumberField()
{
    // Shift+Tab from the start focus reaches the number field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), ui()->aledNumero);
    QTest::keyClick(ui()->aledNumero, Qt::Key_End);
    // End then Backspace turns 01 into 0.
    QTest::keyClick(ui()->aledNumero, Qt::Key_Backspace);
    QTest::keyClicks(ui()->aledNumero, QStringLiteral("a -7"));
    // Of a, space, minus and 7 only the digit gets through, giving 07.
    QCOMPARE(ui()->aledNumero->text(), QStringLiteral("07"));
    QTest::keyClicks(ui()->aledNumero, QStringLiteral("89"));
    // Of 8 and 9 only 8 lands: typing stops at three characters, giving 078.
    QCOMPARE(ui()->aledNumero->text(), QStringLiteral("078"));
    QTest::keyClick(ui()->aledNumero, Qt::Key_Return);
    // Return neither commits an entry nor changes the number's text.
    QCOMPARE(ui()->aledNumero->text(), QStringLiteral("078"));
}

void TestMainWindow::controlLettersInNumberField()
{
    // Ctrl with a letter is a character the key filter refuses: no cut, copy,
    // paste or undo there. Shift+Insert pastes, as the title field's keys do.
    QGuiApplication::clipboard()->setText(QStringLiteral("-7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), ui()->aledNumero);
    QTest::keyClicks(ui()->aledNumero, QStringLiteral("5"));
    // Keyboard focus selected the field's text, so typing 5 replaced 01.
    QCOMPARE(ui()->aledNumero->text(), QStringLiteral("5"));
    // Undo, select all, paste, cut and copy each leave both the text and the clipboard as they
    // were.
    for (const Qt::Key key : {Qt::Key_Z, Qt::Key_A, Qt::Key_V, Qt::Key_X, Qt::Key_C}) {
        ui()->aledNumero->selectAll();
        QTest::keyClick(ui()->aledNumero, key, Qt::ControlModifier);
        QCOMPARE(ui()->aledNumero->text(), QStringLiteral("5"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("-7"));
    }
    ui()->aledNumero->selectAll();
    QTest::keyClick(ui()->aledNumero, Qt::Key_Insert, Qt::ShiftModifier);
    // The pasted minus sign gets in, though typing one is refused: Shift+Insert pastes without
    // going through the key filter.
    QCOMPARE(ui()->aledNumero->text(), QStringLiteral("-7"));

    // The title field keeps Qt's shortcuts.
    ui()->edTitre->setFocus();
    QTest::keyClick(ui()->edTitre, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ui()->edTitre->text(), QStringLiteral("-7"));
}

void TestMainWindow::extensionTabStopAfterMousePick()
{
    // Start, Tab, click "Fichier wma", type W, Tab, type x, Tab (the list has
    // the focus), Tab: the focus lands on the selected item.
    TRadioGroup *group = ui()->RadioGroup1;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);
    QRadioButton *wma = group->button(1);
    // Picking an extension with the mouse sends the focus back to the title field.
    QTest::mouseClick(wma, Qt::LeftButton, {}, QPoint(8, wma->height() / 2));
    QCOMPARE(group->ItemIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);
    QTest::keyClicks(ui()->edTitre, QStringLiteral("W"));
    QTest::keyClick(ui()->edTitre, Qt::Key_Tab);
    QTest::keyClicks(ui()->edTitre, QStringLiteral("x"));
    QTest::keyClick(ui()->edTitre, Qt::Key_Tab);
    // Typing x and pressing Tab unlocked the list; W was committed by the Tab before.
    QCOMPARE(QApplication::focusWidget(), ui()->memListe);
    QTest::keyClick(ui()->memListe, Qt::Key_Tab);
    // Tab from the list goes to the checked button, the second one, not the group's first.
    QCOMPARE(QApplication::focusWidget(), wma);
    // An arrow selects the next item and sends the focus home.
    QTest::keyClick(wma, Qt::Key_Right);
    QCOMPARE(group->ItemIndex(), 2);
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);
    // After a choice by the arrow keys too, Tab lands on the selected item.
    enter(QStringLiteral("x"));
    QTest::keyClick(ui()->memListe, Qt::Key_Tab);
    // After an arrow-key choice Tab also lands on the checked button, here the third.
    QCOMPARE(QApplication::focusWidget(), group->button(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(group->ItemIndex(), 1);
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);
}

void TestMainWindow::titleSelectedOnFocusByKeyboardOrProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("selected");
    QTest::newRow("tab from the number field, sent home") << "tab" << true;
    QTest::newRow("shift+tab from the number field") << "backtab" << true;
    QTest::newRow("click") << "click" << false;
    QTest::newRow("window active again") << "reactivate" << false;
}

void TestMainWindow::titleSelectedOnFocusByKeyboardOrProgram()
{
    QFETCH(QString, how);
    QFETCH(bool, selected);
    // Empty the number field, type a title, Tab: the entry step fails and the
    // focus stays in the number field, the title kept.
    ui()->aledNumero->setText(QString());
    ui()->edTitre->setFocus();
    QTest::keyClicks(ui()->edTitre, QStringLiteral("Intro"));
    QTest::keyClick(ui()->edTitre, Qt::Key_Tab);
    QTRY_COMPARE(m_errors.size(), 1);
    QCOMPARE(QApplication::focusWidget(), ui()->aledNumero);
    QTest::keyClicks(ui()->aledNumero, QStringLiteral("5"));

    if (how == QLatin1String("tab")) {
        // From the number field both Tab and Shift+Tab go to the title field, and both select its
        // whole text.
        QTest::keyClick(ui()->aledNumero, Qt::Key_Tab);
    } else if (how == QLatin1String("backtab")) {
        QTest::keyClick(ui()->aledNumero, Qt::Key_Backtab);
    } else {
        // A click at (4, 10) puts the caret in the title field without selecting anything.
        QTest::mouseClick(ui()->edTitre, Qt::LeftButton, {}, QPoint(4, 10));
        if (how == QLatin1String("reactivate")) {
            QWidget other;
            other.show();
            // Focus coming back with the window's activation does not select the title either.
            QApplication::setActiveWindow(&other);
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QApplication::setActiveWindow(m_form);
            QVERIFY(QTest::qWaitForWindowActive(m_form));
        }
    }
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);
    QCOMPARE(ui()->edTitre->text(), QStringLiteral("Intro"));
    QCOMPARE(ui()->edTitre->selectedText(), selected ? QStringLiteral("Intro") : QString());
}

void TestMainWindow::pastedLineBreakAndForeignCharacters_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("selectFrom");
    QTest::addColumn<int>("selectTo");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("beeps");
    // The text after the line break is dropped, as is the one character the field refuses, which
    // costs one beep.
    QTest::newRow("line break and a foreign character")
        << QString() << 0 << 0 << QString::fromUtf8("Caf\xc3\xa9 \xd0\x96\r\nsuite")
        << QString::fromUtf8("Caf\xc3\xa9 ") << 1;
    // Pieces that repeat the characters around the caret.
    QTest::newRow("repeats the next character")
        << QStringLiteral("ab") << 1 << 1 << QStringLiteral("b\nzz") << QStringLiteral("abb") << 0;
    QTest::newRow("repeats the previous words")
        << QStringLiteral("Live Paris") << 5 << 5 << QStringLiteral("at Home\nfoo")
        << QStringLiteral("Live at HomeParis") << 0;
    // The selection from 1 to 2 is the b of "abc"; "bx" replaces it, giving "abxc".
    QTest::newRow("in place of a selection")
        << QStringLiteral("abc") << 1 << 2 << QStringLiteral("bx\ny") << QStringLiteral("abxc")
        << 0;
    const QString longTitle(40000, u'a');
    // A 40000-character title is pasted and committed whole.
    QTest::newRow("no length limit") << QString() << 0 << 0 << longTitle << longTitle << 0;
}

void TestMainWindow::pastedLineBreakAndForeignCharacters()
{
    QFETCH(QString, before);
    QFETCH(int, selectFrom);
    QFETCH(int, selectTo);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(int, beeps);
    ui()->edTitre->setFocus();
    ui()->edTitre->setText(before);
    // setSelection takes a start and a length, so equal bounds give a bare caret.
    ui()->edTitre->setSelection(selectFrom, selectTo - selectFrom);
    QGuiApplication::clipboard()->setText(pasted);
    const int beepsBefore = Beep::count();
    QTest::keyClick(ui()->edTitre, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ui()->edTitre->text(), after);
    QCOMPARE(Beep::count(), beepsBefore + beeps);
    // The title as pasted becomes the line's name between the number and the extension.
    QTest::keyClick(ui()->edTitre, Qt::Key_Tab);
    QCOMPARE(ui()->memListe->listText(),
             QStringLiteral("01. ") + after + QStringLiteral(".mp3\r\n"));
}

void TestMainWindow::typedForeignCharactersRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("cyrillic") << QString::fromUtf8("\xd0\x96");
    QTest::newRow("emoji") << QString::fromUtf8("\xf0\x9f\x8e\xb5");
    QTest::newRow("zero width space") << QString::fromUtf8("\xe2\x80\x8b");
    QTest::newRow("han") << QString::fromUtf8("\xe6\x96\x87");
}

void TestMainWindow::typedForeignCharactersRefused()
{
    QFETCH(QString, typed);
    auto type = [&](QWidget *target, const QString &text) {
        // A key press with key code 0 and only text, as an input method would send, so no key
        // mapping is needed for these characters.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    };
    ui()->edTitre->setFocus();
    type(ui()->edTitre, QStringLiteral("("));
    type(ui()->edTitre, typed);
    // The refused text is sent twice; the field still holds only the parenthesis.
    type(ui()->edTitre, typed);
    QCOMPARE(ui()->edTitre->text(), QStringLiteral("("));
    // The parenthesis was never committed, so the list is empty when x unlocks it.
    enter(QStringLiteral("x"));
    type(ui()->memListe, typed);
    type(ui()->memListe, QStringLiteral("a"));
    // In the unlocked list the refused text is dropped and a typed a is kept, leaving the list
    // with just that letter.
    QCOMPARE(ui()->memListe->listText(), QStringLiteral("a"));
}

void TestMainWindow::scrollBarFromEighteenDisplayLines()
{
    for (int i = 0; i < 16; ++i)
        enter(QStringLiteral("Titre %1").arg(i));
    // Sixteen one-line titles fit without a scroll bar.
    QVERIFY(!ui()->memListe->verticalScrollBarShown());
    // A title too wide for the list wraps and counts twice.
    const QFontMetrics metrics(ui()->memListe->font());
    QString wide;
    // The loop stops at the first text at least one and a half viewport widths wide, so the
    // committed line wraps.
    while (metrics.horizontalAdvance(wide) < ui()->memListe->viewport()->width() * 3 / 2)
        wide += QStringLiteral("mot ");
    enter(wide.trimmed());
    QCOMPARE(m_form->findChild<QLabel *>(QStringLiteral("StatusPanel0"))->text(),
             QStringLiteral("Playlist : 18 titres"));
    QVERIFY(ui()->memListe->verticalScrollBarShown());
    // The newest line stays in view.
    QScrollBar *bar = ui()->memListe->verticalScrollBar();
    // The list keeps scrolling to its end as lines are added.
    QCOMPARE(bar->value(), bar->maximum());
}

void TestMainWindow::noEntryWhenFocusLeavesTheWindow()
{
    ui()->edTitre->setFocus();
    ui()->edTitre->setText(QStringLiteral("En cours"));

    // A menu opens and closes.
    const auto menu = NextModal::answerPopup([](QWidget *popup) { popup->close(); });
    ui()->Fichier1->exec(QPoint(0, 0));
    QVERIFY(menu.answered());
    // Another window becomes active, then this one again.
    QWidget other;
    other.show();
    // The window loses activation to another window, then gets it back.
    QApplication::setActiveWindow(&other);
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    other.close();
    QApplication::setActiveWindow(m_form);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    // A dialog comes and goes.
    const auto about = NextModal::answer([](QWidget *modal) { modal->close(); });
    ui()->Aproposde1->trigger();
    QVERIFY(about.answered());
    QApplication::setActiveWindow(m_form);
    QVERIFY(QTest::qWaitForWindowActive(m_form));

    // A popup, another window and a dialog each took the focus away, and none of them committed
    // the title.
    QCOMPARE(ui()->memListe->listText(), QString());
    QCOMPARE(ui()->edTitre->text(), QStringLiteral("En cours"));
    QCOMPARE(QApplication::focusWidget(), ui()->edTitre);
}

void TestMainWindow::handEditIsKept()
{
    enter(QStringLiteral("Un"));
    enter(QStringLiteral("x"));
    m_form->fileHost().chooseFile = [](const QString &) {
        return std::optional<QString>(QStringLiteral("/dev/null"));
    };
    // Ctrl+End then Backspace removes the last line break.
    QTest::keyClick(ui()->memListe, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(ui()->memListe, Qt::Key_Backspace);
    // The removed line break leaves the list modified.
    QCOMPARE(ui()->memListe->listText(), QStringLiteral("01. Un.mp3"));
    QVERIFY(m_form->entry().modified());
    enter(QStringLiteral("Deux"));
    // The next line is appended right after the hand-edited text, with nothing in between, and the
    // list is locked again.
    QCOMPARE(ui()->memListe->listText(), QStringLiteral("01. Un.mp302. Deux.mp3\r\n"));
    QVERIFY(ui()->memListe->isReadOnly());
}

void TestMainWindow::noBreakSpaceReachesCopyAndSave()
{
    // The list's own plain text would turn the no-break space into a blank.
    enter(QStringLiteral("Un"));
    enter(QStringLiteral("x"));
    QTest::keyClick(ui()->memListe, Qt::Key_End, Qt::ControlModifier);
    // Typed after the last line break, so the expected text below has no trailing CRLF.
    QTest::keyClicks(ui()->memListe, QStringLiteral("a\u00A0b"));
    const QString expected = QStringLiteral("01. Un.mp3\r\na\u00A0b");

    ui()->Copierlaplaylist1->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);

    QString written;
    m_form->fileHost().chooseFile = [](const QString &) {
        return std::optional<QString>(QStringLiteral("/dev/null"));
    };
    // The save writes through this hook, so the text is captured instead of written.
    m_form->fileHost().writeFile = [&written](const QString &, const QString &text) {
        written = text;
    };
    ui()->Enregistrerplaylistsous1->trigger();
    QCOMPARE(written, expected);
    // A successful save clears the modified state.
    QVERIFY(!m_form->entry().modified());
}

void TestMainWindow::editingKeysInTheUnlockedList_data()
{
    QTest::addColumn<QTestEventList>("events");
    QTest::addColumn<QString>("added");
    QTestEventList undo;
    undo.addKeyClick(Qt::Key_Z, Qt::ControlModifier);
    undo.addKeyClick(Qt::Key_Z, Qt::ControlModifier);
    undo.addKeyClick(Qt::Key_Z, Qt::ControlModifier);
    // Undo takes back nothing the program wrote: three undos leave both lines.
    QTest::newRow("undo leaves the program's lines") << undo << QString();
    QTestEventList typedThenUndone;
    typedThenUndone.addKeyClicks(QStringLiteral("ab"));
    typedThenUndone.addKeyClick(Qt::Key_Z, Qt::ControlModifier);
    typedThenUndone.addKeyClick(Qt::Key_Z, Qt::ControlModifier);
    // Two undos remove the two typed characters and go no further.
    QTest::newRow("undo takes back the user's typing") << typedThenUndone << QString();
    QTestEventList lineSeparator;
    lineSeparator.addKeyClicks(QStringLiteral("a"));
    lineSeparator.addKeyClick(Qt::Key_Return, Qt::ShiftModifier);
    lineSeparator.addKeyClicks(QStringLiteral("b"));
    // Shift+Return starts a new line, stored with the CRLF of the other lines.
    QTest::newRow("shift enter ends the line") << lineSeparator << QStringLiteral("a\r\nb");
}

void TestMainWindow::editingKeysInTheUnlockedList()
{
    QFETCH(QTestEventList, events);
    QFETCH(QString, added);
    enter(QStringLiteral("Un"));
    enter(QStringLiteral("Deux"));
    enter(QStringLiteral("x"));
    QCOMPARE(QApplication::focusWidget(), ui()->memListe);
    QTest::keyClick(ui()->memListe, Qt::Key_End, Qt::ControlModifier);
    events.simulate(ui()->memListe);
    QCOMPARE(ui()->memListe->listText(), QStringLiteral("01. Un.mp3\r\n02. Deux.mp3\r\n") + added);
    // Two program lines, plus one display line per line feed added, plus one more if anything was
    // added: "a\r\nb" gives 2 + 1 + 1 = 4, an empty addition gives 2.
    QCOMPARE(ui()->memListe->displayLineCount(),
             2 + int(added.count(u'\n')) + int(!added.isEmpty()));
}

void TestMainWindow::focusMovedWhileInactive()
{
    // The number field has the focus when a dialog opens; the command then
    // sends the focus home while the window is inactive. Later focus moves
    // must not take the number field for the focused control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), ui()->aledNumero);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The focus moves while the window is inactive, so Qt applies it only when the window is
    // active again.
    ui()->edTitre->setFocus(Qt::OtherFocusReason);
    other.close();
    QApplication::setActiveWindow(m_form);
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    // Restoring the focus on activation goes through the event loop, hence QTRY_COMPARE.
    QTRY_COMPARE(QApplication::focusWidget(), ui()->edTitre);

    enter(QStringLiteral("x"));
    // x unlocks the list, which shows the title field was the control taken as focused.
    QCOMPARE(QApplication::focusWidget(), ui()->memListe);
}

namespace {

// The session manager's side of a logout, as the window meets it.
class ScriptedSession : public SessionEnd
{
public:
    // The flag decides whether the window may ask a question during the logout.
    explicit ScriptedSession(bool interaction) : m_interaction(interaction) {}
    bool allowsInteraction() override { return m_interaction; }
    // Each call appends its name, so the test sees which was called and whether more than one was.
    void release() override { outcome += QStringLiteral("release"); }
    void cancel() override { outcome += QStringLiteral("cancel"); }

    // Stays empty when the window neither releases nor cancels the logout.
    QString outcome;

private:
    bool m_interaction;
};

} // namespace

void TestMainWindow::logoutAsksAsClosingDoes_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("interaction");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("save"); // what the save dialog and the write do
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QString>("outcome"); // what the session manager is told
    using A = FileCommands::Answer;
    // The answers are stored as ints in the int column and cast back in the confirm hook.
    const int oui = int(A::Oui), non = int(A::Non), annuler = int(A::Annuler);
    QTest::newRow("unmodified") << false << true << non << "" << false << "";
    // Without interaction nothing is asked and the session manager is told nothing, even with
    // unsaved changes.
    QTest::newRow("no interaction") << true << false << non << "" << false << "";
    QTest::newRow("Non") << true << true << non << "" << true << "release";
    QTest::newRow("Annuler") << true << true << annuler << "" << true << "cancel";
    QTest::newRow("Oui, saved") << true << true << oui << "saved" << true << "release";
    // Oui leads to the save dialog; cancelling it or a failed write cancels the logout.
    QTest::newRow("Oui, dialog cancelled")
        << true << true << oui << "cancelled" << true << "cancel";
    QTest::newRow("Oui, write fails") << true << true << oui << "fails" << true << "cancel";
}

void TestMainWindow::logoutAsksAsClosingDoes()
{
    QFETCH(bool, modified);
    QFETCH(bool, interaction);
    QFETCH(int, answer);
    QFETCH(QString, save);
    QFETCH(bool, asked);
    QFETCH(QString, outcome);

    // Committing one title is what makes the playlist modified.
    if (modified)
        enter(QStringLiteral("Un"));
    int questions = 0;
    m_form->fileHost().confirm = [&](const QString &message, FileCommands::Buttons) {
        ++questions;
        // Only the close question gets the row's answer; any other question is answered with
        // Annuler.
        if (message != FileCommands::kCloseQuestion)
            return FileCommands::Answer::Annuler;
        return FileCommands::Answer(answer);
    };
    m_form->fileHost().chooseFile = [&save](const QString &) {
        return save == QStringLiteral("cancelled")
                   ? std::optional<QString>()
                   : std::optional<QString>(QStringLiteral("/dev/null"));
    };
    m_form->fileHost().writeFile = [&save](const QString &, const QString &) {
        if (save == QStringLiteral("fails"))
            throw EWriteError(QStringLiteral("Erreur d'écriture dans le flux"));
    };

    ScriptedSession session(interaction);
    m_form->commitData(session);
    QCOMPARE(questions, asked ? 1 : 0);
    QCOMPARE(session.outcome, outcome);
    QCOMPARE(m_errors.size(), save == QStringLiteral("fails") ? 1 : 0);
    // Only a completed save clears the modified state.
    QCOMPARE(m_form->entry().modified(), modified && save != QStringLiteral("saved"));

    // The close button meets the same decision: closing is refused exactly
    // where the logout was cancelled.
    questions = 0;
    ui()->Quitter1->trigger();
    // The hooks stay in place, so closing takes the same route: "Oui, saved" leaves nothing
    // modified, asks nothing and closes; "Annuler" is asked again, answers Annuler and keeps the
    // window; "no interaction" is still modified, asked once, answers Non and closes.
    QCOMPARE(m_form->isVisible(), outcome == QStringLiteral("cancel"));
    QCOMPARE(questions, m_form->entry().modified() ? 1 : 0);
}

// QTEST_MAIN provides main, including the application object these widget tests need.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
