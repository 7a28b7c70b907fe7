#pragma once

#include <QByteArray>
#include <QString>

// Writes the playlist file: the list text, one Windows-1252 byte per character,
// nothing before or after it.
class PlaylistWriter
{
public:
    // The file's content for a list text.
    static QByteArray bytes(const QString &listText);

    // Replaces the file at path by the list text. The earlier file stays whole
    // on every failure. Throws EFCreateError when the file cannot be created or
    // written over, EWriteError when not every byte reaches it.
    static void write(const QString &path, const QString &listText);
};
