#pragma once

#include "Confirmation.h"
#include "TrackEntry.h"

#include <QString>

#include <functional>
#include <optional>

// The decisions of the New, Save and close commands, apart from the dialogs,
// the file system and the window that carry them out.
class FileCommands
{
public:
    using Answer = Confirmation::Answer;
    using Button = Confirmation::Button;
    using Buttons = Confirmation::Buttons;

    enum class SaveOutcome
    {
        Saved,
        Cancelled
    };

    struct Host
    {
        // Beeps, then asks with the given buttons.
        std::function<Answer(const QString &message, Buttons buttons)> confirm;
        // Shows the save dialog with the proposed name; the full path chosen, or none.
        std::function<std::optional<QString>(const QString &proposedName)> chooseFile;
        // The list text, from the list that holds it.
        std::function<QString()> listText;
        // Whether the list holds no text, without building that text.
        std::function<bool()> isListEmpty;
        // Writes the list text; throws EFCreateError or EWriteError.
        std::function<void(const QString &path, const QString &listText)> writeFile;
    };

    static inline const QString kNewQuestion = QStringLiteral("Effacer la Playlist en cours ?");
    static inline const QString kCloseQuestion =
        QStringLiteral("La PlayList a été modifiéé !\r\nVoulez-vous enregistrer son contenu ?");

    // The host is kept by reference, so its answers can be changed later.
    FileCommands(TrackEntry &entry, const Host &host);

    // Asks every time; true when the playlist was reset (the window then
    // empties the list).
    bool newPlaylist();
    // Throws when the file cannot be written; the modified mark then stays.
    SaveOutcome save();
    // True when the window may close. Throws when the save that Oui runs fails
    // (the window then stays open).
    bool closeQuery();

    const QString &playlistFileName() const { return m_playlistFileName; }
    // The name a recovery copy kept, proposed again by the next save.
    void restorePlaylistFileName(const QString &name) { m_playlistFileName = name; }
    // The playlist was read back from path: the next save proposes it.
    void playlistOpened(const QString &path) { m_playlistFileName = path; }

private:
    TrackEntry &m_entry;
    const Host &m_host;
    QString m_playlistFileName;
};
