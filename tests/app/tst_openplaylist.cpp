// Taking a saved playlist back into the real window: what it then shows, the
// next save, the questions and refusals, and the ways in.
#include "AppFonts.h"
#include "Beep.h"
#include "CommandLine.h"
#include "ErrorBox.h"
#include "FileBytes.h"
#include "FormParts.h"
#include "MainWindow.h"
#include "NextModal.h"
#include "PlaylistDrop.h"
#include "ShownForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

using FileBytes::readAll;
using FileBytes::writeRaw;

QByteArray numberedLines(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += QByteArray::number(i).rightJustified(2, '0') + ". Piste.mp3\r\n";
    return bytes;
}

// Answers the close question by its button; an empty caption presses Escape.
NextModal answerQuestion(const QString &button, QString *asked = nullptr)
{
    return NextModal::answer<QMessageBox>(
        [button, asked](QMessageBox *box) {
            // The question's text is stored before any button is pressed, so the caller sees it
            // even when the box is dismissed with Escape.
            if (asked)
                *asked = box->text();
            if (button.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            // The match is on the whole caption, mnemonic ampersand included, which is why callers
            // pass "&Oui" or "&Non". If no caption matches, the handler returns without pressing
            // anything.
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == button) {
                    b->click();
                    return;
                }
            }
        },
        NextModal::Wait::Keyboard);
}

} // namespace

// Each test function gets a new temporary folder, a new window shown active and an empty error
// list. Error boxes are redirected into m_errors, so a refusal never blocks the run and its exact
// wording can be compared.
class TestOpenPlaylist : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheFileReadyForTheNextTitle_data();
    void showsTheFileReadyForTheNextTitle();
    void nextSaveAddsOneLineToTheSameFile_data();
    void nextSaveAddsOneLineToTheSameFile();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void modifiedListIsOfferedForSaving_data();
    void modifiedListIsOfferedForSaving();
    void droppedFileOpens();
    void droppedTextStaysText();
    void commandLine_data();
    void commandLine();
    void menuIsUnchanged();

private:
    // Focuses the title field, sets the text, then presses Tab as a user would. The Tab that
    // leaves the field drives the window's entry step, rather than a direct call into the window.
    void enter(const QString &title);
    // Text of the status label named StatusPanel0, for example "Playlist : 2 titres".
    QString statusText() const
    {
        return m_form->findChild<QLabel *>(QStringLiteral("StatusPanel0"))->text();
    }
    // Full path of a file inside this test's temporary folder.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Replaced in every init, so files written by one data row are never seen by the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    TForm1 *m_form = nullptr;
    std::unique_ptr<FormParts> m_parts;
    // Every message the window would have shown in an error box, in order. It is cleared in init.
    QStringList m_errors;
};

// The font is set before any window exists, because the list's line height depends on it, and with
// it the 17 and 18 line scroll bar rows.
void TestOpenPlaylist::initTestCase()
{
    AppFonts::registerWindowFont();
    QApplication::setFont(AppFonts::windowFont());
    Beep::setSilent(true);
    // The presenter lasts for the whole run and only records the text, so no modal box stops a
    // test.
    ErrorBox::setPresenter([this](const QString &text) { m_errors << text; });
}

// The window must be the active one, because later checks rely on keyboard focus, such as the
// title field having the focus after an open.
void TestOpenPlaylist::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_errors.clear();
    m_form = new TForm1;
    m_parts = std::make_unique<FormParts>(*m_form);
    QVERIFY(ShownForm::showActive(m_form));
}

void TestOpenPlaylist::cleanup()
{
    // The FormParts object was built from the form, so it is dropped before the form is disposed.
    m_parts.reset();
    ShownForm::dispose(m_form);
    m_form = nullptr;
}

void TestOpenPlaylist::enter(const QString &title)
{
    m_parts->edTitre->setFocus();
    m_parts->edTitre->setText(title);
    QTest::keyClick(m_parts->edTitre, Qt::Key_Tab);
}

