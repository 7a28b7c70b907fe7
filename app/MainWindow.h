#pragma once

#include "FileCommands.h"
#include "PlaylistReader.h"
#include "RecoveryState.h"
#include "TrackEntry.h"

#include <QMainWindow>

#include <memory>

namespace Ui {
class TForm1;
}
class QLabel;
class SessionEnd;
class RecoveryStore;
class RecoveryKeeper;
class TAboutBox;
class SaveDialog;
class PlaylistPrinter;

// The main window. It shows the entry state and forwards the user's actions to
// the handlers below; the rules themselves live in TrackEntry and FileCommands.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    const TrackEntry &entry() const { return m_entry; }
    const FileCommands &fileCommands() const { return m_files; }
    // The window's one test seam: what the file commands ask of the outside
    // world (the questions, the save dialog, the list text, the file write).
    // Tests, the soak, the benches and the tools replace a part of it to
    // answer in the user's place or to watch a write; a copy of a part kept
    // before replacing it brings the real dialog back. The dialogs themselves
    // are tested as the user meets them, answered through their own windows.
    FileCommands::Host &fileHost() { return m_fileHost; }

    // The desktop session is ending: the same question as closing the window,
    // and a refusal cancels the logout where the session manager allows it.
    void commitData(SessionEnd &session);

    static inline const QString kRecoveryQuestion = QStringLiteral(
        "La playlist en cours n'a pas été enregistrée lors de la dernière utilisation de "
        "Sillonet. Voulez-vous la récupérer ?");
    // Offers back the work that a program which ended without saving left in
    // its recovery copy. Start-up asks it once the window shows, unless a file
    // to open was named: the question then waits for a later start.
    void offerRecovery();
    // The system ends the program (SIGTERM, SIGHUP): the work goes to the
    // recovery copy, without a question, and the next start offers it back.
    void endWithoutQuestion();

    // Takes a saved playlist back in place of the list, ready for the next
    // title; a modified list is first offered for saving, as when closing.
    // False when the user kept the list. Throws EFOpenError when the file
    // cannot be read or holds what the list cannot; nothing changes then.
    bool openPlaylist(const QString &path);

private slots:
    // Handlers, one per command or event; each ignores its sender.
    void edTitreExit();
    void tlbtnEnregistrerClick();
    void tlbtnCopierClick();
    void tlbtnQuitterClick();
    void tlbtnNouveauClick();
    void FormDestroy();
    void tlbtnAideClick();
    void tlbtnImprimerClick();
    void Configurationimprimante1Click();
    bool FormCloseQuery();
    void memListeChange();
    static char aledNumeroKeyPress(char key);
    void Aproposde1Click();
    void aledNumeroExit();
    void RadioGroup1Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The close question inside the error boundary: a failed save keeps the window.
    bool mayClose();
    void bindHandlers();
    void setUpStatusBar();
    void setUpToolButtons();
    void showEntryState();
    void moveFocus(TrackEntry::Focus focus);
    void setUpFileHost();
    void setUpCommands();
    void setUpRecovery();
    RecoveryState recoveryState() const;
    void restore(const RecoveryState &state);
    // The work changed: a step by the program, or a keystroke by hand.
    void workChanged(bool byHand);
    // The work is safe or given up: the recovery copy goes.
    void workSettled();
    void setUpPlaylistDrop();

    std::unique_ptr<Ui::TForm1> ui;
    QLabel *m_statusCount = nullptr;
    QLabel *m_statusCredit = nullptr;
    TrackEntry m_entry;
    FileCommands::Host m_fileHost;
    FileCommands m_files;
    std::unique_ptr<SaveDialog> m_saveDialog;
    // A playlist saved back under the name it was opened from keeps its encoding.
    KeptEncoding m_keptEncoding;
    std::unique_ptr<PlaylistPrinter> m_printer;
    TAboutBox *m_aboutBox = nullptr;
    std::unique_ptr<RecoveryStore> m_recoveryStore;
    RecoveryKeeper *m_recovery = nullptr;
    // The copy outlives the window: the program was ended without the question.
    bool m_keepRecoveryCopy = false;
    // The user answered the close question for a logout; nothing changed since.
    bool m_endAgreed = false;
    bool m_centred = false;
};
