/*
 * Reads the #SYSTEM record list in one pass, keeping the raw bytes of the four string records and
 * the locale id, then decodes those strings with that locale.
 */
#include "SystemInfo.h"

#include "ChmFormat.h"
#include "TextDecoding.h"

#include <QByteArray>

namespace {

enum RecordCode : quint16
{
    ContentsFile = 0,
    IndexFile = 1,
    DefaultTopic = 2,
    Title = 3,
    Locale = 4,
};

// Record strings end at their first NUL, if they have one.
QByteArrayView recordString(QByteArrayView data)
{
    const qsizetype nul = data.indexOf('\0');
    return nul < 0 ? data : data.first(nul);
}

} // namespace

std::optional<SystemInfo> SystemInfo::parse(QByteArrayView data)
{
    if (data.size() < 4)
        return std::nullopt;
    SystemInfo info;
    info.version = ChmFormat::littleEndian<quint32>(data, 0);

    // Strings are decoded once the locale is known; it may come after them.
    QByteArrayView raw[4];
    qsizetype at = 4;
    while (data.size() - at >= 4) {
        const auto code = ChmFormat::littleEndian<quint16>(data, at);
        const qsizetype length = ChmFormat::littleEndian<quint16>(data, at + 2);
        at += 4;
        // A truncated record stops the loop rather than being read in part.
        if (length > data.size() - at)
            break;
        const QByteArrayView record = data.sliced(at, length);
        at += length;
        // Codes 0 to 3 index raw directly; a repeated code keeps its last record, and codes past
        // Locale are skipped.
        if (code <= Title)
            raw[code] = recordString(record);
        else if (code == Locale && record.size() >= 4)
            info.localeId = ChmFormat::littleEndian<quint32>(record, 0);
    }

    // With no locale record, localeId stays 0, which is not a Windows-1252 locale, so these
    // strings are read as UTF-8 when they are valid UTF-8.
    info.contentsFile = TextDecoding::fromLocaleBytes(raw[ContentsFile], info.localeId);
    info.indexFile = TextDecoding::fromLocaleBytes(raw[IndexFile], info.localeId);
    info.defaultTopic = TextDecoding::fromLocaleBytes(raw[DefaultTopic], info.localeId);
    info.title = TextDecoding::fromLocaleBytes(raw[Title], info.localeId);
    return info;
}