// The columns are the file name, its raw bytes, the list text expected (always with CRLF endings),
// the next number offered, the extension index (0 mp3, 1 wma, 2 wav, as the rows show), the status
// text and whether the list shows a scroll bar.
void TestOpenPlaylist::showsTheFileReadyForTheNextTitle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("extension");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("scrollBar");

    // The expected list shows how these single-byte data must read once opened.
    QTest::newRow("windows-1252") << "album.m3u"
                                  << QByteArray("01. Ouverture.mp3\r\n02. Caf\xE9.mp3\r\n")
                                  << QString::fromUtf8("01. Ouverture.mp3\r\n02. Café.mp3\r\n")
                                  << "03" << 0 << "Playlist : 2 titres" << false;
    // A UTF-8 file with LF endings comes back with CRLF endings. The last line ends in .wav, so
    // the extension becomes 2.
    QTest::newRow("utf-8 converted by hand, LF")
        << "album.m3u" << QByteArray("01. \xC3\x89t\xC3\xA9.wav\n")
        << QString::fromUtf8("01. Été.wav\r\n") << "02" << 2 << "Playlist : 1 titre" << false;
    // The byte-order mark is not part of the list text.
    QTest::newRow("utf-8 with a byte-order mark")
        << "album.txt"
        << QByteArray("\xEF\xBB\xBF"
                      "01. \xC5\x92uvre.mp3\r\n")
        << QString::fromUtf8("01. Œuvre.mp3\r\n") << "02" << 0 << "Playlist : 1 titre" << false;
    QTest::newRow("m3u8") << "album.m3u8"
                          << QByteArray("01. L\xE2\x80\x99\xC3\xA9t\xC3\xA9.wma\r\n")
                          << QString::fromUtf8("01. L’été.wma\r\n") << "02" << 1
                          << "Playlist : 1 titre" << false;
    // Header and info lines count as titles in the status, which reads 3 titres. The next number
    // still comes from the numbered line (01 gives 02), and the extension comes from its .wav.
    QTest::newRow("extended m3u") << "album.m3u"
                                  << QByteArray("#EXTM3U\r\n#EXTINF:60,Un\r\n01. Un.wav\r\n")
                                  << QStringLiteral("#EXTM3U\r\n#EXTINF:60,Un\r\n01. Un.wav\r\n")
                                  << "02" << 2 << "Playlist : 3 titres" << false;
    // A last line without a line break is kept as it is; none is added.
    QTest::newRow("no final line break") << "album.m3u" << QByteArray("01. Un.mp3\r\n02. Deux.mp3")
                                         << QStringLiteral("01. Un.mp3\r\n02. Deux.mp3") << "03"
                                         << 0 << "Playlist : 2 titres" << false;
    // With no numbered line, the next number is the line count plus one: 3 lines give "04".
    QTest::newRow("no numbered line") << "album.m3u" << QByteArray("un.mp3\ndeux.mp3\ntrois.mp3\n")
                                      << QStringLiteral("un.mp3\r\ndeux.mp3\r\ntrois.mp3\r\n")
                                      << "04" << 0 << "Playlist : 3 titres" << false;
    // The width grows when needed. "09" gives "10", and the next row shows "999" giving "1000".
    QTest::newRow("09 gives 10") << "album.m3u" << QByteArray("09. Neuf.mp3\r\n")
                                 << QStringLiteral("09. Neuf.mp3\r\n") << "10" << 0
                                 << "Playlist : 1 titre" << false;
    QTest::newRow("999 gives 1000")
        << "album.m3u" << QByteArray("999. Fin.mp3\r\n") << QStringLiteral("999. Fin.mp3\r\n")
        << "1000" << 0 << "Playlist : 1 titre" << false;
    // The extension follows the last line: wma gives 1, even though the first line is mp3.
    QTest::newRow("last line wma") << "album.m3u" << QByteArray("01. Un.mp3\r\n02. Deux.wma\r\n")
                                   << QStringLiteral("01. Un.mp3\r\n02. Deux.wma\r\n") << "03" << 1
                                   << "Playlist : 2 titres" << false;
    // With the window font, 17 lines still fit and 18 need a vertical scroll bar, as the next row
    // shows.
    QTest::newRow("17 lines") << "album.m3u" << numberedLines(17)
                              << QString::fromLatin1(numberedLines(17)) << "18" << 0
                              << "Playlist : 17 titres" << false;
    QTest::newRow("18 lines") << "album.m3u" << numberedLines(18)
                              << QString::fromLatin1(numberedLines(18)) << "19" << 0
                              << "Playlist : 18 titres" << true;
    // An empty file gives an empty list, number "01", status "0 titres" and extension 1.
    QTest::newRow("empty") << "album.m3u" << QByteArray() << QString() << "01" << 1
                           << "Playlist : 0 titres" << false;
}

