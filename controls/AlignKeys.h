#pragma once

#include <QChar>
#include <QString>
#include <Qt>

#include <functional>
#include <optional>

// The aligned edit's own key rules, apart from any widget: what becomes of a
// key (a Qt key code, at key-down) or of a typed character (an 8-bit
// Windows-1252 code, at key-press) before the owner's hooks see it, and what
// a Ctrl+letter does once they have answered.
namespace AlignKeys {

enum class Stage
{
    Down,
    Press
};

struct Rule
{
    int code = 0;
    bool beep = false;
    // A Tab goes to the control after this key, to move the focus on.
    bool postTab = false;
    bool operator==(const Rule &) const = default;
};

Rule rule(Stage stage, int code, bool exitOnReturn, bool multiLine);

bool isEnter(int key);

// Ctrl with a letter, as the control character 1 to 26 that a classic edit
// field receives for it; none for any other key. Ctrl+Alt is AltGr on some
// keyboards, so it is no such key.
std::optional<char> controlCharacter(int key, Qt::KeyboardModifiers shift);

// A Ctrl+letter whose character came back from the rules and the owner's hook
// as it went in keeps the edit's own command for the key (copy, paste,
// undo...); one that was replaced is typed as its replacement instead. Ctrl+H
// is the backspace character itself, which always erases.
bool keepsCommand(char code, char result);

// Whether a key with this text types a character rather than being a command:
// other shortcuts than AltGr's never do.
bool typesCharacter(const QString &typed, int key, Qt::KeyboardModifiers shift);

// The code a typed character goes to the rules as; '?' for one the code page
// lacks, as a classic field receives it.
char codeOf(QChar c);
QChar charOf(char code);

// A context menu item's text, less the shortcut it names after a tab when
// that key would do nothing here: a Ctrl+letter whose character `press` (the
// rules, then the owner's hook) replaces. The item itself still works.
QString menuText(const QString &text, const std::function<char(char)> &press);

} // namespace AlignKeys
