#include "Cp1252.h"

#include <array>

namespace Cp1252 {

namespace {

// What a character that Windows-1252 cannot hold is written as.
constexpr char kSubstitute = '\x1A';

// The highest character the code page holds (the trade mark sign).
constexpr char16_t kHighest = 0x2122;

// The code of every character up to the highest, or -1: worked out by the
// compiler from the 32-character table, so encoding is one lookup per
// character with nothing to fill when the program runs.
constexpr std::array<qint16, kHighest + 1> kCodes = [] {
    std::array<qint16, kHighest + 1> codes{};
    for (int u = 0; u <= kHighest; ++u)
        codes[u] = qint16(u < 0x80 || (u >= 0xA0 && u <= 0xFF) ? u : -1);
    for (int i = 0; i < 32; ++i)
        codes[kHighCodes[i]] = qint16(0x80 + i);
    return codes;
}();

inline int lookup(QChar c)
{
    const char16_t u = c.unicode();
    return u <= kHighest ? kCodes[u] : -1;
}

} // namespace

int codeOf(QChar c)
{
    return lookup(c);
}

bool canEncode(QChar c)
{
    return lookup(c) >= 0;
}

bool canEncode(QStringView text)
{
    for (QChar c : text)
        if (lookup(c) < 0)
            return false;
    return true;
}

QByteArray encode(QStringView text, bool *ok)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char *data = out.data();
    bool all = true;
    for (const QChar c : text) {
        const int code = lookup(c);
        all &= code >= 0;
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
        if (lookup(c) >= 0)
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