void TestOpenPlaylist::showsTheFileReadyForTheNextTitle()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, list);
    QFETCH(QString, number);
    QFETCH(int, extension);
    QFETCH(QString, status);
    QFETCH(bool, scrollBar);

    // Something typed before, and another extension, so every part must change.
    m_parts->RadioGroup1->setItemIndex(1);
    m_parts->edTitre->setText(QStringLiteral("pas encore entré"));
    const QString file = path(name);
    writeRaw(file, bytes);

    // openPlaylist returns true on success, and no error may have been reported along the way.
    QVERIFY(m_form->openPlaylist(file));
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(m_parts->memListe->listText(), list);
    QCOMPARE(m_parts->aledNumero->text(), number);
    QCOMPARE(m_parts->RadioGroup1->ItemIndex(), extension);
    QCOMPARE(statusText(), status);
    QCOMPARE(m_parts->memListe->verticalScrollBarShown(), scrollBar);
    // An opened list is read-only and unmodified. The title is cleared and focused, ready for the
    // next entry, and the file name is kept for the next save.
    QVERIFY(m_parts->memListe->isReadOnly());
    QVERIFY(!m_form->entry().modified());
    QCOMPARE(m_parts->edTitre->text(), QString());
    QVERIFY(m_parts->edTitre->hasFocus());
    QCOMPARE(m_form->fileCommands().playlistFileName(), file);

    // Nothing to save: closing asks nothing.
    bool asked = false;
    // Returning Annuler would make close() fail if a question were asked. A successful close
    // together with asked still false shows that none was.
    m_form->fileHost().confirm = [&asked](const QString &, FileCommands::Buttons) {
        asked = true;
        return FileCommands::Answer::Annuler;
    };
    QVERIFY(m_form->close());
    QVERIFY(!asked);
}

// shownType is the file-type filter the save dialog must preselect: m3u 0, txt 1, m3u8 2. added is
// the exact bytes of the line "02. Ça va.mp3", in the same encoding the row's file was read in.
void TestOpenPlaylist::nextSaveAddsOneLineToTheSameFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("shownType");
    QTest::addColumn<QByteArray>("added");

    QTest::newRow("windows-1252 m3u") << "album.m3u" << QByteArray("01. Caf\xE9.mp3\r\n") << 0
                                      << QByteArray("02. \xC7"
                                                    "a va.mp3\r\n");
    // Converted by hand, it stays UTF-8 under its own name.
    QTest::newRow("utf-8 m3u") << "album.m3u" << QByteArray("01. Caf\xC3\xA9.mp3\r\n") << 0
                               << QByteArray("02. \xC3\x87"
                                             "a va.mp3\r\n");
    QTest::newRow("m3u8") << "album.m3u8" << QByteArray("01. Caf\xC3\xA9.mp3\r\n") << 2
                          << QByteArray("02. \xC3\x87"
                                        "a va.mp3\r\n");
    QTest::newRow("txt") << "album.txt" << QByteArray("01. Un.mp3\r\n") << 1
                         << QByteArray("02. \xC7"
                                       "a va.mp3\r\n");
}

