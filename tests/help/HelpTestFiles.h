#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// The help files the tests read, and damaged copies made on demand.
namespace HelpTestFiles {

inline QString helpFile()
{
    return QStringLiteral(SILLONET_TEST_HELP_FILE);
}
inline QString fixtureFile()
{
    return QStringLiteral(SILLONET_TEST_FIXTURE_FILE);
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// Kinds of damage, each a copy of our own help file.
inline QByteArray damaged(const QByteArray &good, int kind)
{
    switch (kind) {
    case 0: // garbage
        return QByteArray(4096, '\x5A');
    case 1: // cut inside the header
        return good.left(40);
    case 2: // cut inside the directory
        return good.left(good.size() / 8);
    case 3: // cut inside the compressed content
        return good.left(good.size() - good.size() / 4);
    case 4: { // the header kept, the rest overwritten
        QByteArray bytes = good;
        for (qsizetype i = 0x60; i < bytes.size(); i += 7)
            bytes[i] = char(i * 31);
        return bytes;
    }
    default:
        return {};
    }
}

} // namespace HelpTestFiles
