#pragma once

#include <QFlags>

// The answers and buttons of the program's questions, shared by the dialog
// that asks them and the commands that act on the answer.
namespace Confirmation {

enum class Answer
{
    Oui,
    Non,
    Ok,
    Annuler
};

enum class Button
{
    Oui = 0x1,
    Non = 0x2,
    Ok = 0x4,
    Annuler = 0x8
};
Q_DECLARE_FLAGS(Buttons, Button)

} // namespace Confirmation

Q_DECLARE_OPERATORS_FOR_FLAGS(Confirmation::Buttons)