void TestOpenPlaylist::nextSaveAddsOneLineToTheSameFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, shownType);
    QFETCH(QByteArray, added);
    const QString file = path(name);
    writeRaw(file, bytes);
    QVERIFY(m_form->openPlaylist(file));
    enter(QString::fromUtf8("Ça va"));

    QString proposedName;
    int typeShown = -1;
    QString folderShown;
    // The handler is armed before the click, because the save dialog is modal and runs inside the
    // click. It reads Qt's own dialog widgets by their object names, then confirms the proposed
    // name with Return.
    const auto answer = NextModal::answer<QFileDialog>(
        [&](QFileDialog *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            proposedName = edit->text();
            typeShown =
                dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))->currentIndex();
            folderShown = dialog->directory().canonicalPath();
            QTest::keyClick(edit, Qt::Key_Return);
        },
        NextModal::Wait::Keyboard);
    // The toolbar save button opens the save dialog answered above.
    QTest::mouseClick(m_parts->tlbtnEnregistrer, Qt::LeftButton);
    QVERIFY(answer.answered());
    QVERIFY(m_errors.isEmpty());
    QCOMPARE(proposedName, name);
    QCOMPARE(folderShown, QDir(m_dir->path()).canonicalPath());
    QCOMPARE(typeShown, shownType);
    // The file must equal its old bytes followed by the new line. Old lines are not rewritten or
    // re-encoded; only one line is appended.
    QCOMPARE(readAll(file), bytes + added);
    QVERIFY(!m_form->entry().modified());
}

void TestOpenPlaylist::refusalsChangeNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing")
        << "missing"
        << "Impossible de lire le fichier \"%1\". Aucun fichier ou dossier de ce "
           "type.";
    QTest::newRow("folder") << "folder"
                            << "Impossible de lire le fichier \"%1\". est un dossier.";
    QTest::newRow("unencodable")
        << "unencodable"
        << QString::fromUtf8("Impossible de lire le fichier \"%1\". La ligne 2 contient un "
                             "caractère que la liste ne peut pas garder : « 02. 文.mp3 ».");
    QTest::newRow("annuler") << "annuler" << QString();
}

void TestOpenPlaylist::refusalsChangeNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    // A list with a typed title and a hand edit: every piece of state is in use.
    enter(QStringLiteral("Un"));
    enter(QStringLiteral("x"));
    QTest::keyClick(m_parts->memListe, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(m_parts->memListe, QStringLiteral("note"));
    m_parts->RadioGroup1->setItemIndex(2);
    m_parts->edTitre->setFocus();
    m_parts->edTitre->setText(QStringLiteral("en cours"));
    // A snapshot of the hand-edited list, compared after the failed open.
    const QString list = m_parts->memListe->listText();

    QString file = path(QStringLiteral("album.m3u"));
    // The missing row writes nothing, and the folder row passes the temporary folder itself as the
    // file.
    if (kind == u"folder")
        file = m_dir->path();
    else if (kind == u"unencodable")
        writeRaw(file, "01. Un.mp3\n02. \xE6\x96\x87.mp3\n");
    else if (kind == u"annuler")
        writeRaw(file, "01. Autre.mp3\r\n");

    QString asked;
    // An empty caption means Escape, which dismisses the save-before-open question without saving.
    const auto question = answerQuestion(QString(), &asked);
    // The test expects guard to report true only in the annuler row. In the three refusal rows,
    // the message goes through the presenter into m_errors.
    const bool opened = ErrorBox::guard([&] { QVERIFY(!m_form->openPlaylist(file)); });
    QCOMPARE(opened, kind == u"annuler");
    if (kind == u"annuler") {
        // The box shows the question's two lines.
        QCOMPARE(asked, QStringLiteral("La PlayList a été modifiéé !\nVoulez-vous enregistrer son "
                                       "contenu ?"));
        QVERIFY(m_errors.isEmpty());
    } else {
        // The file is refused before any question.
        QVERIFY(!question.answered());
        QCOMPARE(m_errors, QStringList{error.arg(file)});
    }
    // Whichever way the open fails, every piece of state is as before: list text, unlocked list,
    // modified mark, number 02, title in progress, extension 2, status and no file name.
    QCOMPARE(m_parts->memListe->listText(), list);
    QVERIFY(!m_parts->memListe->isReadOnly());
    QVERIFY(m_form->entry().modified());
    QCOMPARE(m_parts->aledNumero->text(), QStringLiteral("02"));
    QCOMPARE(m_parts->edTitre->text(), QStringLiteral("en cours"));
    QCOMPARE(m_parts->RadioGroup1->ItemIndex(), 2);
    QCOMPARE(statusText(), QStringLiteral("Playlist : 1 titre"));
    QCOMPARE(m_form->fileCommands().playlistFileName(), QString());
}

