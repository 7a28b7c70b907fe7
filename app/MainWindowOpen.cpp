// Taking a saved playlist back into the window: the command line, the file
// manager and a drop all come here.
#include "MainWindow.h"

#include "ui_MainWindow.h"

#include "ErrorBox.h"
#include "PlaylistDrop.h"
#include "PlaylistReader.h"
#include "SaveDialog.h"

#include <QFileInfo>
#include <QLabel>

namespace {

// The save dialog's type for a file, by its extension; 0 keeps the type shown.
int saveTypeFor(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"m3u")
        return 1;
    if (suffix == u"txt")
        return 2;
    if (suffix == u"m3u8")
        return 3;
    return 0;
}

} // namespace

void TForm1::setUpPlaylistDrop()
{
    new PlaylistDrop(this,
                     [this](const QString &path) { ErrorBox::guard([&] { openPlaylist(path); }); });
}

bool TForm1::openPlaylist(const QString &path)
{
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    // Read before asking: a file that cannot be opened costs the list nothing.
    ReadPlaylist read = PlaylistReader::read(fullPath);
    if (m_entry.modified()) {
        if (!mayClose())
            return false;
        // Oui may just have saved the list over this very file.
        read = PlaylistReader::read(fullPath);
    }

    ui->memListe->clearList();
    ui->memListe->appendListText(read.listText);
    if (read.extensionIndex >= 0)
        ui->RadioGroup1->setItemIndex(read.extensionIndex);
    m_entry.setExtensionIndex(ui->RadioGroup1->ItemIndex());
    m_entry.playlistOpened(
        TrackEntry::nextNumberText(read.lastTrackNumber.value_or(read.entryCount)),
        ui->memListe->displayLineCount());
    showEntryState();

    m_files.playlistOpened(fullPath);
    m_keptEncoding.remember(fullPath, read.encoding);
    if (const int type = saveTypeFor(fullPath))
        m_saveDialog->setFilterIndex(type);
    workChanged(false);
    ui->edTitre->setFocus(Qt::OtherFocusReason);
    return true;
}
