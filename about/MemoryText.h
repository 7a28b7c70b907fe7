#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The two memory lines of the about box, built from plain figures so that
// they can be checked without a window.
namespace MemoryText {

// Kilobytes, to the nearest whole number, an exact half rounding up.
quint64 kilobytes(quint64 bytes);

// Decimal digits in groups of three from the right; zero gives no digit.
QString groupDigits(quint64 value, const QString &separator);

// "Mémoire physique totale : " followed by the kilobytes and " Ko".
QString physMemLine(quint64 totalBytes, const QString &separator);

// "Ressources système      : " followed by the percentage and " libre.".
QString physResLine(int freePercent);

// The separator to use for a locale setting: a single character as it is,
// a comma when the setting is longer or could not be read, none when empty.
QString separatorFromSetting(const std::optional<QString> &setting);

// The user's thousands separator (LC_NUMERIC), read afresh; the process
// locale is left alone.
QString thousandsSeparator();

struct Figures
{
    quint64 totalBytes = 0;
    quint64 availableBytes = 0;
};

// MemTotal and MemAvailable of a /proc/meminfo text; nothing without MemTotal.
std::optional<Figures> parseMeminfo(const QByteArray &text);

// The share of memory not in use, in whole percents from 0 to 100.
int freePercent(const Figures &figures);

// The machine's figures now, from /proc/meminfo or else sysinfo().
Figures readFigures();

} // namespace MemoryText