// &Oui must save the current list before opening the other file. &Non must drop it.
void TestOpenPlaylist::modifiedListIsOfferedForSaving_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Oui saves, then opens") << "&Oui" << true;
    QTest::newRow("Non drops the list") << "&Non" << false;
}

void TestOpenPlaylist::modifiedListIsOfferedForSaving()
{
    QFETCH(QString, button);
    QFETCH(bool, saved);
    const QString other = path(QStringLiteral("autre.m3u"));
    writeRaw(other, "01. Autre.mp3\r\n");
    enter(QStringLiteral("Courante"));
    const QString current = path(QStringLiteral("courante.m3u"));
    // Gives the save a target without a file dialog, so the Oui answer writes courante.m3u
    // directly.
    m_form->fileHost().chooseFile = [current](const QString &) { return std::optional(current); };

    const auto question = answerQuestion(button);
    // The open succeeds with either answer. Only the saved file's existence differs.
    QVERIFY(m_form->openPlaylist(other));
    QVERIFY(question.answered());
    QCOMPARE(QFile::exists(current), saved);
    if (saved)
        QCOMPARE(readAll(current), QByteArray("01. Courante.mp3\r\n"));
    QCOMPARE(m_parts->memListe->listText(), QStringLiteral("01. Autre.mp3\r\n"));
    QCOMPARE(m_form->fileCommands().playlistFileName(), other);
    QVERIFY(!m_form->entry().modified());
}

