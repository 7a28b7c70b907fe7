#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Help files come from Windows, where text without a declared charset is in
// the code page of the file's locale; for our French files that is
// Windows-1252.
namespace TextDecoding {

bool isValidUtf8(QByteArrayView bytes);

// True when strings of this Windows locale id are stored in Windows-1252.
bool usesWindows1252(quint32 localeId);

// A string of the file's own records, in its locale's code page; for a locale
// we do not know, UTF-8 when it is valid and Windows-1252 otherwise.
QString fromLocaleBytes(QByteArrayView bytes, quint32 localeId);

// The charset named in the head of an HTML text (lower case), or empty.
QByteArray declaredCharset(QByteArrayView html);

// An HTML page or sitemap: its byte-order mark or declared charset, else
// UTF-8 when it is valid, else Windows-1252.
QString decodeHtml(QByteArrayView html);

} // namespace TextDecoding
