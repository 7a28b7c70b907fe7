/*
 * Tests TAlignEdit, a text edit with alignment, ExitOnReturn, MultiLine and WordWrap settings.
 * Changing these can re-create the control, which recreateCount counts. It also has owner hooks
 * for key downs and typed characters, focus colours and fonts, and limits on pasting. Its text
 * keeps each line break as CR, LF or CR LF. Most tests build a Fixture: a shown window with the
 * edit between two plain fields, whose hooks record every key and character. Beep is silenced once
 * so refusals can be counted.
 */
#include "AlignEdit.h"
#include "Beep.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

// Lets the alignment enum serve as a data column.
Q_DECLARE_METATYPE(TAlignEdit::TAlignment)

namespace {
// The number field's kind of filter: digits and backspace pass, all else
// becomes a control character that inserts nothing.
char digitsOnly(char c)
{
    // Digits and 8 (backspace) pass unchanged; anything else becomes 15.
    return c == 8 || (c >= '0' && c <= '9') ? c : char(15);
}
} // namespace

// A window with the control between two plain fields.
struct Fixture
{
    // Parent of the three fields, so they are deleted with the Fixture.
    QWidget window;
    QLineEdit *before = new QLineEdit(&window);
    TAlignEdit *edit = new TAlignEdit(&window);
    QLineEdit *after = new QLineEdit(&window);
    // Every key code the key-down hook received, in order.
    QList<int> keys;
    // Every character the key-press hook received, as 0 to 255.
    QList<int> chars;
    // What the owner's key-press hook does after the fixture has recorded it.
    std::function<char(char)> filter;

    Fixture()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        // Records the key and hands it back unchanged, so the edit acts on the key itself.
        edit->setOnKeyDown([this](int key, Qt::KeyboardModifiers) {
            keys << key;
            return key;
        });
        // Records the character, then returns the filter's answer, or the character itself when
        // there is no filter.
        edit->setOnKeyPress([this](char c) {
            chars << int(static_cast<unsigned char>(c));
            return filter ? filter(c) : c;
        });
        window.show();
        // Activated and waited for so that keys and focus changes behave as they do for a user;
        // the wait's result is not checked.
        QApplication::setActiveWindow(&window);
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        // Tab reason, as if the user tabbed in; the exit tests count this as the field's first
        // entry.
        edit->setFocus(Qt::TabFocusReason);
    }
};

class TestAlignEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Beep::setSilent(true); }
    void sameValueDoesNotRecreate();
    void recreatingSetters_data();
    void recreatingSetters();
    void exitOnReturnAndMultiLine();
    void lineBreakRemoval_data();
    void lineBreakRemoval();
    void enterRefused();
    void upDownAsLeftRight();
    void exitOnReturnMovesOn();
    void multiLineEnterStartsLine();
    void focusColoursAndFonts();
    void autoSelectByKeyboardOnly();
    void maxLengthLimitsTypingOnly();
    void pasteGuard_data();
    void pasteGuard();
    void exitOnlyAfterEntry();
    void focusThatComesBack_data();
    void focusThatComesBack();
    void typedCharacters_data();
    void typedCharacters();
    void editingKeysPassTheFilter();
    void keyDownHookAnswers_data();
    void keyDownHookAnswers();
    void readOnlyTakesNoCharacters();
    void textKeepsItsLineBreaks_data();
    void textKeepsItsLineBreaks();
    void editsLandAtTheCaret_data();
    void editsLandAtTheCaret();
    void droppedPieceKeepsLineBreaks();
    void controlLettersAreCharacters_data();
    void controlLettersAreCharacters();
    void menuNamesOnlyWorkingShortcuts_data();
    void menuNamesOnlyWorkingShortcuts();
    void longLineScrollsWithCaret_data();
    void longLineScrollsWithCaret();
};

void TestAlignEdit::sameValueDoesNotRecreate()
{
    // Setters given the values the edit already has re-create nothing.
    TAlignEdit edit;
    const int start = edit.recreateCount();
    edit.setAlignment(TAlignEdit::taLeftJustify);
    edit.setExitOnReturn(false);
    edit.setMultiLine(false);
    edit.setWordWrap(false);
    QCOMPARE(edit.recreateCount(), start);
}

void TestAlignEdit::recreatingSetters_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("recreations");
    QTest::addColumn<bool>("exitOnReturn");
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<bool>("wordWrap");
    // Columns: the setter changed, the re-creations it causes, and the three flags afterwards.
    QTest::newRow("alignment") << "alignment" << 1 << false << false << false;
    // Switched on while MultiLine is off: no re-creation.
    QTest::newRow("exit on") << "exit" << 0 << true << false << false;
    QTest::newRow("multi on") << "multi" << 1 << false << true << false;
    // WordWrap switches MultiLine on (one re-creation) and re-creates itself.
    QTest::newRow("wrap on") << "wrap" << 2 << false << true << true;
}

