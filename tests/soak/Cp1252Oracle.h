#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// An encoder of our own for Windows-1252, so the soak checks the saved bytes
// against something other than the code that wrote them.
namespace Cp1252Oracle {

// The characters of bytes 0x80 to 0x9F. The five bytes the code page leaves
// unassigned round-trip as the C1 controls of the same number.
inline constexpr char16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline std::optional<char> byteOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (int i = 0; i < 32; ++i) {
        if (kHighTable[i] == u)
            return char(0x80 + i);
    }
    return std::nullopt;
}

// The index of the first character the code page cannot hold, or -1.
inline qsizetype firstForeign(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!byteOf(text.at(i)))
            return i;
    }
    return -1;
}

inline QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(byteOf(c).value_or('?'));
    return out;
}

} // namespace Cp1252Oracle
