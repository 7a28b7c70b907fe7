#pragma once

#include <QByteArray>
#include <QString>

#include "PlaylistEncoding.h"

// Writes the playlist file: the list text and nothing before or after it, in
// the encoding the file's name asks for unless told otherwise.
class PlaylistWriter
{
public:
    // The file's content for a list text.
    static QByteArray bytes(const QString &listText,
                            PlaylistEncoding encoding = PlaylistEncoding::Windows1252);

    // Replaces the file at path by the list text. The earlier file stays whole
    // on every failure. Throws EFCreateError when the file cannot be created or
    // written over, EWriteError when not every byte reaches it.
    static void write(const QString &path, const QString &listText);
    static void write(const QString &path, const QString &listText, PlaylistEncoding encoding);
};
