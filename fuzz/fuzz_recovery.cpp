// Any bytes where a recovery copy should be: refused, or read back into a
// state that writes the very same bytes again, since the program reads only
// what it wrote.

#include "RecoveryFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<RecoveryState> state = RecoveryFile::decode(bytes);
    if (state && RecoveryFile::encode(*state) != bytes)
        std::abort();
    return 0;
}