void TestAlignEdit::recreatingSetters()
{
    QFETCH(QString, change);
    QFETCH(int, recreations);
    QFETCH(bool, exitOnReturn);
    QFETCH(bool, multiLine);
    QFETCH(bool, wordWrap);
    TAlignEdit edit;
    edit.setText(QStringLiteral("garde"));
    const int start = edit.recreateCount();
    if (change == "alignment")
        edit.setAlignment(TAlignEdit::taRightJustify);
    else if (change == "exit")
        edit.setExitOnReturn(true);
    else if (change == "multi")
        edit.setMultiLine(true);
    else
        edit.setWordWrap(true);
    QCOMPARE(edit.recreateCount() - start, recreations);
    QCOMPARE(edit.ExitOnReturn(), exitOnReturn);
    QCOMPARE(edit.MultiLine(), multiLine);
    QCOMPARE(edit.WordWrap(), wordWrap);
    // The text survives re-creation.
    QCOMPARE(edit.text(), QStringLiteral("garde"));
}

void TestAlignEdit::exitOnReturnAndMultiLine()
{
    TAlignEdit edit;
    edit.setWordWrap(true);
    // WordWrap on has turned MultiLine on, so the CR LF stays in the text.
    edit.setText(QStringLiteral("a\r\nb"));
    const int start = edit.recreateCount();
    // On while MultiLine is on: re-created, MultiLine cleared alone.
    edit.setExitOnReturn(true);
    QCOMPARE(edit.recreateCount() - start, 1);
    QVERIFY(!edit.MultiLine());
    QVERIFY(edit.WordWrap());
    QCOMPARE(edit.text(), QStringLiteral("a\r\nb"));
    // MultiLine on switches ExitOnReturn off.
    edit.setMultiLine(true);
    QVERIFY(!edit.ExitOnReturn());
}

void TestAlignEdit::lineBreakRemoval_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("joined");
    // Turning MultiLine off joins the lines by removing each CR together with the character after
    // it.
    QTest::newRow("two lines") << "un\r\ndeux"
                               << "undeux";
    QTest::newRow("three lines") << "a\r\nb\r\nc"
                                 << "abc";
    QTest::newRow("none") << "seul"
                          << "seul";
    QTest::newRow("trailing") << "fin\r\n"
                              << "fin";
    // A CR takes whatever follows it, a CR at the end goes alone, an LF
    // without a CR stays.
    QTest::newRow("lone CR") << "a\rbc"
                             << "ac";
    QTest::newRow("CR at the end") << "ab\r"
                                   << "ab";
    QTest::newRow("lone LF") << "a\nb"
                             << "a\nb";
    // In a CR CR b, the first CR takes the second, leaving ab.
    QTest::newRow("two CRs") << "a\r\rb"
                             << "ab";
    // In a LF CR LF b, the LF stays and the CR takes the LF after it, leaving a LF b.
    QTest::newRow("LF, then CR LF") << "a\n\r\nb"
                                    << "a\nb";
}

void TestAlignEdit::lineBreakRemoval()
{
    QFETCH(QString, text);
    QFETCH(QString, joined);
    TAlignEdit edit;
    edit.setMultiLine(true);
    edit.setWordWrap(true);
    edit.setText(text);
    // Clearing MultiLine joins the text and clears WordWrap as well.
    edit.setMultiLine(false);
    QCOMPARE(edit.text(), joined);
    QVERIFY(!edit.WordWrap());
}

void TestAlignEdit::enterRefused()
{
    Fixture f;
    f.edit->setText(QStringLiteral("12"));
    const int beeps = Beep::count();
    // With ExitOnReturn and MultiLine off, Return beeps, both hooks see 0, and the text and focus
    // stay.
    QTest::keyClick(f.edit, Qt::Key_Return);
    QCOMPARE(Beep::count(), beeps + 1);
    QCOMPARE(f.keys, QList<int>{0});
    QCOMPARE(f.chars, QList<int>{0});
    QCOMPARE(f.edit->text(), QStringLiteral("12"));
    QCOMPARE(QApplication::focusWidget(), f.edit);
}

