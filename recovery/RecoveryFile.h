#pragma once

#include "RecoveryState.h"

#include <QByteArray>

class QIODevice;

#include <optional>

// The recovery copy's bytes: a header naming the format and its version, then
// each text with its length, so that a copy cut short or written by anything
// else is recognised and refused rather than half restored.
namespace RecoveryFile {

QByteArray encode(const RecoveryState &state);
// The same bytes, written piece by piece: a long list is never copied whole.
bool write(QIODevice &device, const RecoveryState &state);
// The state, or nothing for bytes this version did not write.
std::optional<RecoveryState> decode(const QByteArray &bytes);

} // namespace RecoveryFile
