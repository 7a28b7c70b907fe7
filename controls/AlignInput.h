#pragma once

#include <QString>
#include <QStringView>

// What an aligned edit takes of typed or pasted text under its length limit.
// The limit counts the text as kept, where a line break the user adds is
// CR LF: each shown line break takes two characters of the room.
namespace AlignInput {

// The characters left for typing or pasting once the selection (as Qt gives
// it, paragraph ends as U+2029) gives way; any number without a limit (0).
int roomLeft(int maxLength, qsizetype textLength, QStringView selection);

// As much of shown text (line breaks as LF) as the room holds.
QString fitted(QString shown, int room);

struct Paste
{
    QString shown;
    // Characters that the code page lacks were left out.
    bool dropped = false;
};
// Pasted text as the field takes it: the first line alone unless multi-line,
// nothing the playlist's code page cannot hold, each line break as one LF,
// cut to the room.
Paste pasted(QStringView text, bool multiLine, int room);

} // namespace AlignInput
