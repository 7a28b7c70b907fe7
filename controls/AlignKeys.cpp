/*
 * Applies the edit's key rules without a widget. rule rewrites a key at key-down, or a character
 * code at key-press, from the Enter and line settings. The helpers sort Ctrl+letter keys and typed
 * text and map characters to and from Windows-1252. menuText uses them to drop shortcuts that a
 * hook overrides.
 */
#include "AlignKeys.h"

#include "Cp1252.h"

#include <QKeySequence>

namespace AlignKeys {

Rule rule(Stage stage, int code, bool exitOnReturn, bool multiLine)
{
    if (stage == Stage::Down) {
        // Under ExitOnReturn every key goes on unchanged, and Enter also asks for a Tab to be
        // posted.
        if (exitOnReturn)
            return {code, false, isEnter(code)};
        if (isEnter(code) && !multiLine)
            return {0, true, false};
        // On a single line, Up and Down move as Left and Right do.
        if (!multiLine && code == Qt::Key_Up)
            return {Qt::Key_Left};
        if (!multiLine && code == Qt::Key_Down)
            return {Qt::Key_Right};
        return {code};
    }
    // At key-press, a CR becomes a Tab under ExitOnReturn and is dropped on a single line.
    if (exitOnReturn && code == '\r')
        return {'\t'};
    if (!multiLine && code == '\r')
        return {0};
    return {code};
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

std::optional<char> controlCharacter(int key, Qt::KeyboardModifiers shift)
{
    if (!(shift & Qt::ControlModifier) || (shift & (Qt::AltModifier | Qt::MetaModifier)) ||
        key < Qt::Key_A || key > Qt::Key_Z)
        return std::nullopt;
    // Ctrl+C, for example, gives 3.
    return char(key - Qt::Key_A + 1);
}

bool keepsCommand(char code, char result)
{
    return result == code && code != '\b';
}

bool typesCharacter(const QString &typed, int key, Qt::KeyboardModifiers shift)
{
    // Ctrl and Alt together count as AltGr, so such a key still types its character.
    const bool altGr = (shift & Qt::ControlModifier) && (shift & Qt::AltModifier);
    const bool shortcut = (shift & (Qt::ControlModifier | Qt::MetaModifier)) && !altGr;
    return !typed.isEmpty() && !shortcut &&
           (typed.at(0).isPrint() || typed.at(0) == u'\b' || isEnter(key));
}

char codeOf(QChar c)
{
    const int code = Cp1252::codeOf(c);
    return code < 0 ? '?' : char(code);
}

QChar charOf(char code)
{
    return Cp1252::charOf(static_cast<unsigned char>(code));
}

QString menuText(const QString &text, const std::function<char(char)> &press)
{
    const qsizetype tab = text.indexOf(u'\t');
    if (tab < 0)
        return text;
    // Only a shortcut of one chord is checked; any other leaves the text as it is.
    const QKeySequence shortcut(text.mid(tab + 1), QKeySequence::NativeText);
    if (shortcut.count() != 1)
        return text;
    const std::optional<char> code =
        controlCharacter(shortcut[0].key(), shortcut[0].keyboardModifiers());
    // Ctrl+H erases whatever the hook makes of it: the key always does something.
    if (!code || *code == '\b' || keepsCommand(*code, press(*code)))
        return text;
    return text.left(tab);
}

} // namespace AlignKeys
