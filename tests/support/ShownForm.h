#pragma once

#include "FileCommands.h"
#include "MainWindow.h"

#include <QApplication>
#include <QTest>

// The main window as the window tests meet it: shown and active, as a user
// finds it, and kept when it closes so that a test reads it afterwards.
namespace ShownForm {

// False when the window never became active.
inline bool showActive(TForm1 *form)
{
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->show();
    QApplication::setActiveWindow(form);
    form->activateWindow();
    return QTest::qWaitForWindowActive(form);
}

// Frees a window whose list may still be modified, without its save question.
inline void dispose(TForm1 *form)
{
    form->fileHost().confirm = [](const QString &, FileCommands::Buttons) {
        return FileCommands::Answer::Non;
    };
    delete form;
}

} // namespace ShownForm
