/*
 * Checks AlignKeys' key-handling rules with data rows. rule decides what a key code becomes at the
 * Down or Press stage under the exitOnReturn and multiLine modes, controlCharacter maps a key and
 * modifiers to an optional Ctrl character, and menuText decides whether a menu label keeps its
 * shortcut once a character filter has had its say. Two local filters feed the hook that menuText
 * asks about each character: one passes everything, the other lets only digits and backspace
 * through.
 */
#include "AlignKeys.h"

#include <QKeySequence>
#include <QTest>

// Registers Stage with the meta-type system so QTest columns can hold it and QFETCH can read it
// back.
Q_DECLARE_METATYPE(AlignKeys::Stage)

namespace {
// The number field's kind of filter: digits and backspace pass, all else
// becomes a control character that inserts nothing.
char digitsOnly(char c)
{
    return c == 8 || (c >= '0' && c <= '9') ? c : char(15);
}

char unchanged(char c)
{
    return c;
}
} // namespace

class TestAlignKeys : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void controlCharacter_data();
    void controlCharacter();
    void menuText_data();
    void menuText();
};

void TestAlignKeys::rule_data()
{
    using Stage = AlignKeys::Stage;
    QTest::addColumn<Stage>("stage");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("exitOnReturn");
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("beep");
    QTest::addColumn<bool>("postTab");
    const int enter = Qt::Key_Return;
    // At the Down stage, Return or keypad Enter in a single-line field without exitOnReturn
    // becomes 0 and asks for a beep; with exitOnReturn the key stays and a tab is posted, and in
    // multi-line it passes untouched.
    QTest::newRow("enter refused") << Stage::Down << enter << false << false << 0 << true << false;
    QTest::newRow("keypad enter refused")
        << Stage::Down << int(Qt::Key_Enter) << false << false << 0 << true << false;
    QTest::newRow("enter moves on")
        << Stage::Down << enter << true << false << enter << false << true;
    QTest::newRow("enter, multi-line")
        << Stage::Down << enter << false << true << enter << false << false;
    // Up and Down become Left and Right only when the field is single-line and exitOnReturn is
    // off; either mode leaves them as they are.
    QTest::newRow("up as left") << Stage::Down << int(Qt::Key_Up) << false << false
                                << int(Qt::Key_Left) << false << false;
    QTest::newRow("down as right") << Stage::Down << int(Qt::Key_Down) << false << false
                                   << int(Qt::Key_Right) << false << false;
    QTest::newRow("up, exit on return")
        << Stage::Down << int(Qt::Key_Up) << true << false << int(Qt::Key_Up) << false << false;
    QTest::newRow("down, multi-line")
        << Stage::Down << int(Qt::Key_Down) << false << true << int(Qt::Key_Down) << false << false;
    QTest::newRow("other key") << Stage::Down << int(Qt::Key_A) << false << false << int(Qt::Key_A)
                               << false << false;
    // At the Press stage, CR (13) is swallowed silently in a single-line field, becomes a tab (9)
    // with exitOnReturn, and passes in multi-line; other characters, including the Ctrl+V code 22,
    // come through unchanged.
    QTest::newRow("CR refused") << Stage::Press << 13 << false << false << 0 << false << false;
    QTest::newRow("CR as tab") << Stage::Press << 13 << true << false << 9 << false << false;
    QTest::newRow("CR, multi-line") << Stage::Press << 13 << false << true << 13 << false << false;
    QTest::newRow("letter") << Stage::Press << int('a') << false << false << int('a') << false
                            << false;
    QTest::newRow("ctrl+v") << Stage::Press << 22 << false << false << 22 << false << false;
}

void TestAlignKeys::rule()
{
    QFETCH(AlignKeys::Stage, stage);
    QFETCH(int, code);
    QFETCH(bool, exitOnReturn);
    QFETCH(bool, multiLine);
    QFETCH(int, result);
    QFETCH(bool, beep);
    QFETCH(bool, postTab);
    // Rule is compared as a whole, so result, beep and postTab must all match the row.
    QCOMPARE(AlignKeys::rule(stage, code, exitOnReturn, multiLine),
             (AlignKeys::Rule{result, beep, postTab}));
}

