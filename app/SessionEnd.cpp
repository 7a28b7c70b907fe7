/*
 * Passes each session-end request straight to Qt's session manager.
 */
#include "SessionEnd.h"

#include <QSessionManager>

bool QtSessionEnd::allowsInteraction()
{
    return m_manager.allowsInteraction();
}

void QtSessionEnd::release()
{
    m_manager.release();
}

void QtSessionEnd::cancel()
{
    m_manager.cancel();
}
