// The main window's recovery copy: what goes into it, when, and its offer at
// the next start.
#include "MainWindow.h"

#include "ui_MainWindow.h"

#include "RecoveryKeeper.h"
#include "RecoveryStore.h"
#include "SaveDialog.h"

void TForm1::setUpRecovery()
{
    m_recoveryStore = std::make_unique<RecoveryStore>();
    m_recovery = new RecoveryKeeper(
        *m_recoveryStore, [this] { return recoveryState(); }, this);
    // Typing in the fields is kept too, within a second, like typing in the list.
    connect(ui->edTitre, &QLineEdit::textEdited, this, [this] { workChanged(true); });
    connect(ui->aledNumero, &QPlainTextEdit::textChanged, this, [this] { workChanged(true); });
}

RecoveryState TForm1::recoveryState() const
{
    RecoveryState state;
    state.listText = ui->memListe->listText();
    // The fields as they stand, with what is typed there and not yet entered.
    state.numberText = ui->aledNumero->text();
    state.titleText = ui->edTitre->text();
    state.extensionIndex = qBound(0, ui->RadioGroup1->ItemIndex(), 2);
    state.listReadOnly = m_entry.listReadOnly();
    state.modified = m_entry.modified();
    state.verticalScrollBar = m_entry.verticalScrollBar();
    state.status = m_entry.status();
    state.playlistFileName = m_files.playlistFileName();
    state.saveFilterIndex = m_saveDialog->filterIndex();
    return state;
}

void TForm1::restore(const RecoveryState &state)
{
    ui->memListe->clearList();
    if (!state.listText.isEmpty())
        ui->memListe->appendListText(state.listText);
    ui->RadioGroup1->setItemIndex(state.extensionIndex);
    m_entry.setExtensionIndex(state.extensionIndex);
    m_entry.setNumberText(state.numberText);
    m_entry.setTitleText(state.titleText);
    m_entry.restoreView(state.listReadOnly, state.verticalScrollBar, state.status);
    // The work is back, and no file holds it.
    m_entry.setModified(true);
    m_files.restorePlaylistFileName(state.playlistFileName);
    m_saveDialog->setFilterIndex(state.saveFilterIndex);
    showEntryState();
    moveFocus(state.listReadOnly ? TrackEntry::Focus::Title : TrackEntry::Focus::List);
}

void TForm1::offerRecovery()
{
    std::optional<RecoveryStore::Leftover> leftover = m_recoveryStore->takeNewestLeftover();
    if (!leftover)
        return;
    switch (m_fileHost.confirm(kRecoveryQuestion,
                               FileCommands::Button::Oui | FileCommands::Button::Non)) {
    case FileCommands::Answer::Oui:
        restore(leftover->state);
        // This program's copy first, so that the work is never in no file.
        m_recovery->syncNow();
        RecoveryStore::discard(*leftover);
        break;
    case FileCommands::Answer::Non:
        RecoveryStore::discard(*leftover);
        break;
    case FileCommands::Answer::Ok:
    case FileCommands::Answer::Annuler:
        // Closed without an answer: the copy waits for a later start.
        RecoveryStore::release(*leftover);
        break;
    }
}

void TForm1::endWithoutQuestion()
{
    if (!m_endAgreed)
        m_recovery->syncNow();
    m_keepRecoveryCopy = true;
}

void TForm1::workChanged(bool byHand)
{
    m_endAgreed = false;
    if (byHand)
        m_recovery->editedByHand();
    else
        m_recovery->stateChanged();
}

void TForm1::workSettled()
{
    m_recovery->discard();
}