void TestAlignEdit::upDownAsLeftRight()
{
    Fixture f;
    f.edit->setText(QStringLiteral("abc"));
    f.edit->moveCursor(QTextCursor::End);
    // In a single-line field without ExitOnReturn, Up moves like Left and Down like Right, and the
    // hook sees Left and Right.
    QTest::keyClick(f.edit, Qt::Key_Up);
    QCOMPARE(f.edit->textCursor().position(), 2);
    QTest::keyClick(f.edit, Qt::Key_Down);
    QCOMPARE(f.edit->textCursor().position(), 3);
    QCOMPARE(f.keys, (QList<int>{Qt::Key_Left, Qt::Key_Right}));

    f.keys.clear();
    // With ExitOnReturn on, or MultiLine on, Up and Down reach the hook as themselves.
    f.edit->setExitOnReturn(true);
    QTest::keyClick(f.edit, Qt::Key_Up);
    f.edit->setMultiLine(true);
    QTest::keyClick(f.edit, Qt::Key_Down);
    QCOMPARE(f.keys, (QList<int>{Qt::Key_Up, Qt::Key_Down}));
}

void TestAlignEdit::exitOnReturnMovesOn()
{
    Fixture f;
    f.edit->setExitOnReturn(true);
    // Return reaches the character hook as Tab (9), and the focus moves to the next field; QTRY
    // allows the move to come later in the event loop.
    QTest::keyClick(f.edit, Qt::Key_Return);
    QCOMPARE(f.keys, QList<int>{Qt::Key_Return});
    QCOMPARE(f.chars, QList<int>{9});
    QTRY_COMPARE(QApplication::focusWidget(), f.after);
}

void TestAlignEdit::multiLineEnterStartsLine()
{
    Fixture f;
    f.edit->setMultiLine(true);
    f.edit->setText(QStringLiteral("ab"));
    f.edit->moveCursor(QTextCursor::End);
    // In a multi-line field Return starts a new line with CR LF.
    QTest::keyClick(f.edit, Qt::Key_Return);
    QTest::keyClick(f.edit, Qt::Key_C);
    QCOMPARE(f.edit->text(), QStringLiteral("ab\r\nc"));
}

void TestAlignEdit::focusColoursAndFonts()
{
    Fixture f;
    QFont bold = f.edit->font();
    bold.setBold(true);
    // Written while focused: the focus colour shows at once.
    f.edit->setColorOnFocus(Qt::yellow);
    QCOMPARE(f.edit->palette().color(QPalette::Base), QColor(Qt::yellow));
    // ColorOnNoFocus written while the field is focused also shows at once, and replaces the focus
    // colour until the next focus in.
    f.edit->setColorOnNoFocus(Qt::gray);
    QCOMPARE(f.edit->palette().color(QPalette::Base), QColor(Qt::gray));
    // FontOnFocus applies at once, since the field has the focus.
    f.edit->setFontOnFocus(bold);
    QVERIFY(f.edit->font().bold());

    // Leaving the field shows the unfocused colour and the font without bold.
    f.after->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.edit->palette().color(QPalette::Base), QColor(Qt::gray));
    QVERIFY(!f.edit->font().bold());
    // Written while not focused: only stored.
    f.edit->setColorOnFocus(Qt::cyan);
    QCOMPARE(f.edit->palette().color(QPalette::Base), QColor(Qt::gray));
    // Coming back applies the stored focus colour and the focus font.
    f.edit->setFocus(Qt::TabFocusReason);
    QCOMPARE(f.edit->palette().color(QPalette::Base), QColor(Qt::cyan));
    QVERIFY(f.edit->font().bold());
}

void TestAlignEdit::autoSelectByKeyboardOnly()
{
    Fixture f;
    f.edit->setText(QStringLiteral("123"));
    f.before->setFocus(Qt::TabFocusReason);
    // Entering by Tab selects all the text.
    QTest::keyClick(f.before, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.edit);
    QCOMPARE(f.edit->textCursor().selectedText(), QStringLiteral("123"));

    f.before->setFocus(Qt::TabFocusReason);
    // Entering by a mouse click leaves no selection.
    QTest::mouseClick(f.edit->viewport(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), f.edit);
    QCOMPARE(f.edit->textCursor().selectedText(), QString());
}

void TestAlignEdit::maxLengthLimitsTypingOnly()
{
    Fixture f;
    f.edit->setMaxLength(3);
    f.edit->setText(QString());
    // At 3 characters the fourth digit typed is refused.
    QTest::keyClicks(f.edit, QStringLiteral("1234"));
    QCOMPARE(f.edit->text(), QStringLiteral("123"));
    // setText is not limited by MaxLength.
    f.edit->setText(QStringLiteral("1000"));
    QCOMPARE(f.edit->text(), QStringLiteral("1000"));
}

