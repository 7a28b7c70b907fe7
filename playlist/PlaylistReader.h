#pragma once

#include "PlaylistEncoding.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QString>

#include <optional>

// What a playlist file holds, as the list takes it back.
struct ReadPlaylist
{
    // The file's lines joined by CR LF; a final line break only where the file
    // had one.
    QString listText;
    // The encoding the file was read in, which a save under its own name keeps.
    PlaylistEncoding encoding = PlaylistEncoding::Windows1252;
    // The number of the last line that starts with a track number (digits, a
    // full stop and a blank), when there is one.
    std::optional<qint64> lastTrackNumber;
    // Lines that name a track: neither blank nor an M3U comment ("#...").
    qint64 entryCount = 0;
    // The last track line's extension as an index of the extension choice
    // (mp3, wma, wav), or -1 for any other.
    int extensionIndex = -1;
};

// Reads a playlist back: the program's own Windows-1252 files, UTF-8 ones
// (".m3u8", or any file converted by hand), with whatever line ends and
// comment lines other programs write.
class PlaylistReader
{
    Q_DECLARE_TR_FUNCTIONS(PlaylistReader)

public:
    // Files beyond this are refused rather than filling the memory: two
    // million track lines.
    static constexpr qint64 kLargestFile = qint64(64) << 20;

    // Throws EFOpenError when the file cannot be read, or holds a character
    // the list could not hold (the message names the first such line).
    static ReadPlaylist read(const QString &path);
    // The same from the file's bytes; fileName decides ".m3u8" and names the
    // file in the message.
    static ReadPlaylist parse(QByteArrayView bytes, const QString &fileName);
    // How the bytes are to be read, less the byte-order mark.
    static PlaylistEncoding encodingOf(QByteArrayView bytes, const QString &fileName);
};

// The encoding of the next save: the one a file was read in, while it is
// saved back under its own name; otherwise what the name says.
class KeptEncoding
{
public:
    void remember(const QString &path, PlaylistEncoding encoding);
    PlaylistEncoding forSave(const QString &path) const;

private:
    QString m_path;
    PlaylistEncoding m_encoding = PlaylistEncoding::Windows1252;
};
