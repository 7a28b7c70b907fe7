#pragma once

#include <QString>

// Everything the main window needs to look as it did: the texts as they stood,
// the list's lock and scroll bar, the mark, and what the next save proposes.
struct RecoveryState
{
    QString listText;
    QString numberText = QStringLiteral("01");
    QString titleText;
    int extensionIndex = 0;
    bool listReadOnly = true;
    bool modified = false;
    bool verticalScrollBar = false;
    QString status;
    QString playlistFileName;
    int saveFilterIndex = 1; // the save dialog's type, 1 to 3

    // Work the user would lose: a list not saved, or a title not yet entered.
    bool unsaved() const { return modified || !titleText.isEmpty(); }
    // Worth offering back at the next start.
    bool worthOffering() const { return !listText.isEmpty() || !titleText.isEmpty(); }

    bool operator==(const RecoveryState &) const = default;
};