void TestAlignEdit::pasteGuard_data()
{
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    // A single-line paste keeps only the first line and drops the character the code page lacks,
    // leaving 123, with one beep.
    QTest::newRow("first line, code page only") << false << 5
                                                << QString::fromUtf8("1\xd0\x96"
                                                                     "23\r\n45")
                                                << "123" << 1;
    // Six digits into a limit of 5: the rest is cut without a beep.
    QTest::newRow("cut at the limit") << false << 5 << "456789"
                                      << "45678" << 0;
    // A line break takes two characters of the limit, as CR LF in the text.
    QTest::newRow("multi-line, breaks count twice") << true << 6 << "a\nb\nc\nd\ne"
                                                    << "a\r\nb\r\n"
                                                    << 0;
    // In the previous row, a CR LF b CR LF fills 6. With a limit of 4, a, CR LF and b fill it and
    // the next break doesn't fit.
    QTest::newRow("multi-line, no room for a break") << true << 4 << "a\nb\nc"
                                                     << "a\r\nb" << 0;
}

void TestAlignEdit::pasteGuard()
{
    QFETCH(bool, multiLine);
    QFETCH(int, maxLength);
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    Fixture f;
    f.edit->setMultiLine(multiLine);
    f.edit->setMaxLength(maxLength);
    f.edit->setText(QString());
    QGuiApplication::clipboard()->setText(pasted);
    const int beepsBefore = Beep::count();
    QTest::keyClick(f.edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.edit->text(), text);
    // The text's length, with each CR LF counted as two, must stay within the limit.
    QCOMPARE(int(f.edit->text().size()) <= maxLength, true);
    QCOMPARE(Beep::count(), beepsBefore + beeps);
}

void TestAlignEdit::exitOnlyAfterEntry()
{
    // A field that never got the focus is not left.
    Fixture f;
    int exits = 0;
    // Counts exits; the Fixture's setFocus has already entered the field.
    QObject::connect(f.edit, &TAlignEdit::exited, [&] { ++exits; });
    f.after->setFocus(Qt::TabFocusReason);
    QCOMPARE(exits, 1);
    // A focus-out sent to a field that no longer has the focus emits nothing.
    QFocusEvent stray(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f.edit, &stray);
    QCOMPARE(exits, 1);
}

void TestAlignEdit::focusThatComesBack_data()
{
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<int>("exits");
    QTest::newRow("other window") << Qt::ActiveWindowFocusReason << 0;
    QTest::newRow("popup") << Qt::PopupFocusReason << 0;
    QTest::newRow("menu bar") << Qt::MenuBarFocusReason << 0;
    // Only the Tab reason leaves the field and enters it again.
    QTest::newRow("tab") << Qt::TabFocusReason << 1;
}

void TestAlignEdit::focusThatComesBack()
{
    // Switching to another window or opening a menu neither leaves the field
    // nor enters it again on the way back.
    QFETCH(Qt::FocusReason, reason);
    QFETCH(int, exits);
    Fixture f;
    f.edit->setText(QStringLiteral("12"));
    f.edit->moveCursor(QTextCursor::End);
    int exited = 0;
    int entered = 0;
    QObject::connect(f.edit, &TAlignEdit::exited, [&] { ++exited; });
    QObject::connect(f.edit, &TAlignEdit::entered, [&] { ++entered; });
    QFocusEvent out(QEvent::FocusOut, reason);
    // For reasons other than Tab, isFocused stays true after the focus-out.
    QApplication::sendEvent(f.edit, &out);
    QCOMPARE(exited, exits);
    QCOMPARE(f.edit->isFocused(), exits == 0);
    QFocusEvent in(QEvent::FocusIn, reason);
    QApplication::sendEvent(f.edit, &in);
    QCOMPARE(entered, exits);
    // Coming back by Tab selects all; for the other reasons the caret is left as it was, with no
    // selection.
    QCOMPARE(f.edit->textCursor().hasSelection(), exits == 1);
}

void TestAlignEdit::typedCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("replacement"); // -1: the handler leaves the character alone
    QTest::addColumn<int>("seen");        // -1: no character reaches the handler
    QTest::addColumn<QString>("text");
    const int none = Qt::NoModifier;
    // The hook gets each character as a byte of the edit's code page: é as 0xE9 and € as 0x80. Ж
    // has no byte there, so it reaches both the hook and the text as '?'.
    QTest::newRow("digit") << "5" << none << -1 << int('5') << "5";
    QTest::newRow("latin") << QString::fromUtf8("é") << none << -1 << 0xE9
                           << QString::fromUtf8("é");
    QTest::newRow("euro") << QString::fromUtf8("€") << none << -1 << 0x80 << QString::fromUtf8("€");
    QTest::newRow("not in the code page")
        << QString::fromUtf8("Ж") << none << -1 << int('?') << "?";
    // Whatever the hook answers is typed instead; an answer of 15 or 0 types nothing.
    QTest::newRow("replaced") << "a" << none << int('b') << int('a') << "b";
    QTest::newRow("refused by a control code") << "a" << none << 15 << int('a') << "";
    QTest::newRow("refused by 0") << "a" << none << 0 << int('a') << "";
    // A key that Qt has no command for must not slip its text past the handler.
    QTest::newRow("meta key") << "a" << int(Qt::MetaModifier) << -1 << -1 << "";
    // With Ctrl or Meta on Key_unknown, the hook is not called and nothing is typed. With Ctrl and
    // Alt together, the 5 reaches the hook, and the hook's 15 refuses it.
    QTest::newRow("ctrl key") << "a" << int(Qt::ControlModifier) << -1 << -1 << "";
    QTest::newRow("altgr types") << "5" << int(Qt::ControlModifier | Qt::AltModifier) << 15
                                 << int('5') << "";
}

