/*
 * Turns an error number into the system's text, using a French locale made once and kept for the
 * process, and otherwise falls back to strerror_r in the session's language.
 */
#include "SystemReason.h"

#include <cstring>
#include <locale.h>

QString systemReason(int error)
{
    // Built on the first call only and never freed; it stays null when neither French name loads,
    // and every call then takes the fallback.
    static const locale_t french = [] {
        for (const char *name : {"fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (const locale_t locale =
                    newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, name, locale_t(nullptr)))
                return locale;
        }
        return locale_t(nullptr);
    }();
    if (french != locale_t(nullptr))
        return QString::fromUtf8(strerror_l(error, french));
    char buffer[256];
    // GNU strerror_r: the text may or may not be put in buffer.
    const char *text = strerror_r(error, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}
