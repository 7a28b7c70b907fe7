#pragma once

#include <QString>

// How the list text is turned into the bytes of a playlist file.
enum class PlaylistEncoding
{
    // One byte per character: what the program always wrote, and what players
    // that take names byte for byte need for tracks named on an old disk.
    Windows1252,
    // What Linux players and file names expect.
    Utf8
};

// A name ending in ".m3u8", in any case, says its file is UTF-8; every other
// name gets the one-byte encoding.
inline PlaylistEncoding encodingForName(const QString &path)
{
    return path.endsWith(QStringLiteral(".m3u8"), Qt::CaseInsensitive)
               ? PlaylistEncoding::Utf8
               : PlaylistEncoding::Windows1252;
}