void TestAlignEdit::typedCharacters()
{
    QFETCH(QString, typed);
    QFETCH(int, modifiers);
    QFETCH(int, replacement);
    QFETCH(int, seen);
    QFETCH(QString, text);
    Fixture f;
    f.edit->setText(QString());
    if (replacement >= 0)
        f.filter = [replacement](char) { return char(replacement); };
    // Key_unknown carrying text, so only the text decides what is typed.
    QTest::sendKeyEvent(QTest::Click, f.edit, Qt::Key_unknown, typed,
                        Qt::KeyboardModifiers(modifiers));
    // An empty list when the row expects the hook not to be called.
    QCOMPARE(f.chars, seen < 0 ? QList<int>{} : QList<int>{seen});
    QCOMPARE(f.edit->text(), text);
}

void TestAlignEdit::editingKeysPassTheFilter()
{
    // The number field's filter turns every character but digits and
    // backspace into 15; keys that type nothing must keep working.
    Fixture f;
    // With the number-field filter, x and - come back as 15 and type nothing.
    f.filter = digitsOnly;
    f.edit->setText(QStringLiteral("123"));
    f.edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.edit, QStringLiteral("x-"));
    // Backspace passes as 8 and erases the 3.
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    QCOMPARE(f.edit->text(), QStringLiteral("12"));
    QTest::keyClick(f.edit, Qt::Key_Home);
    // From Home, Delete erases the 1 after the caret.
    QTest::keyClick(f.edit, Qt::Key_Delete);
    QCOMPARE(f.edit->text(), QStringLiteral("2"));
    // Ctrl with a letter is a character the filter refuses; the keys that
    // select and cut without a character keep working.
    QTest::keyClick(f.edit, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(f.edit->textCursor().selectedText(), QStringLiteral("2"));
    // Shift+Delete cuts the selection to the clipboard.
    QTest::keyClick(f.edit, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(f.edit->text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("2"));
}

void TestAlignEdit::keyDownHookAnswers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("caret");
    // Columns: the key pressed, the hook's answer for it, and the caret position afterwards.
    QTest::newRow("left, left alone") << int(Qt::Key_Left) << int(Qt::Key_Left) << 1;
    // An answer of 0 stops the key, so the caret stays at 2.
    QTest::newRow("left stopped") << int(Qt::Key_Left) << 0 << 2;
    QTest::newRow("home made end") << int(Qt::Key_Home) << int(Qt::Key_End) << 3;
    // The hook answers for the key as the control's rule left it: Up is Left.
    QTest::newRow("up, as left, made home") << int(Qt::Key_Up) << int(Qt::Key_Home) << 0;
}

void TestAlignEdit::keyDownHookAnswers()
{
    // What the owner's key-down hook answers is the key the edit acts on.
    QFETCH(int, key);
    QFETCH(int, answer);
    QFETCH(int, caret);
    Fixture f;
    f.edit->setText(QStringLiteral("abc"));
    // Caret at 2, between b and c.
    f.edit->moveCursor(QTextCursor::Start);
    f.edit->moveCursor(QTextCursor::Right);
    f.edit->moveCursor(QTextCursor::Right);
    QList<int> seen;
    f.edit->setOnKeyDown([&](int down, Qt::KeyboardModifiers) {
        seen << down;
        // Answers only for the key the hook should see; Up arrives as Left in this single-line
        // field.
        return down == (key == Qt::Key_Up ? int(Qt::Key_Left) : key) ? answer : down;
    });
    QTest::keyClick(f.edit, Qt::Key(key));
    QCOMPARE(seen, QList<int>{key == Qt::Key_Up ? int(Qt::Key_Left) : key});
    QCOMPARE(f.edit->textCursor().position(), caret);
    QCOMPARE(f.edit->text(), QStringLiteral("abc"));
}

void TestAlignEdit::readOnlyTakesNoCharacters()
{
    Fixture f;
    f.edit->setText(QStringLiteral("01"));
    f.edit->moveCursor(QTextCursor::End);
    f.edit->setReadOnly(true);
    // A read-only field still passes '5' and backspace (8) to the hook, but its text stays.
    QTest::keyClicks(f.edit, QStringLiteral("5"));
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    QCOMPARE(f.chars, (QList<int>{int('5'), 8}));
    QCOMPARE(f.edit->text(), QStringLiteral("01"));
}

