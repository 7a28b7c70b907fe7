#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>

// Names and limits of the compiled HTML Help format that both the pre-check
// and the reader rely on; numbers in the file are little-endian.
namespace ChmFormat {

// The compressed section and the two objects that describe how to expand it.
inline const QByteArray kContent = QByteArrayLiteral("::DataSpace/Storage/MSCompressed/Content");
inline const QByteArray kControlData =
    QByteArrayLiteral("::DataSpace/Storage/MSCompressed/ControlData");
inline const QByteArray kResetTable = QByteArrayLiteral(
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/"
    "InstanceData/ResetTable");

// The LZX window sizes a help compiler writes.
inline constexpr quint32 kMinWindow = 1u << 15;
inline constexpr quint32 kMaxWindow = 1u << 21;

// A number at a byte offset the caller has checked lies within the data.
template <typename T> T littleEndian(QByteArrayView data, qsizetype at)
{
    return qFromLittleEndian<T>(data.data() + at);
}

} // namespace ChmFormat
