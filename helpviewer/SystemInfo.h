#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// What a compiled help file says about itself in its #SYSTEM object: a
// 4-byte version, then records of (16-bit code, 16-bit length, data), all
// little-endian.
struct SystemInfo
{
    quint32 version = 0;
    QString contentsFile;
    QString indexFile;
    QString defaultTopic;
    QString title;
    quint32 localeId = 0;

    // Nothing when the data cannot even hold the version. A record that runs
    // past the end is dropped and ends the reading; earlier records stand.
    static std::optional<SystemInfo> parse(QByteArrayView data);
};
