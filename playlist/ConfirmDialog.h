#pragma once

#include "Confirmation.h"

#include <QCoreApplication>
#include <QString>

class QWidget;

// The program's questions: a beep, then a modal box captioned "Confirmation"
// with the question icon and French buttons in a fixed order.
class ConfirmDialog
{
    Q_DECLARE_TR_FUNCTIONS(ConfirmDialog)

public:
    using Answer = Confirmation::Answer;
    using Button = Confirmation::Button;
    using Buttons = Confirmation::Buttons;

    // Asks and waits. Lines in message break at CR LF. Escape and the close box
    // answer Annuler.
    static Answer ask(QWidget *parent, const QString &message, Buttons buttons);
};
