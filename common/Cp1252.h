#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The playlist is saved one byte per character in Windows-1252, so nothing that
// this code page cannot hold may ever enter the fields or the list.
namespace Cp1252 {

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
