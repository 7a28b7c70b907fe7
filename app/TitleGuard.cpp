#include "TitleGuard.h"

#include "Cp1252.h"

namespace TitleGuard {

std::optional<Rewrite> rewrite(QStringView old, QStringView text, qsizetype caret)
{
    // Every edit leaves the caret just after what it inserted, so what follows
    // the caret is the untouched end of the old text. Comparing from both ends
    // alone would misplace a piece that repeats the characters around it.
    qsizetype suffix = text.size() - caret;
    if (suffix < 0 || suffix > old.size() || old.right(suffix) != text.right(suffix)) {
        suffix = 0;
        const qsizetype common = qMin(old.size(), text.size());
        while (suffix < common && old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix])
            ++suffix;
    }
    qsizetype prefix = 0;
    const qsizetype common = qMin(old.size(), text.size()) - suffix;
    while (prefix < common && old[prefix] == text[prefix])
        ++prefix;
    const QStringView inserted = text.mid(prefix, text.size() - prefix - suffix);
    const QStringView line = Cp1252::firstLine(inserted);
    if (line.size() == inserted.size() && Cp1252::canEncode(inserted))
        return std::nullopt;

    Rewrite result;
    const QString kept = Cp1252::keepEncodable(line, &result.dropped);
    result.text.reserve(prefix + kept.size() + suffix);
    result.text.append(text.left(prefix)).append(kept).append(text.right(suffix));
    result.cursor = prefix + kept.size();
    return result;
}

} // namespace TitleGuard
