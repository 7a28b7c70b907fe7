#include "FileCommands.h"

FileCommands::FileCommands(TrackEntry &entry, const Host &host) : m_entry(entry), m_host(host)
{
}

bool FileCommands::newPlaylist()
{
    if (m_host.confirm(kNewQuestion, Button::Ok | Button::Annuler) != Answer::Ok)
        return false;
    m_entry.clearPlaylist(m_host.listText().isEmpty());
    return true;
}

FileCommands::SaveOutcome FileCommands::save()
{
    const std::optional<QString> chosen = m_host.chooseFile(m_PlaylistFileName);
    // A cancelled dialog saved nothing, so the list keeps its modified mark
    // and closing still asks about it.
    if (!chosen)
        return SaveOutcome::Cancelled;
    // The name is kept before the write, so a failed save proposes it again.
    m_PlaylistFileName = *chosen;
    m_host.writeFile(m_PlaylistFileName, m_host.listText());
    m_entry.setModified(false);
    return SaveOutcome::Saved;
}

bool FileCommands::closeQuery()
{
    if (!m_entry.modified())
        return true;
    switch (m_host.confirm(kCloseQuestion, Button::Oui | Button::Non | Button::Annuler)) {
    case Answer::Oui:
        // A cancelled dialog keeps the window open rather than dropping the
        // list without a word; the user can close again and answer Non.
        return save() == SaveOutcome::Saved;
    case Answer::Non:
        return true;
    case Answer::Ok:
    case Answer::Annuler:
        break;
    }
    return false;
}
