#include "Cp1252.h"

#include <QStringEncoder>

#include <bitset>
#include <vector>

namespace Cp1252 {

namespace {

QStringEncoder makeEncoder()
{
    QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
    Q_ASSERT(encoder.isValid());
    return encoder;
}

// One bit per BMP code unit, filled once from the codec itself so that the
// check and the encoding can never disagree.
struct Table
{
    std::bitset<0x10000> holds;
    // The byte of every character the code page holds, for encoding without
    // a codec call per character.
    std::vector<char> bytes = std::vector<char>(0x10000, '\x1A');

    Table()
    {
        // The encoder's error flag stays set once raised, so a shared encoder
        // only sorts out the substitutes; what it maps is confirmed afresh.
        QStringEncoder shared = makeEncoder();
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (u >= 0xD800 && u <= 0xDFFF)
                continue;
            const QChar c(static_cast<char16_t>(u));
            const QByteArray encoded = shared.encode(QStringView(&c, 1));
            if (encoded.size() != 1 || (encoded.at(0) == '\x1A' && u != 0x1A))
                continue;
            if (u < 0x80) {
                holds.set(u);
                bytes[u] = char(u);
                continue;
            }
            QStringEncoder fresh = makeEncoder();
            const QByteArray confirmed = fresh.encode(QStringView(&c, 1));
            if (!fresh.hasError() && confirmed.size() == 1) {
                holds.set(u);
                bytes[u] = confirmed.at(0);
            }
        }
    }
};

const Table &table()
{
    static const Table t;
    return t;
}

} // namespace

bool canEncode(QChar c)
{
    return table().holds.test(c.unicode());
}

bool canEncode(QStringView text)
{
    const Table &t = table();
    for (QChar c : text)
        if (!t.holds.test(c.unicode()))
            return false;
    return true;
}

QByteArray encode(QStringView text, bool *ok)
{
    // The table was filled from the codec itself, so this is the codec's own
    // answer, one lookup per character.
    const Table &t = table();
    QByteArray out(text.size(), Qt::Uninitialized);
    bool all = true;
    char *data = out.data();
    const char16_t *units = reinterpret_cast<const char16_t *>(text.data());
    const char *bytes = t.bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        data[i] = bytes[units[i]];
    // Only a byte the substitute stands for needs a second look.
    for (qsizetype i = 0; i < text.size() && all; ++i)
        all = data[i] != '\x1A' || units[i] == 0x1A;
    if (ok)
        *ok = all;
    return out;
}

int codeOf(QChar c)
{
    const Table &t = table();
    if (!t.holds.test(c.unicode()))
        return -1;
    return static_cast<unsigned char>(t.bytes[c.unicode()]);
}

QString keepEncodable(QStringView text, bool *dropped)
{
    const Table &t = table();
    QString out;
    out.reserve(text.size());
    bool any = false;
    for (QChar c : text) {
        if (t.holds.test(c.unicode()))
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
