/*
 * Registers the static library's sillonet resources with Qt's resource system.
 */
#include "SillonetResources.h"

#include <QtGlobal>

void initSillonetResources()
{
    Q_INIT_RESOURCE(sillonet);
}