void TestAlignEdit::textKeepsItsLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    // Each kind of break, alone or mixed, comes back from text() exactly as it was set.
    QTest::newRow("lone CR") << "a\rb";
    QTest::newRow("lone LF") << "a\nb";
    QTest::newRow("CR LF") << "a\r\nb";
    QTest::newRow("LF CR") << "a\n\rb";
    QTest::newRow("mixed") << "a\rb\nc\r\nd";
    QTest::newRow("CR at the end") << "a\r";
}

void TestAlignEdit::textKeepsItsLineBreaks()
{
    QFETCH(QString, text);
    Fixture f;
    f.edit->setText(text);
    QCOMPARE(f.edit->text(), text);
    // Typing on either side leaves the breaks between as they were.
    f.edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.edit, QStringLiteral("z"));
    f.edit->moveCursor(QTextCursor::Start);
    QTest::keyClicks(f.edit, QStringLiteral("y"));
    QCOMPARE(f.edit->text(), QStringLiteral("y") + text + QStringLiteral("z"));
    // A break typed by the user is CR LF.
    f.edit->setMultiLine(true);
    f.edit->setText(text);
    f.edit->moveCursor(QTextCursor::End);
    QTest::keyClick(f.edit, Qt::Key_Return);
    QCOMPARE(f.edit->text(), text + QStringLiteral("\r\n"));
}

void TestAlignEdit::editsLandAtTheCaret_data()
{
    // Each key as the user presses it: a letter types itself, the rest name
    // a key, Ctrl+ a shortcut.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from"); // the selection, or the caret when equal, in shown characters
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("result");
    // Two line breaks side by side: the edit lands on the caret's side.
    QTest::newRow("enter before LF") << "a\nb" << 1 << 1 << "Enter"
                                     << ""
                                     << "a\r\n\nb";
    // Each break counts as one shown character. In a CR b, position 1 is before the CR, so the new
    // CR LF goes in front of it; at 2 it goes after.
    QTest::newRow("enter before CR") << "a\rb" << 1 << 1 << "Enter"
                                     << ""
                                     << "a\r\n\rb";
    QTest::newRow("enter after CR") << "a\rb" << 2 << 2 << "Enter"
                                    << ""
                                    << "a\r\r\nb";
    // In a CR LF LF b, position 2 lies between the two breaks. Backspace from 2, like Delete from
    // 1, removes the CR LF and leaves the LF.
    QTest::newRow("backspace, CR LF then LF") << "a\r\n\nb" << 2 << 2 << "Backspace"
                                              << ""
                                              << "a\nb";
    QTest::newRow("delete, CR LF then LF") << "a\r\n\nb" << 1 << 1 << "Delete"
                                           << ""
                                           << "a\nb";
    QTest::newRow("backspace, CR LF then CR") << "a\r\n\rb" << 2 << 2 << "Backspace"
                                              << ""
                                              << "a\rb";
    QTest::newRow("delete, CR LF then CR") << "a\r\n\rb" << 1 << 1 << "Delete"
                                           << ""
                                           << "a\rb";
    // With CR then CR LF, erasing the first break removes the lone CR.
    QTest::newRow("backspace, CR then CR LF") << "a\r\r\nb" << 2 << 2 << "Backspace"
                                              << ""
                                              << "a\r\nb";
    QTest::newRow("delete, CR then CR LF") << "a\r\r\nb" << 1 << 1 << "Delete"
                                           << ""
                                           << "a\r\nb";
    // Typed between an LF and a CR LF, x lands between them.
    QTest::newRow("typed between LF and CR LF") << "a\n\r\nb" << 2 << 2 << "x"
                                                << ""
                                                << "a\nx\r\nb";
    // Paste and cut across mixed line breaks; a pasted break is CR LF.
    QTest::newRow("paste two lines before CR") << "a\rb" << 1 << 1 << "Ctrl+V"
                                               << "x\ny"
                                               << "ax\r\ny\rb";
    // The pasted 1 CR 2 becomes 1, CR LF, 2 between the two LFs.
    QTest::newRow("paste a lone CR on an empty line") << "a\n\nb" << 2 << 2 << "Ctrl+V"
                                                      << "1\r2"
                                                      << "a\n1\r\n2\nb";
    // Positions 1 to 5 cover CR, b, LF and c; Z replaces them, and the CR LF after c stays.
    QTest::newRow("paste over three kinds") << "a\rb\nc\r\nd" << 1 << 5 << "Ctrl+V"
                                            << "Z"
                                            << "aZ\r\nd";
    // 2 to 5 cuts b, LF and c, leaving the CR before them and the CR LF after.
    QTest::newRow("cut between kinds") << "a\rb\nc\r\nd" << 2 << 5 << "Ctrl+X"
                                       << ""
                                       << "a\r\r\nd";
    // Undo gives back the line breaks as they were.
    QTest::newRow("cut, undo") << "a\rb\nc" << 1 << 4 << "Ctrl+X Ctrl+Z"
                               << ""
                               << "a\rb\nc";
    // Backspace at 2 removes the CR LF; undo restores it, with the lone CR still after it.
    QTest::newRow("backspace, undo") << "a\r\n\rb" << 2 << 2 << "Backspace Ctrl+Z"
                                     << ""
                                     << "a\r\n\rb";
    QTest::newRow("two deletes, two undos") << "a\n\rb" << 1 << 1 << "Delete Delete Ctrl+Z Ctrl+Z"
                                            << ""
                                            << "a\n\rb";
    // Each Backspace here is its own undo step: from 3 the first removes the CR and the second the
    // LF, and one undo brings back only the LF.
    QTest::newRow("two backspaces, one undo") << "a\n\rb" << 3 << 3 << "Backspace Backspace Ctrl+Z"
                                              << ""
                                              << "a\nb";
    // However Qt groups a run of removals into undo steps.
    QTest::newRow("deletes across a CR, undone") << "x\ry\nz" << 0 << 0
                                                 << "Delete Delete Delete Delete Ctrl+Z Ctrl+Z "
                                                    "Ctrl+Z Ctrl+Z"
                                                 << ""
                                                 << "x\ry\nz";
    QTest::newRow("backspaces across an LF, undone") << "x\ry\nz" << 4 << 4
                                                     << "Backspace Backspace Backspace Ctrl+Z "
                                                        "Ctrl+Z Ctrl+Z"
                                                     << ""
                                                     << "x\ry\nz";
    QTest::newRow("paste over, undo") << "a\rb\nc" << 1 << 4 << "Ctrl+V Ctrl+Z"
                                      << "Z"
                                      << "a\rb\nc";
    // Undoing an Enter removes the CR LF it inserted.
    QTest::newRow("enter, undo") << "a\rb" << 1 << 1 << "Enter Ctrl+Z"
                                 << ""
                                 << "a\rb";
    // Redo cuts CR, b and LF again, leaving ac.
    QTest::newRow("undo, redo") << "a\rb\nc" << 1 << 4 << "Ctrl+X Ctrl+Z Ctrl+Shift+Z"
                                << ""
                                << "ac";
}

