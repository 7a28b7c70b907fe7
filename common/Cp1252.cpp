#include "Cp1252.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Inlined into every loop below: a call per character costs more than the
// lookup itself.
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

namespace {

// One character at a time through the table, from..to.
inline bool encodeEach(const char16_t *in, char *data, qsizetype from, qsizetype to)
{
    bool all = true;
    for (qsizetype k = from; k < to; ++k) {
        const int code = lookup(QChar(in[k]));
        all &= code >= 0;
        data[k] = code >= 0 ? char(code) : kSubstitute;
    }
    return all;
}

// Nearly every character is Latin-1 outside 0x80..0x9F and is its own code.
// A block of 16 such characters is narrowed at once and the table is left
// alone; only a block holding another character is done again one by one.
// Returns true when the block is done.
inline bool encodeLatinBlock(const char16_t *in, char *data)
{
#if defined(__SSE2__)
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + 8));
    const __m128i beyondLatin =
        _mm_and_si128(_mm_or_si128(low, high), _mm_set1_epi16(qint16(0xFF00)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyondLatin, _mm_setzero_si128())) != 0xFFFF)
        return false;
    const __m128i bytes = _mm_packus_epi16(low, high);
    // As signed bytes, 0x80..0x9F are the only ones below 0xA0.
    if (_mm_movemask_epi8(_mm_cmplt_epi8(bytes, _mm_set1_epi8(char(0xA0)))) != 0)
        return false;
    _mm_storeu_si128(reinterpret_cast<__m128i *>(data), bytes);
    return true;
#else
    unsigned other = 0;
    for (int k = 0; k < 16; ++k) {
        other |= unsigned(in[k] > 0xFF) | unsigned(char16_t(in[k] - 0x80) < 0x20);
        data[k] = char(in[k]);
    }
    return other == 0;
#endif
}

} // namespace

QByteArray encode(QStringView text, bool *ok)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    const char16_t *in = text.utf16();
    char *data = out.data();
    const qsizetype size = text.size();
    bool all = true;
    qsizetype i = 0;
    for (; i + 16 <= size; i += 16) {
        if (!encodeLatinBlock(in + i, data + i))
            all &= encodeEach(in, data, i, i + 16);
    }
    all &= encodeEach(in, data, i, size);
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
