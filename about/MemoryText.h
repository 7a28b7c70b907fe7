#pragma once

#include <QString>
#include <QtGlobal>

// The two memory lines of the about box, as plain text.
namespace MemoryText {

struct Figures
{
    quint64 totalBytes = 0;
    int freePercent = 0;
};

// Digits grouped by threes from the right; zero writes no digit at all.
QString groupDigits(quint64 value, const QString &separator);
// Kilobytes rounded to the nearest, a half rounding up.
quint64 kilobytes(quint64 bytes);
QString totalLine(quint64 totalBytes, const QString &separator);
QString freeLine(int freePercent);

// The separator from the locale's setting: used as it is when it is one
// character, none when empty, a comma when longer or unreadable (null).
QString separatorFrom(const char *setting);
// The user's thousands separator (LC_NUMERIC), read now.
QString localeSeparator();

// The machine's figures from /proc/meminfo text: the total, and the share
// that is free, 100 less the share in use (MemTotal - MemAvailable).
Figures parseMeminfo(const QByteArray &meminfo);
Figures read();

} // namespace MemoryText
