#include "MemoryText.h"

#include <QFile>
#include <QObject>

#include <cmath>
#include <langinfo.h>
#include <locale.h>

namespace MemoryText {

QString groupDigits(quint64 value, const QString &separator)
{
    if (value == 0)
        return QString();
    const QString digits = QString::number(value);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

quint64 kilobytes(quint64 bytes)
{
    // (bytes + 512) / 1024 without overflowing near the top of the range.
    return bytes / 1024 + (bytes % 1024 >= 512 ? 1 : 0);
}

QString totalLine(quint64 totalBytes, const QString &separator)
{
    return QObject::tr("Mémoire physique totale : ") +
           groupDigits(kilobytes(totalBytes), separator) + QObject::tr(" Ko");
}

QString freeLine(int freePercent)
{
    return QObject::tr("Ressources système      : ") + QString::asprintf("%d%%", freePercent) +
           QObject::tr(" libre.");
}

QString separatorFrom(const char *setting)
{
    if (!setting)
        return QStringLiteral(",");
    // One character, however many bytes it takes (French gives U+202F).
    const QString text = QString::fromUtf8(setting);
    if (text.isEmpty())
        return QString();
    if (text.size() == 1 || (text.size() == 2 && text.at(0).isHighSurrogate()))
        return text;
    return QStringLiteral(",");
}

QString localeSeparator()
{
    // A locale object of our own: the process's numeric locale, which Qt and
    // printf rely on, stays as it is.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, "", locale_t(nullptr));
    if (!numeric)
        return separatorFrom(nullptr);
    const QString separator = separatorFrom(nl_langinfo_l(THOUSEP, numeric));
    freelocale(numeric);
    return separator;
}

Figures parseMeminfo(const QByteArray &meminfo)
{
    quint64 totalKb = 0;
    quint64 availableKb = 0;
    bool haveAvailable = false;
    for (const QByteArray &line : meminfo.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields.at(0) == "MemTotal:")
            totalKb = fields.at(1).toULongLong();
        else if (fields.at(0) == "MemAvailable:") {
            availableKb = fields.at(1).toULongLong();
            haveAvailable = true;
        }
    }
    Figures figures;
    figures.totalBytes = totalKb * 1024;
    if (totalKb > 0 && haveAvailable) {
        const quint64 used = totalKb > availableKb ? totalKb - availableKb : 0;
        const int inUse = int(std::lround(double(used) * 100.0 / double(totalKb)));
        figures.freePercent = qBound(0, 100 - inUse, 100);
    }
    return figures;
}

Figures read()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseMeminfo(file.readAll());
}

} // namespace MemoryText
