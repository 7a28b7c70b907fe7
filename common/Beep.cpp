/*
 * Counts every beep and sounds the system's beep unless tests have silenced it; the count runs
 * either way.
 */
#include "Beep.h"

#include <QApplication>

namespace Beep {

namespace {
int g_count = 0;
bool g_silent = false;
} // namespace

void beep()
{
    ++g_count;
    if (!g_silent)
        QApplication::beep();
}

int count()
{
    return g_count;
}

void resetCount()
{
    g_count = 0;
}

void setSilent(bool silent)
{
    g_silent = silent;
}

} // namespace Beep
