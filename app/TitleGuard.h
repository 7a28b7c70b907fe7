#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The title field's rule for an edit, free of the widget so that tests and the
// fuzzer can drive it: of the piece an edit inserted, only its first line's
// characters that the saved playlist can hold are kept.
namespace TitleGuard {

struct Rewrite
{
    QString text;
    qsizetype cursor = 0;
    // Some character was dropped for the code page (a line break is not).
    bool dropped = false;
};

// old is the text before the edit, text after it, with the caret at caret
// (just after the inserted piece). Nothing when the edit stands as it is.
std::optional<Rewrite> rewrite(QStringView old, QStringView text, qsizetype caret);

} // namespace TitleGuard
