#include "MemoryText.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <langinfo.h>
#include <locale.h>
#include <sys/sysinfo.h>

namespace MemoryText {

quint64 kilobytes(quint64 bytes)
{
    // (bytes + 512) / 1024 without the sum overflowing.
    return bytes / 1024 + (bytes % 1024 >= 512 ? 1 : 0);
}

QString groupDigits(quint64 value, const QString &separator)
{
    QString text;
    int digits = 0;
    while (value > 0) {
        if (digits > 0 && digits % 3 == 0)
            text.prepend(separator);
        text.prepend(QChar(u'0' + int(value % 10)));
        value /= 10;
        ++digits;
    }
    return text;
}

QString physMemLine(quint64 totalBytes, const QString &separator)
{
    return QStringLiteral("Mémoire physique totale : ") +
           groupDigits(kilobytes(totalBytes), separator) + QStringLiteral(" Ko");
}

QString physResLine(int freePercent)
{
    return QStringLiteral("Ressources système      : ") + QString::asprintf("%d%%", freePercent) +
           QStringLiteral(" libre.");
}

QString separatorFromSetting(const std::optional<QString> &setting)
{
    if (!setting)
        return QStringLiteral(",");
    // One character, however many UTF-16 units it takes.
    const qsizetype characters = setting->toUcs4().size();
    if (characters == 0)
        return QString();
    if (characters == 1)
        return *setting;
    return QStringLiteral(",");
}

namespace {

// The locale that the environment names for numbers, by the usual order.
QByteArray numericLocaleName()
{
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const QByteArray name = qgetenv(variable);
        if (!name.isEmpty())
            return name;
    }
    return QByteArrayLiteral("C");
}

std::optional<QString> localeSetting()
{
    // A private locale object: Qt and printf rely on the process keeping "C"
    // for numbers. The separator's bytes are in the code set of the numeric
    // locale, which may differ from that of the character classes.
    const locale_t locale = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK,
                                      numericLocaleName().constData(), locale_t(nullptr));
    if (locale == locale_t(nullptr))
        return std::nullopt;
    const char *raw = nl_langinfo_l(THOUSEP, locale);
    const QByteArray bytes = raw ? QByteArray(raw) : QByteArray();
    const QByteArray codeset(nl_langinfo_l(CODESET, locale));
    freelocale(locale);
    if (!raw)
        return std::nullopt;
    QStringDecoder decoder(codeset.constData());
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString thousandsSeparator()
{
    return separatorFromSetting(localeSetting());
}

std::optional<Figures> parseMeminfo(const QByteArray &text)
{
    std::optional<quint64> total;
    std::optional<quint64> available;
    // Kernels before 3.14 have no MemAvailable: free memory plus the caches
    // that can be given back stands in for it.
    quint64 reclaimable = 0;
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = line.left(colon).trimmed();
        QByteArray value = line.mid(colon + 1).trimmed();
        if (value.endsWith(" kB"))
            value.chop(3);
        bool ok = false;
        const quint64 kb = value.trimmed().toULongLong(&ok);
        // A count past 2^54 kB would overflow in bytes: treat it as unreadable.
        if (!ok || kb > (quint64(1) << 54))
            continue;
        if (key == "MemTotal")
            total = kb * 1024;
        else if (key == "MemAvailable")
            available = kb * 1024;
        else if (key == "MemFree" || key == "Buffers" || key == "Cached")
            reclaimable += kb * 1024;
    }
    if (!total)
        return std::nullopt;
    return Figures{*total, std::min(available.value_or(reclaimable), *total)};
}

int freePercent(const Figures &figures)
{
    if (figures.totalBytes == 0)
        return 0;
    const quint64 available = std::min(figures.availableBytes, figures.totalBytes);
    const quint64 used = figures.totalBytes - available;
    // In kilobytes, so that the product stays far from overflowing.
    const quint64 totalKb = std::max<quint64>(figures.totalBytes / 1024, 1);
    const quint64 usedKb = std::min(used / 1024, totalKb);
    const int inUse = int((usedKb * 100 + totalKb / 2) / totalKb);
    return std::clamp(100 - inUse, 0, 100);
}

Figures readFigures()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (file.open(QIODevice::ReadOnly)) {
        if (const auto figures = parseMeminfo(file.readAll()))
            return *figures;
    }
    struct sysinfo info = {};
    if (sysinfo(&info) != 0)
        return {};
    const quint64 unit = info.mem_unit ? info.mem_unit : 1;
    const quint64 total = quint64(info.totalram) * unit;
    const quint64 available = (quint64(info.freeram) + quint64(info.bufferram)) * unit;
    return Figures{total, std::min(available, total)};
}

} // namespace MemoryText
