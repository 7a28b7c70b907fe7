#pragma once

#include "AppFonts.h"
#include "MainWindow.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

// What every benchmark of the real window does before it measures, kept in one
// place so that they all measure the same window under the same conditions.
namespace BenchWindow {

// Before the application exists: offscreen unless a platform is asked for.
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// After it exists: the window's own face, as the program sets it.
inline void useWindowFont()
{
    AppFonts::registerWindowFont();
    QApplication::setFont(AppFonts::windowFont());
}

// A new main window, shown and active, as a user meets it.
inline TForm1 *showActive()
{
    auto *form = new TForm1;
    form->show();
    QApplication::setActiveWindow(form);
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form))
        std::fprintf(stderr, "the window did not become active\n");
    return form;
}

} // namespace BenchWindow