void TestAlignKeys::controlCharacter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code"); // -1: no control character
    const int ctrl = Qt::ControlModifier;
    // A Ctrl+letter maps to its place in the alphabet, 1 for A through 26 for Z, and Shift does
    // not change it.
    QTest::newRow("ctrl+a") << int(Qt::Key_A) << ctrl << 1;
    QTest::newRow("ctrl+z") << int(Qt::Key_Z) << ctrl << 26;
    QTest::newRow("ctrl+shift+z") << int(Qt::Key_Z) << int(ctrl | Qt::ShiftModifier) << 26;
    QTest::newRow("plain letter") << int(Qt::Key_A) << int(Qt::NoModifier) << -1;
    // Ctrl with a digit yields no control character.
    QTest::newRow("ctrl+digit") << int(Qt::Key_1) << ctrl << -1;
    // AltGr arrives as Ctrl+Alt and types characters; Meta is no Ctrl.
    QTest::newRow("ctrl+alt+a") << int(Qt::Key_A) << int(ctrl | Qt::AltModifier) << -1;
    QTest::newRow("ctrl+meta+a") << int(Qt::Key_A) << int(ctrl | Qt::MetaModifier) << -1;
    QTest::newRow("meta+a") << int(Qt::Key_A) << int(Qt::MetaModifier) << -1;
}

void TestAlignKeys::controlCharacter()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    const std::optional<char> result =
        AlignKeys::controlCharacter(key, Qt::KeyboardModifiers(modifiers));
    // Rows with code -1 expect an empty optional; the value is compared only when one is present.
    QCOMPARE(result.has_value(), code >= 0);
    if (result)
        QCOMPARE(int(*result), code);
}

void TestAlignKeys::menuText_data()
{
    QTest::addColumn<QString>("shortcut"); // empty: the item names none
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<bool>("named");
    const auto native = [](const QKeySequence &keys) {
        return keys.toString(QKeySequence::NativeText);
    };
    // Native text spells the shortcut the way the platform shows it in menus, so each row's label
    // matches what a real menu item would carry.
    const QString paste = native(QKeySequence::Paste);
    QTest::newRow("paste") << paste << false << true;
    // Through digitsOnly the paste shortcut's character is replaced, so the expected label is the
    // bare item with neither tab nor shortcut.
    QTest::newRow("paste, filtered") << paste << true << false;
    // Ctrl+H erases whatever the filter makes of it.
    QTest::newRow("ctrl+h, filtered") << native(QKeySequence(Qt::CTRL | Qt::Key_H)) << true << true;
    // Only a Ctrl+letter is a character the filter can replace.
    QTest::newRow("delete, filtered") << native(QKeySequence(Qt::Key_Delete)) << true << true;
    QTest::newRow("two keys, filtered")
        << native(QKeySequence(Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_V)) << true << true;
    QTest::newRow("none, filtered") << QString() << true << true;
}

void TestAlignKeys::menuText()
{
    QFETCH(QString, shortcut);
    QFETCH(bool, filtered);
    QFETCH(bool, named);
    const QString item = QStringLiteral("&Coller");
    // The label is the item, a tab and the shortcut; with no shortcut there is no tab either.
    const QString text = shortcut.isEmpty() ? item : item + u'\t' + shortcut;
    QList<int> asked;
    // Records every character menuText asks about, so the final check can see which keys reached
    // the hook.
    const auto press = [&](char c) {
        asked << int(c);
        return filtered ? digitsOnly(c) : unchanged(c);
    };
    // Rows marked named expect the label back whole, the others the item alone.
    QCOMPARE(AlignKeys::menuText(text, press), named ? text : item);
    // The hook is only asked about a Ctrl+letter, and never about Ctrl+H.
    QVERIFY(!asked.contains(8));
}

// Unlike the other two files, this test uses QTEST_MAIN, which creates an application object for
// the GUI classes it uses.
QTEST_MAIN(TestAlignKeys)
#include "tst_alignkeys.moc"
