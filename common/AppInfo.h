#pragma once

#include <QString>

// Names and fixed texts that several windows share.
namespace AppInfo {

// Caption of the application's error boxes.
inline QString applicationTitle()
{
    return QStringLiteral("Sillonet 1.0");
}

// Our maker's name, used by the credit line, the about box and the banner.
inline QString makerName()
{
    return QStringLiteral("Atelier du Sillon");
}

// The copyright line of the about box.
inline QString copyrightLine()
{
    return QStringLiteral("Copyright \u00a9 2004 ") + makerName();
}

// The status bar's credit line (second panel).
inline QString creditLine()
{
    return QStringLiteral("Sillonet \u00a9 2004 ") + makerName() +
           QStringLiteral(" - Logiciel libre");
}

} // namespace AppInfo
