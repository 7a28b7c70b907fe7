#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The playlist is saved one byte per character in Windows-1252, so nothing that
// this code page cannot hold may ever enter the fields or the list.
namespace Cp1252 {

// The code page is Latin-1 but for 0x80..0x9F: these are the characters of
// those 32 bytes. The five bytes it leaves unassigned stand for the C1
// controls of the same number, as in Qt's codec and in browsers.
inline constexpr char16_t kHighCodes[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The character of one byte; every byte has one.
constexpr QChar charOf(unsigned char code)
{
    return (code >= 0x80 && code < 0xA0) ? QChar(kHighCodes[code - 0x80]) : QChar(code);
}

// Bytes in Windows-1252 as text.
inline QString decode(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes)
        *out++ = charOf(static_cast<unsigned char>(c));
    return text;
}

// True when the UTF-16 code unit stands for a character Windows-1252 holds
// (a surrogate never does: no character outside the BMP is in the code page).
bool canEncode(QChar c);
bool canEncode(QStringView text);

// The text in Windows-1252. ok is false when a character could not be held
// (it is then replaced by the encoder's substitute byte).
QByteArray encode(QStringView text, bool *ok = nullptr);

// The Windows-1252 code of one character, or -1 when it has none.
int codeOf(QChar c);

// The text less every character Windows-1252 cannot hold.
QString keepEncodable(QStringView text, bool *dropped = nullptr);

// The text up to its first line break (CR or LF), as a one-line field keeps a paste.
QStringView firstLine(QStringView text);

} // namespace Cp1252
