#include "AppPaths.h"

#include <QCoreApplication>

namespace AppPaths {

QString helpFilePath()
{
    // On Linux Qt reads the executable's folder from /proc/self/exe, so a
    // program started through a symbolic link still finds its own help file.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Sillonet.chm");
}

} // namespace AppPaths