void TestAlignEdit::editsLandAtTheCaret()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, keys);
    QFETCH(QString, clipboard);
    QFETCH(QString, result);
    Fixture f;
    f.edit->setMultiLine(true);
    f.edit->setText(text);
    QGuiApplication::clipboard()->setText(clipboard);
    QTextCursor cursor = f.edit->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    f.edit->setTextCursor(cursor);
    // A one-character key is typed as text; longer names such as Enter or Ctrl+V go through
    // QKeySequence.
    for (const QString &key : keys.split(u' ')) {
        if (key.size() == 1)
            QTest::keyClicks(f.edit, key);
        else
            QTest::keySequence(f.edit, QKeySequence(key));
    }
    QCOMPARE(f.edit->text(), result);
}

void TestAlignEdit::droppedPieceKeepsLineBreaks()
{
    // A drop that moves a piece within the field is one edit of the document
    // at two places, as Qt makes it.
    TAlignEdit edit;
    edit.setMultiLine(true);
    edit.setText(QStringLiteral("ab\rcd\ne"));
    QTextCursor cursor(edit.document());
    // One edit block holds both the removal at the front and the insertion at the end, so a single
    // undo reverts both.
    cursor.beginEditBlock();
    cursor.setPosition(0);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("ab"));
    cursor.endEditBlock();
    // The lone CR and the LF keep their form after the move.
    QCOMPARE(edit.text(), QStringLiteral("\rcd\neab"));
    edit.undo();
    QCOMPARE(edit.text(), QStringLiteral("ab\rcd\ne"));
}

