// A paste into the title field over a selection, as the line edit makes it,
// then the field's edit rule. The result never holds a line break or a
// character the playlist cannot hold, the text around the selection is kept,
// and of the paste exactly its first line's encodable characters remain.

#include "Cp1252.h"
#include "FuzzInput.h"
#include "TitleGuard.h"

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool breaksLine(QChar c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Three units of layout (where the old text ends, the selection's start
    // and length), then the old text and the paste.
    const QString units = utf16Units(data, size);
    if (units.size() < 3)
        return 0;
    const QStringView body = QStringView(units).sliced(3);
    const qsizetype split = units[0].unicode() % (body.size() + 1);

    // The field only ever holds what its rule lets through.
    QString old;
    for (QChar c : body.first(split)) {
        if (!breaksLine(c) && Cp1252::canEncode(c))
            old.append(c);
    }
    const QStringView paste = body.sliced(split);
    const qsizetype start = units[1].unicode() % (old.size() + 1);
    const qsizetype length = units[2].unicode() % (old.size() - start + 1);

    const QString text = old.left(start) + paste.toString() + old.mid(start + length);
    const qsizetype caret = start + paste.size();

    QString kept;
    bool dropped = false;
    for (QChar c : paste) {
        if (breaksLine(c))
            break;
        if (Cp1252::canEncode(c))
            kept.append(c);
        else
            dropped = true;
    }
    const QString expected = old.left(start) + kept + old.mid(start + length);

    const auto rewrite = TitleGuard::rewrite(old, text, caret);
    if (!rewrite) {
        check(text == expected);
        return 0;
    }
    check(rewrite->text == expected);
    check(rewrite->cursor == start + kept.size());
    check(rewrite->dropped == dropped);
    return 0;
}
