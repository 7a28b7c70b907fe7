#include "AppFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace AppFonts {

namespace {
const QString kFace = QStringLiteral("MS Sans Serif");
bool g_available = false;
} // namespace

bool registerWindowFont()
{
    if (QFontDatabase::families().contains(kFace)) {
        g_available = true;
        return true;
    }
    const QStringList candidates = {
        QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/wine/ms_sans_serif.ttf"),
    };
    for (const QString &path : candidates) {
        if (!QFile::exists(path))
            continue;
        const int id = QFontDatabase::addApplicationFont(path);
        if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(kFace)) {
            g_available = true;
            return true;
        }
    }
    g_available = false;
    return false;
}

QFont windowFont()
{
    QFont font;
    if (g_available) {
        font.setFamily(kFace);
    } else {
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                          QStringLiteral("Sans Serif")});
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

} // namespace AppFonts
