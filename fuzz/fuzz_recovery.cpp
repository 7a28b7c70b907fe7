// Any bytes where a recovery copy should be: refused, or read back into a
// state that writes the very same bytes again, since the program reads only
// what it wrote. A copy of the earlier version is written anew in the current
// one, which must read back into the same state.

#include "RecoveryFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<RecoveryState> state = RecoveryFile::decode(bytes);
    if (!state)
        return 0;
    const QByteArray again = RecoveryFile::encode(*state);
    if (bytes.startsWith("Sillonet recovery copy 1\n")) {
        if (RecoveryFile::decode(again) != state)
            std::abort();
    } else if (again != bytes) {
        std::abort();
    }
    return 0;
}
