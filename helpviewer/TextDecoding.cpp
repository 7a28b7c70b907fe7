/*
 * Chooses how to decode help file text: records of the file by its locale id, HTML pages by
 * byte-order mark and then declared charset, with a UTF-8 validity test and then Windows-1252 as
 * the fallbacks. Each UTF-8 path goes through fromUtf8, so a leading byte-order mark is dropped
 * the same way everywhere.
 */
#include "TextDecoding.h"

#include "Cp1252.h"

#include <QStringDecoder>

namespace TextDecoding {

namespace {

// How far into a page a charset declaration is looked for.
constexpr qsizetype kHeadLength = 2048;

bool isCharsetChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
}

QString fromUtf8(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    return QString::fromUtf8(bytes);
}

} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    // The text is decoded only to learn whether an error occurred, and is then discarded.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

bool usesWindows1252(quint32 localeId)
{
    // Primary language ids of the Western European locales.
    switch (localeId & 0x3FF) {
    // For localeId 0x040C the mask leaves 0x0C, which matches here.
    case 0x03: // Catalan
    case 0x06: // Danish
    case 0x07: // German
    case 0x09: // English
    case 0x0A: // Spanish
    case 0x0B: // Finnish
    case 0x0C: // French
    case 0x0F: // Icelandic
    case 0x10: // Italian
    case 0x13: // Dutch
    case 0x14: // Norwegian
    case 0x16: // Portuguese
    case 0x1D: // Swedish
    case 0x2D: // Basque
    case 0x36: // Afrikaans
    case 0x38: // Faroese
    case 0x3E: // Malay
    case 0x41: // Swahili
    case 0x56: // Galician
        return true;
    default:
        return false;
    }
}

QString fromLocaleBytes(QByteArrayView bytes, quint32 localeId)
{
    // A Windows-1252 locale decodes as Windows-1252 even when the bytes are also valid UTF-8.
    if (!usesWindows1252(localeId) && isValidUtf8(bytes))
        return fromUtf8(bytes);
    return Cp1252::decode(bytes);
}

QByteArray declaredCharset(QByteArrayView html)
{
    // Only the first occurrence of charset within the first 2048 bytes counts; for
    // content="text/html; charset=ISO-8859-1" the result is iso-8859-1.
    const QByteArray head = html.first(qMin(html.size(), kHeadLength)).toByteArray().toLower();
    const qsizetype at = head.indexOf("charset");
    if (at < 0)
        return {};
    qsizetype i = at + 7;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t'))
        ++i;
    if (i >= head.size() || head[i] != '=')
        return {};
    ++i;
    while (i < head.size() && (head[i] == ' ' || head[i] == '"' || head[i] == '\''))
        ++i;
    const qsizetype start = i;
    while (i < head.size() && isCharsetChar(head[i]))
        ++i;
    return head.mid(start, i - start);
}

QString decodeHtml(QByteArrayView html)
{
    // A byte-order mark outranks any declared charset.
    if (const auto bom = QStringConverter::encodingForData(html)) {
        if (*bom == QStringConverter::Utf8)
            return fromUtf8(html);
        return QStringDecoder(*bom).decode(html);
    }
    const QByteArray charset = declaredCharset(html);
    if (charset == "utf-8" || charset == "utf8")
        return fromUtf8(html);
    // Browsers read these labels as Windows-1252 too.
    if (charset == "windows-1252" || charset == "cp1252" || charset == "iso-8859-1" ||
        charset == "latin1" || charset == "us-ascii")
        return Cp1252::decode(html);
    if (!charset.isEmpty()) {
        // Other labels go to Qt's codec lookup; a label it does not know falls through to the
        // UTF-8 test.
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(html);
    }
    return isValidUtf8(html) ? fromUtf8(html) : Cp1252::decode(html);
}

} // namespace TextDecoding
