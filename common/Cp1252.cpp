#include "Cp1252.h"

namespace Cp1252 {

namespace {

// What a character that Windows-1252 cannot hold is written as.
constexpr char kSubstitute = '\x1A';

} // namespace

int codeOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (kHighCodes[i] == u)
            return 0x80 + i;
    }
    return -1;
}

bool canEncode(QChar c)
{
    return codeOf(c) >= 0;
}

bool canEncode(QStringView text)
{
    for (QChar c : text)
        if (codeOf(c) < 0)
            return false;
    return true;
}

QByteArray encode(QStringView text, bool *ok)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    bool all = true;
    char *data = out.data();
    for (QChar c : text) {
        const int code = codeOf(c);
        all = all && code >= 0;
        *data++ = code >= 0 ? char(code) : kSubstitute;
    }
    if (ok)
        *ok = all;
    return out;
}

QString keepEncodable(QStringView text, bool *dropped)
{
    QString out;
    out.reserve(text.size());
    bool any = false;
    for (QChar c : text) {
        if (codeOf(c) >= 0)
            out.append(c);
        else
            any = true;
    }
    if (dropped)
        *dropped = any;
    return out;
}

QStringView firstLine(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n')
            return text.first(i);
    }
    return text;
}

} // namespace Cp1252