void TestAlignEdit::controlLettersAreCharacters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<int>("seen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    // A hook that replaces the character cancels the key's command.
    QTest::newRow("ctrl+v filtered") << int(Qt::Key_V) << true << 22 << "123"
                                     << "9";
    // With digitsOnly, Ctrl+V, X, C and Z reach the hook as 22, 24, 3 and 26 and come back as 15.
    // So nothing is pasted, cut, copied or undone, and the clipboard keeps 9.
    QTest::newRow("ctrl+x filtered") << int(Qt::Key_X) << true << 24 << "123"
                                     << "9";
    QTest::newRow("ctrl+c filtered") << int(Qt::Key_C) << true << 3 << "123"
                                     << "9";
    QTest::newRow("ctrl+z filtered") << int(Qt::Key_Z) << true << 26 << "123"
                                     << "9";
    // Left as it came, the character keeps the edit's own command.
    QTest::newRow("ctrl+v") << int(Qt::Key_V) << false << 22 << "9"
                            << "9";
    // Unfiltered, Ctrl+X cuts the selected 123 into the clipboard, and Ctrl+Z undoes the typed 3,
    // leaving 12.
    QTest::newRow("ctrl+x") << int(Qt::Key_X) << false << 24 << ""
                            << "123";
    QTest::newRow("ctrl+z") << int(Qt::Key_Z) << false << 26 << "12"
                            << "9";
    // Ctrl+H is the backspace character, erasing with the filter or without.
    QTest::newRow("ctrl+h filtered") << int(Qt::Key_H) << true << 8 << ""
                                     << "9";
    // 8 passes digitsOnly as well, so the selection is erased either way.
    QTest::newRow("ctrl+h") << int(Qt::Key_H) << false << 8 << ""
                            << "9";
}

void TestAlignEdit::controlLettersAreCharacters()
{
    QFETCH(int, key);
    QFETCH(bool, filtered);
    QFETCH(int, seen);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    Fixture f;
    if (filtered) {
        f.filter = digitsOnly;
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    f.edit->setText(QStringLiteral("12"));
    f.edit->moveCursor(QTextCursor::End);
    // The 3 is typed so that Ctrl+Z has an edit to undo.
    QTest::keyClicks(f.edit, QStringLiteral("3"));
    // With the whole text selected, paste and backspace replace it all and cut takes it all.
    f.edit->selectAll();
    QTest::keyClick(f.edit, Qt::Key(key), Qt::ControlModifier);
    // Only the last character is checked, since the typed 3 came before it.
    QCOMPARE(f.chars.last(), seen);
    QCOMPARE(f.edit->text(), text);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void TestAlignEdit::menuNamesOnlyWorkingShortcuts_data()
{
    QTest::addColumn<bool>("filtered");
    QTest::newRow("keys filtered") << true;
    QTest::newRow("keys as they come") << false;
}

void TestAlignEdit::menuNamesOnlyWorkingShortcuts()
{
    QFETCH(bool, filtered);
    Fixture f;
    if (filtered)
        f.filter = digitsOnly;
    // Opened as from the keyboard, at a point inside the field.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                            f.edit->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(f.edit, &event);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QStringList shortcuts;
    // Menu entries carry their shortcut after a tab; only those parts are gathered.
    for (const QAction *action : menu->actions()) {
        if (action->text().contains(u'\t'))
            shortcuts << action->text().section(u'\t', 1);
    }
    menu->close();
    const QString paste = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    // With the filter, no entry names a shortcut, since the filter would cancel each one; without
    // it, Paste's shortcut is listed.
    QCOMPARE(shortcuts.contains(paste), !filtered);
    QCOMPARE(shortcuts.isEmpty(), filtered);
}

void TestAlignEdit::longLineScrollsWithCaret_data()
{
    QTest::addColumn<TAlignEdit::TAlignment>("alignment");
    QTest::newRow("left") << TAlignEdit::taLeftJustify;
    QTest::newRow("right") << TAlignEdit::taRightJustify;
    QTest::newRow("centre") << TAlignEdit::taCenter;
}

void TestAlignEdit::longLineScrollsWithCaret()
{
    QFETCH(TAlignEdit::TAlignment, alignment);
    Fixture f;
    // 40 pixels, far narrower than the alphabet.
    f.edit->setFixedWidth(40);
    f.edit->setAlignment(alignment);
    f.edit->setText(QString());
    // Letters typed past the width are all kept.
    QTest::keyClicks(f.edit, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    QCOMPARE(f.edit->text(), QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    f.edit->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // Both ends of the line can be brought into view.
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_End}) {
        QTest::keyClick(f.edit, key);
        // After each key, the caret's rectangle must lie within the viewport.
        const QRect caret = f.edit->cursorRect();
        QVERIFY2(caret.left() >= 0 && caret.right() <= f.edit->viewport()->width(),
                 qPrintable(QStringLiteral("caret at %1").arg(caret.left())));
    }
    // At Home the line shows from its first letter, as a left-aligned one does.
    QTest::keyClick(f.edit, Qt::Key_Home);
    // Saved at Home, then compared with the same text left-aligned, also at Home.
    const QImage shown = f.edit->viewport()->grab().toImage();
    f.edit->setAlignment(TAlignEdit::taLeftJustify);
    QTest::keyClick(f.edit, Qt::Key_End);
    QTest::keyClick(f.edit, Qt::Key_Home);
    QCOMPARE(shown, f.edit->viewport()->grab().toImage());
}

QTEST_MAIN(TestAlignEdit)
#include "tst_alignedit.moc"
