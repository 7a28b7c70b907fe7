#include "FileCommands.h"

FileCommands::FileCommands(TrackEntry &entry, const Host &host) : m_entry(entry), m_host(host)
{
}

bool FileCommands::newPlaylist()
{
    if (m_host.confirm(kNewQuestion, Button::Ok | Button::Annuler) != Answer::Ok)
        return false;
    m_entry.clearPlaylist(m_host.isListEmpty());
    return true;
}

FileCommands::SaveOutcome FileCommands::save()
{
    const std::optional<QString> chosen = m_host.chooseFile(m_playlistFileName);
    // On purpose, a cancelled dialog keeps the mark: nothing was saved, so closing still asks.
    if (!chosen)
        return SaveOutcome::Cancelled;
    // The name is kept before the write, so a failed save proposes it again.
    m_playlistFileName = *chosen;
    m_host.writeFile(m_playlistFileName, m_host.listText());
    m_entry.setModified(false);
    return SaveOutcome::Saved;
}

bool FileCommands::closeQuery()
{
    if (!m_entry.modified())
        return true;
    switch (m_host.confirm(kCloseQuestion, Button::Oui | Button::Non | Button::Annuler)) {
    case Answer::Oui:
        // On purpose, a cancelled dialog keeps the window open rather than drop the list unsaved.
        return save() == SaveOutcome::Saved;
    case Answer::Non:
        return true;
    case Answer::Ok:
    case Answer::Annuler:
        break;
    }
    return false;
}
