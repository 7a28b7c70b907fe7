#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// The fuzzer's bytes read as UTF-16 code units, two bytes each, little-endian,
// so that every code unit (lone surrogates included) can be reached.
inline QString utf16Units(const uint8_t *data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | data[i + 1] << 8));
    return text;
}
