// The main window's commands: file, printing, help and about.
#include "MainWindow.h"

#include "ui_MainWindow.h"

#include "About.h"
#include "AppFonts.h"
#include "AppInfo.h"
#include "AppPaths.h"
#include "ConfirmDialog.h"
#include "DisplayLineSource.h"
#include "HtmlHelp.h"
#include "PlaylistPrinter.h"
#include "PlaylistWriter.h"
#include "SaveDialog.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// The printer reads the list as the list displays it.
class ListLines : public DisplayLineSource
{
public:
    // Holds only a reference to the list, so it must not outlive it; the print command keeps it
    // just for one print call.
    explicit ListLines(const TListMemo &memo) : m_memo(memo) {}
    int displayLineCount() const override { return m_memo.displayLineCount(); }
    QString displayLine(int index) const override { return m_memo.displayLine(index); }

private:
    const TListMemo &m_memo;
};

} // namespace

void TForm1::setUpFileHost()
{
    // Each hook is called by the file commands, never by the window directly; the dialogs get this
    // window as their parent.
    m_fileHost.confirm = [this](const QString &message, FileCommands::Buttons buttons) {
        return ConfirmDialog::ask(this, message, buttons);
    };
    m_fileHost.listText = [this] { return ui->memListe->listText(); };
    m_fileHost.isListEmpty = [this] { return ui->memListe->isListEmpty(); };
    // The proposed name is put in the dialog before it opens; a cancelled dialog gives no name,
    // which ends the save.
    m_fileHost.chooseFile = [this](const QString &proposed) -> std::optional<QString> {
        m_saveDialog->setFileName(proposed);
        if (!m_saveDialog->execute(this))
            return std::nullopt;
        return m_saveDialog->fileName();
    };
    // The encoding is chosen per path, so a file written under another name does not take the
    // encoding of the one that was opened.
    m_fileHost.writeFile = [this](const QString &path, const QString &listText) {
        PlaylistWriter::write(path, listText, m_keptEncoding.forSave(path));
    };
}

void TForm1::setUpCommands()
{
    // Built here and not earlier: the file hook's chooseFile reads the save dialog only when it is
    // called.
    m_saveDialog = std::make_unique<SaveDialog>();
    m_printer = std::make_unique<PlaylistPrinter>();
    m_aboutBox = new TAboutBox(this);
    m_aboutBox->setObjectName(QStringLiteral("AboutBox1"));
    m_aboutBox->setProductName(QStringLiteral("Sillonet"));
    m_aboutBox->setVersion(QStringLiteral("Version 1.0"));
    m_aboutBox->setCopyright(AppInfo::copyrightLine());
}

// False means the user kept the list and nothing has changed. Otherwise the empty list holds no
// work, so its recovery copy goes.
void TForm1::tlbtnNouveauClick()
{
    if (!m_files.newPlaylist())
        return;
    ui->memListe->clearList();
    showEntryState();
    workSettled();
    ui->edTitre->setFocus(Qt::OtherFocusReason);
}

void TForm1::tlbtnEnregistrerClick()
{
    FileCommands::SaveOutcome outcome = FileCommands::SaveOutcome::Cancelled;
    try {
        outcome = m_files.save();
    } catch (...) {
        // The name that failed is the one the next save proposes.
        workChanged(false);
        // Rethrown so that the error boundary the handler runs in shows the error.
        throw;
    }
    // A cancelled save keeps the recovery copy.
    if (outcome == FileCommands::SaveOutcome::Saved)
        workSettled();
}

void TForm1::tlbtnCopierClick()
{
    // The selection only shows what is copied. An empty list leaves the clipboard as it was.
    ui->memListe->selectAll();
    // The list's own copy would turn line ends into LF and no-break spaces
    // into blanks; the clipboard gets the list text exactly.
    const QString text = ui->memListe->listText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void TForm1::tlbtnQuitterClick()
{
    // Goes through closeEvent, so a modified list is offered for saving first.
    close();
}

bool TForm1::FormCloseQuery()
{
    return m_files.closeQuery();
}

void TForm1::tlbtnImprimerClick()
{
    const ListLines lines(*ui->memListe);
    m_printer->print(this, lines, AppFonts::printFont(ui->memListe->font()));
}

void TForm1::Configurationimprimante1Click()
{
    m_printer->setup(this);
}

void TForm1::tlbtnAideClick()
{
    // The path is converted to the local 8-bit encoding for the narrow-character help call.
    const QByteArray path = AppPaths::helpFilePath().toLocal8Bit();
    HtmlHelpA(0, path.constData(), HH_DISPLAY_TOPIC, 0);
}

void TForm1::FormDestroy()
{
    // Called from the destructor: it closes every help window the program opened.
    HtmlHelpA(0, nullptr, HH_CLOSE_ALL, 0);
}

void TForm1::Aproposde1Click()
{
    m_aboutBox->Execute();
}
