#include "AppPaths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace AppPaths {

QString executableFolder()
{
    // applicationFilePath() reads /proc/self/exe, which names the real file.
    QString path = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (path.isEmpty())
        path = QCoreApplication::applicationFilePath();
    const qsizetype cut = path.lastIndexOf(u'/');
    return path.left(cut + 1);
}

QString helpFilePath()
{
    return executableFolder() + QStringLiteral("Sillonet.chm");
}

} // namespace AppPaths
