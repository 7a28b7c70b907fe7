#include "AppFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>

namespace AppFonts {

namespace {
const QString kFace = QStringLiteral("MS Sans Serif");
bool g_available = false;
} // namespace

// Wine's outline Tahoma, a close relative of the bitmap face, stands in where
// bitmaps cannot be used. Registered only then: where the bitmap face serves,
// reading the file would only slow every start.
void registerStandIn()
{
    const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(tahoma) && !QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        QFontDatabase::addApplicationFont(tahoma);
}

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
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setPixelSize(kDesignPixelSize);
    // The face only has bitmaps: on a scaled screen its glyphs would not grow
    // with the layout, so an outline face takes its place there.
    const bool scaled = qGuiApp && qGuiApp->devicePixelRatio() > 1.0;
    if (g_available && !scaled) {
        font.setFamily(kFace);
        return font;
    }
    if (qGuiApp)
        registerStandIn();
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    if (!qGuiApp)
        return font;
    // The window's labels are laid out for the original face: the stand-in
    // takes the largest size at which they still fit.
    for (int pixels = kDesignPixelSize; pixels > 7; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(QStringLiteral("Numéro :")) <= 43 &&
            metrics.horizontalAdvance(QStringLiteral("Fichier :")) <= 37)
            break;
    }
    return font;
}

QFont printFont(const QFont &shown)
{
    QFont font = shown;
    if (font.pixelSize() > 0 && font.pixelSize() < kDesignPixelSize)
        font.setPixelSize(kDesignPixelSize);
    return font;
}

} // namespace AppFonts
