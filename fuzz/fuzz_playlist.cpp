// Any bytes as a playlist file taken back into the list. A file is either
// refused with a message, or gives a list text that the list can hold, whose
// lines end in CR LF only, and that reads back the same once saved, in either
// encoding.

#include "AppError.h"
#include "Cp1252.h"
#include "PlaylistReader.h"

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool onlyPairedLineEnds(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            return false;
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the name: the one rule that depends on it.
    if (size == 0)
        return 0;
    const QString name = (data[0] & 1) ? QStringLiteral("liste.m3u8") : QStringLiteral("liste.m3u");
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    ReadPlaylist read;
    try {
        read = PlaylistReader::parse(bytes, name);
    } catch (const EFOpenError &error) {
        check(!error.message().isEmpty());
        return 0;
    }
    check(Cp1252::canEncode(read.listText));
    check(onlyPairedLineEnds(read.listText));
    check(read.extensionIndex >= -1 && read.extensionIndex <= 2);
    check(read.entryCount >= 0);
    check(!read.lastTrackNumber || *read.lastTrackNumber >= 0);

    const ReadPlaylist utf8 =
        PlaylistReader::parse(read.listText.toUtf8(), QStringLiteral("liste.m3u8"));
    check(utf8.listText == read.listText);
    // The one-byte file of a list with no character above 0x7F is plain
    // ASCII; otherwise it could happen to be valid UTF-8 and read as such,
    // which is the reader's rule for files converted by hand.
    const QByteArray cp = Cp1252::encode(read.listText);
    const ReadPlaylist back = PlaylistReader::parse(cp, QStringLiteral("liste.m3u"));
    if (back.encoding == PlaylistEncoding::Windows1252)
        check(back.listText == read.listText);
    check(back.lastTrackNumber == read.lastTrackNumber || back.encoding == PlaylistEncoding::Utf8);
    return 0;
}