void TestOpenPlaylist::droppedFileOpens()
{
    // The non-ASCII file name checks that the path survives the trip through a file URL.
    const QString file = path(QString::fromUtf8("déposée.m3u"));
    writeRaw(file, "01. Un.wma\r\n");
    QMimeData data;
    // A file manager offers the path as text as well: the file wins.
    data.setUrls({QUrl::fromLocalFile(file)});
    data.setText(file);

    // Over the title field, which takes text drops of its own.
    QWidget *target = m_parts->edTitre;
    const QPoint at = target->rect().center();
    // Drag events are sent straight to the widget, with no real drag. The window must accept the
    // enter event and choose Copy out of Copy and Link.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());

    // The open does not finish inside the drop event, so the check is retried until the list shows
    // the file.
    QTRY_COMPARE(m_parts->memListe->listText(), QStringLiteral("01. Un.wma\r\n"));
    // The title field does not receive the dropped path as text. The wma line gives extension 1
    // and the next number 02.
    QCOMPARE(m_parts->edTitre->text(), QString());
    QCOMPARE(m_parts->aledNumero->text(), QStringLiteral("02"));
    QCOMPARE(m_parts->RadioGroup1->ItemIndex(), 1);
    QCOMPARE(m_form->fileCommands().playlistFileName(), file);
    QVERIFY(m_errors.isEmpty());

    // A drop over a part that takes none reaches the window as well.
    QMimeData second;
    const QString otherFile = path(QStringLiteral("seconde.m3u"));
    writeRaw(otherFile, "05. Cinq.wav\r\n");
    second.setUrls({QUrl::fromLocalFile(otherFile)});
    // The status label is the target here; its drop must still open the file.
    QLabel *count = m_form->findChild<QLabel *>(QStringLiteral("StatusPanel0"));
    QDragEnterEvent enterLabel(QPoint(2, 2), Qt::CopyAction, &second, Qt::LeftButton,
                               Qt::NoModifier);
    QApplication::sendEvent(count, &enterLabel);
    QVERIFY(enterLabel.isAccepted());
    QDropEvent dropLabel(QPoint(2, 2), Qt::CopyAction, &second, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(count, &dropLabel);
    // Number 06 follows the "05" line of the second file, which shows that it replaced the first.
    QTRY_COMPARE(m_parts->aledNumero->text(), QStringLiteral("06"));
}

void TestOpenPlaylist::droppedTextStaysText()
{
    QMimeData data;
    data.setText(QStringLiteral("Titre déposé"));
    // localFile finds no file in plain text or in a URL that is not local, so neither kind of drop
    // opens a playlist.
    QVERIFY(!PlaylistDrop::localFile(&data));
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://exemple.fr/liste.m3u"))});
    QVERIFY(!PlaylistDrop::localFile(&web));

    QWidget *target = m_parts->edTitre;
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QCOMPARE(m_parts->edTitre->text(), QStringLiteral("Titre déposé"));
    // Runs any pending work before checking that the text drop opened nothing.
    QApplication::processEvents();
    QCOMPARE(m_parts->memListe->listText(), QString());
}

void TestOpenPlaylist::commandLine_data()
{
    // The first argument is the program's own name. playlist is the absolute path expected, empty
    // when there is none, and note lists the arguments that were ignored.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("playlist");
    QTest::addColumn<QString>("note");
    const QString here = QDir::currentPath();
    QTest::newRow("none") << QStringList{"sillonet"} << QString() << QString();
    // A relative name is resolved against the current directory.
    QTest::newRow("relative") << QStringList{"sillonet", "album.m3u"} << here + "/album.m3u"
                              << QString();
    QTest::newRow("absolute") << QStringList{"sillonet", "/musique/album.m3u8"}
                              << "/musique/album.m3u8" << QString();
    // Only the first file is kept; the others are named in the note.
    QTest::newRow("several") << QStringList{"sillonet", "/a.m3u", "b.m3u", "c.txt"} << "/a.m3u"
                             << QString::fromUtf8(
                                    "Sillonet : un seul fichier s'ouvre à la fois ; ignoré : "
                                    "b.m3u, c.txt");
    // An empty argument counts as no playlist and produces no note.
    QTest::newRow("empty argument") << QStringList{"sillonet", ""} << QString() << QString();
}

void TestOpenPlaylist::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, playlist);
    QFETCH(QString, note);
    // Only the argument parsing is checked here; no window is involved.
    const CommandLine line(arguments);
    QCOMPARE(line.playlist(), playlist);
    QCOMPARE(line.ignoredNote(), note);
}

void TestOpenPlaylist::menuIsUnchanged()
{
    // Separators are written as "-" so the whole File menu, order included, can be compared in one
    // list.
    QStringList captions;
    for (QAction *action : m_parts->Fichier1->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(captions,
             (QStringList{"&Nouvelle playlist", "-", "&Enregistrer playlist sous...", "-",
                          "Configuration imprimante", "&Imprimer la playlist", "-", "&Quitter"}));
}

QTEST_MAIN(TestOpenPlaylist)
#include "tst_openplaylist.moc"
