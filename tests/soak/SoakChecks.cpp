// What must hold after every step of the soak.
#include "SoakDriver.h"

#include "FileCommands.h"
#include "FormParts.h"
#include "MainWindow.h"
#include "RecoveryFile.h"
#include "RecoveryStore.h"
#include "TrackEntry.h"

#include <QApplication>
#include <QClipboard>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVariant>

#include <optional>

namespace {

// Windows-1252 as Qt has it (ICU's table), not the program's own: a wrong entry
// in the program's table shows as a difference rather than agreeing with itself.
constexpr const char *kCodePage = "windows-1252";

// The index of the first character the code page cannot hold, or -1.
qsizetype firstForeign(const QString &text)
{
    // encode() converts only when its result is taken.
    QStringEncoder whole(kCodePage, QStringConverter::Flag::Stateless);
    [[maybe_unused]] const QByteArray bytes = whole.encode(text);
    // When the whole text encodes without error nothing is foreign; only then is it encoded again
    // one character at a time.
    if (!whole.hasError())
        return -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A new stateless encoder for each character, so an error from one does not carry into the
        // next.
        QStringEncoder one(kCodePage, QStringConverter::Flag::Stateless);
        [[maybe_unused]] const QByteArray byte = one.encode(QStringView(text).mid(i, 1));
        if (one.hasError())
            return i;
    }
    return 0;
}

// The start of the error told for a save that cannot create its file; checkCommand adds the path
// and its closing quote.
const QString kCreateError = QStringLiteral("Impossible de créer le fichier \"");

// The number as the entry step must read it: digits with an optional sign,
// within 32 bits. Anything else may be refused.
std::optional<qint64> plainInteger(const QString &text)
{
    // At most 10 digits, then a range check: 2147483648 passes the pattern but not the 32-bit
    // range.
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]{1,10}$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    const qint64 n = text.toLongLong();
    if (n < INT32_MIN || n > INT32_MAX)
        return std::nullopt;
    return n;
}

// The number after n, padded to two digits only from 1 to 9: 3 gives 04, 9 gives 10, 0 gives 01,
// -1 gives 0.
QString expectedNext(qint64 n)
{
    const qint64 m = n + 1;
    if (m >= 1 && m <= 9)
        return QStringLiteral("0%1").arg(m);
    return QString::number(m);
}

// The extension of each choice by its index; any other index gives an empty string.
QString extension(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral(".mp3");
    case 1:
        return QStringLiteral(".wma");
    case 2:
        return QStringLiteral(".wav");
    }
    return QString();
}

QString shown(const QString &text)
{
    // A text over 60 characters shows its first 30 and last 30 around an ellipsis, so 100
    // characters become 61, followed by (100 chars).
    QString s = text.size() > 60 ? text.left(30) + QStringLiteral("…") + text.right(30) : text;
    s.replace(QStringLiteral("\r"), QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return QStringLiteral("\"%1\" (%2 chars)").arg(s).arg(text.size());
}

} // namespace

SoakDriver::Snapshot SoakDriver::snapshot() const
{
    Snapshot s;
    s.list = m_ui->memListe->listText();
    s.number = m_ui->aledNumero->text();
    s.title = m_ui->edTitre->text();
    // Empty when no status label is known.
    s.status = m_statusCount ? m_statusCount->text() : QString();
    s.extension = m_ui->RadioGroup1->ItemIndex();
    s.readOnly = m_ui->memListe->isReadOnly();
    s.scrollBar = m_ui->memListe->verticalScrollBarShown();
    // The modified mark is read from the entry logic rather than the widgets.
    s.modified = m_form->entry().modified();
    // A closed box leaves no window active offscreen, where no window manager
    // gives the activation back; the window's own focus is what the user meets.
    s.focus = QApplication::activeWindow() == m_form ? QApplication::focusWidget()
                                                     : m_form->focusWidget();
    s.listViewportWidth = m_ui->memListe->viewport()->width();
    return s;
}

int SoakDriver::oracleDisplayLines(const QString &list, int viewportWidth)
{
    // A separate editor sized to the list's viewport width lays the text out on its own, giving a
    // count that does not come from the list's own layout.
    auto *shadow = static_cast<QPlainTextEdit *>(m_shadow);
    // The frame is what the editor adds around its viewport, so resizing to width plus frame gives
    // the viewport the same width as the list's.
    const int frame = shadow->width() - shadow->viewport()->width();
    shadow->resize(viewportWidth + frame, 200);
    // If the viewport did not come out at that width the count would not match, so -1 lets the
    // caller fail.
    if (shadow->viewport()->width() != viewportWidth)
        return -1;
    QString paragraphs = list;
    // Each CR LF or lone CR becomes a paragraph break, so every line of the list is one block.
    paragraphs.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    shadow->setPlainText(paragraphs);
    auto *layout = qobject_cast<QPlainTextDocumentLayout *>(shadow->document()->documentLayout());
    int lines = 0;
    for (QTextBlock block = shadow->document()->begin(); block.isValid(); block = block.next()) {
        layout->ensureBlockLayout(block);
        // An empty block lays out no line but still takes one on screen.
        lines += qMax(1, block.layout()->lineCount());
    }
    // The empty line after a final line break is not a line of the list.
    if (shadow->document()->lastBlock().length() <= 1)
        --lines;
    // Cleared so the next call starts from an empty document.
    shadow->clear();
    return lines;
}

// Applies the rules that hold after any action, then, by what the action was, the entry step's,
// the command's or a plain key's.
bool SoakDriver::check(const Snapshot &before, const Snapshot &after)
{
    if (const qsizetype at = firstForeign(after.list); at >= 0)
        return fail(QStringLiteral("list holds U+%1, which Windows-1252 cannot hold")
                        .arg(after.list.at(at).unicode(), 4, 16, QChar(u'0')));
    if (const qsizetype at = firstForeign(after.title); at >= 0)
        return fail(QStringLiteral("title holds U+%1, which Windows-1252 cannot hold")
                        .arg(after.title.at(at).unicode(), 4, 16, QChar(u'0')));
    // The list text against the list's blocks read one by one, as shown.
    QString blocks;
    const QTextDocument *document = m_ui->memListe->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        blocks += (block == document->begin() ? QString() : QStringLiteral("\r\n")) + block.text();
    if (blocks != after.list)
        return fail(QStringLiteral("the list shows %1 but its text is %2")
                        .arg(shown(blocks), shown(after.list)));
    if (!m_form->isVisible())
        return fail(QStringLiteral("the main window closed"));
    // m_exits counts entry steps during the action; more than one fails outright.
    if (m_exits > 1)
        return fail(QStringLiteral("%1 entry steps in one action").arg(m_exits));
    if (m_exits == 1) {
        if (m_command != Command::None)
            return fail(QStringLiteral("a command ran an entry step"));
        return checkEntryStep(before, after);
    }
    if (m_command != Command::None)
        return checkCommand(before, after);
    if (!m_errors.isEmpty())
        return fail(QStringLiteral("error box without a command: %1").arg(m_errors.join(" | ")));
    // From here the action was a plain key: the list may change only when unlocked, only by a hand
    // edit, and must then be marked modified.
    if (after.list != before.list && before.readOnly)
        return fail(QStringLiteral("the locked list changed from %1 to %2")
                        .arg(shown(before.list), shown(after.list)));
    if (after.list != before.list && !m_userEdit)
        return fail(QStringLiteral("the list changed without a hand edit"));
    if (after.list != before.list && !after.modified)
        return fail(QStringLiteral("a hand edit left the list unmodified"));
    if (after.status != before.status)
        return fail(QStringLiteral("status changed without an entry step: %1").arg(after.status));
    return true;
}

bool SoakDriver::checkEntryStep(const Snapshot &before, const Snapshot &after)
{
    // The escape title adds no line; it empties the title, unlocks the list and leaves the number
    // and status alone.
    if (before.title == TrackEntry::kEscapeTitle) {
        log(QStringLiteral("-> escape"));
        if (after.list != before.list || !after.title.isEmpty() || after.readOnly ||
            after.number != before.number || after.status != before.status ||
            after.scrollBar != before.scrollBar)
            return fail(QStringLiteral("the escape title changed more than it should"));
        // A click on another extension leaves the title field for the
        // choice, then the choice sends the focus home to the title field.
        const QWidget *home = after.extension != before.extension
                                  ? static_cast<QWidget *>(m_ui->edTitre)
                                  : m_ui->memListe;
        if (after.focus != home)
            return fail(QStringLiteral("after the escape title the focus is in %1, not in %2")
                            .arg(describe(after.focus), describe(home)));
        return true;
    }

    // Empty unless the number text is a plain 32-bit integer.
    const std::optional<qint64> n = plainInteger(before.number);
    // An error box means the step refused the number: exactly one message quoting it, and nothing
    // in the window changed.
    if (!m_errors.isEmpty()) {
        log(QStringLiteral("-> conversion error for %1").arg(shown(before.number)));
        const QString expected =
            QStringLiteral("'%1' n'est pas une valeur entière correcte.").arg(before.number);
        if (m_errors.size() != 1 || m_errors.first() != expected)
            return fail(QStringLiteral("entry step errors %1, expected %2")
                            .arg(m_errors.join(" | "), expected));
        // A number that plainInteger reads must never be refused.
        if (n)
            return fail(QStringLiteral("number text %1 refused").arg(shown(before.number)));
        if (after.list != before.list || after.number != before.number ||
            after.title != before.title || after.status != before.status ||
            after.readOnly != before.readOnly || after.scrollBar != before.scrollBar)
            return fail(
                QStringLiteral("a refused number text changed the window: list %1, "
                               "number %2, title %3, status %4")
                    .arg(shown(after.list), shown(after.number), shown(after.title), after.status));
        return true;
    }

    ++m_entrySteps;
    if (before.number.isEmpty())
        return fail(QStringLiteral("an empty number text was accepted"));
    // The expected line: number text, a dot and space, title, the extension of index
    // m_exitExtension and CR LF; 03, Finale and index 0 give "03. Finale.mp3\r\n".
    const QString line = before.number + QStringLiteral(". ") + before.title +
                         extension(m_exitExtension) + QStringLiteral("\r\n");
    if (after.list != before.list + line)
        return fail(QStringLiteral("entry step: list %1, expected the old list plus %2")
                        .arg(shown(after.list), shown(line)));
    // The next number is checked only for a plain integer; other accepted texts are not followed
    // further.
    if (n && after.number != expectedNext(*n))
        return fail(QStringLiteral("number %1 followed by %2")
                        .arg(shown(before.number), shown(after.number)));
    if (!after.title.isEmpty())
        return fail(QStringLiteral("title not emptied: %1").arg(shown(after.title)));
    // Laid out at the viewport width from before the step, and the status must name exactly that
    // count.
    const int count = oracleDisplayLines(after.list, before.listViewportWidth);
    if (count < 0)
        return fail(
            QStringLiteral("could not lay out the list at width %1").arg(before.listViewportWidth));
    if (after.status != TrackEntry::statusText(count))
        return fail(
            QStringLiteral("status \"%1\" for %2 display lines").arg(after.status).arg(count));
    // The scroll bar is shown exactly when the count reaches the threshold.
    if (after.scrollBar != (count >= TrackEntry::kScrollBarThreshold))
        return fail(QStringLiteral("scroll bar %1 for %2 display lines")
                        .arg(after.scrollBar ? "shown" : "hidden")
                        .arg(count));
    if (!after.readOnly)
        return fail(QStringLiteral("the list is unlocked after an entry step"));
    if (!after.modified)
        return fail(QStringLiteral("the list is not marked modified after an entry step"));
    if (after.focus != m_ui->edTitre)
        return fail(
            QStringLiteral("after an entry step the focus is in %1").arg(describe(after.focus)));
    log(QStringLiteral("-> line %1, %2").arg(shown(line), after.status));
    return true;
}

bool SoakDriver::checkCommand(const Snapshot &before, const Snapshot &after)
{
    // The visible fields compared at once; the modified mark is checked on its own below.
    const bool untouched = after.list == before.list && after.number == before.number &&
                           after.title == before.title && after.status == before.status &&
                           after.readOnly == before.readOnly && after.scrollBar == before.scrollBar;
    switch (m_command) {
    case Command::NewAccepted:
        if (!after.list.isEmpty() || after.number != QStringLiteral("01") ||
            !after.title.isEmpty() || after.status != TrackEntry::statusText(0) ||
            !after.readOnly || after.scrollBar)
            return fail(
                QStringLiteral("New left list %1, number %2, title %3, status %4")
                    .arg(shown(after.list), after.number, shown(after.title), after.status));
        // New keeps the mark only when the list was already empty and modified; an emptied but
        // modified list stays modified, any other becomes unmodified.
        if (after.modified != (before.list.isEmpty() && before.modified))
            return fail(QStringLiteral("New left the modified mark %1").arg(after.modified));
        if (after.focus != m_ui->edTitre)
            return fail(QStringLiteral("after New the focus is in %1, not in the title field")
                            .arg(describe(after.focus)));
        if (!asked(FileCommands::kNewQuestion))
            return fail(QStringLiteral("New asked %1").arg(m_questions.join(" | ")));
        // True when no error box came, otherwise the result of fail().
        return m_errors.isEmpty() || fail(QStringLiteral("New: %1").arg(m_errors.join(" | ")));
    case Command::NewRefused:
    case Command::QuitRefused:
    case Command::About:
        if (!untouched || after.modified != before.modified)
            return fail(QStringLiteral("a refused New, a refused Quit or the about box changed "
                                       "the window"));
        if (m_command == Command::QuitRefused && !asked(FileCommands::kCloseQuestion))
            return fail(QStringLiteral("Quit asked %1").arg(m_questions.join(" | ")));
        return m_errors.isEmpty() || fail(QStringLiteral("errors: %1").arg(m_errors.join(" | ")));
    case Command::Copy: {
        const QString clip = QGuiApplication::clipboard()->text();
        // Copying an empty list leaves the clipboard as it was before the command.
        const QString expected = before.list.isEmpty() ? m_clipboardBefore : before.list;
        if (clip != expected)
            return fail(
                QStringLiteral("clipboard %1, expected %2").arg(shown(clip), shown(expected)));
        if (!untouched || after.modified != before.modified)
            return fail(QStringLiteral("Copy changed the window"));
        return m_errors.isEmpty() || fail(QStringLiteral("Copy: %1").arg(m_errors.join(" | ")));
    }
    case Command::Save:
        // Save goes on past the switch to the checks for its kind.
        break;
    case Command::None:
        return true;
    }

    if (!untouched)
        return fail(QStringLiteral("Save changed the window"));
    if (m_saveKind == SaveKind::Good) {
        if (!m_errors.isEmpty())
            return fail(QStringLiteral("save into %1: %2").arg(m_savePath, m_errors.join(" | ")));
        QFile file(m_savePath);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("saved file %1 cannot be read").arg(m_savePath));
        const QByteArray bytes = file.readAll();
        QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
        const QString read = decoder.decode(bytes);
        // Decoded with Qt's table, the file must read back as the list exactly; on a mismatch the
        // first differing character goes into the message.
        if (decoder.hasError() || read != after.list) {
            qsizetype at = 0;
            while (at < read.size() && at < after.list.size() && read.at(at) == after.list.at(at))
                ++at;
            return fail(QStringLiteral("saved file %1 (%2 bytes) reads back other than the list "
                                       "(%3 characters) from character %4")
                            .arg(m_savePath)
                            .arg(bytes.size())
                            .arg(after.list.size())
                            .arg(at));
        }
        if (after.modified)
            return fail(QStringLiteral("a good save left the list modified"));
        // Remembered so that later steps check this file still holds these bytes.
        m_savedFiles[m_savePath] = bytes;
        ++m_savesDone;
    } else if (m_saveKind == SaveKind::Failing) {
        // Exactly one error, which must begin with the create message for this path.
        if (m_errors.size() != 1 ||
            !m_errors.first().startsWith(kCreateError + m_savePath + QStringLiteral("\". ")))
            return fail(QStringLiteral("failed save into %1 told %2")
                            .arg(m_savePath, m_errors.join(" | ")));
        if (after.modified != before.modified)
            return fail(QStringLiteral("a failed save changed the modified mark"));
        ++m_savesFailed;
    } else {
        // Nothing was saved, so the list stays as modified as it was.
        if (!m_errors.isEmpty() || after.modified != before.modified)
            return fail(QStringLiteral("a cancelled save: errors %1, modified %2")
                            .arg(m_errors.join(" | "))
                            .arg(after.modified));
    }
    // Every save, good, failed or cancelled, ends by checking the earlier files.
    return checkSavedFiles();
}

bool SoakDriver::asked(const QString &question) const
{
    // The box breaks its lines at CR LF; it may show them as LF alone.
    QString expected = question;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Copied by value, so replace() leaves m_questions as it was.
    for (QString seen : m_questions) {
        if (seen.replace(QStringLiteral("\r\n"), QStringLiteral("\n")) == expected)
            return true;
    }
    return false;
}

bool SoakDriver::checkSavedFiles()
{
    for (const auto &[path, bytes] : m_savedFiles) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes)
            return fail(QStringLiteral("the earlier file %1 did not survive").arg(path));
    }
    // Nothing but the files saved (and the folder that stands in a save's way).
    QDirIterator it(m_scratch.absolutePath(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        // Any entry that is neither a saved file nor named dossier fails.
        if (!m_savedFiles.count(path) && it.fileName() != QStringLiteral("dossier"))
            return fail(QStringLiteral("a save left %1 behind").arg(path));
    }
    return true;
}

bool SoakDriver::killAndRestore()
{
    log(QStringLiteral("killed and started again"));
    const Snapshot live = snapshot();
    // Worth offering when modified or titled and something is there: a typed title alone counts, a
    // modified but empty list with no title does not.
    const bool worth =
        (live.modified || !live.title.isEmpty()) && (!live.list.isEmpty() || !live.title.isEmpty());
    const QDir folder(RecoveryStore::defaultFolder());
    auto copyBytes = [&folder]() -> QByteArray {
        const QStringList names = folder.entryList({QStringLiteral("*.copy")}, QDir::Files);
        // Anything but a single copy reads as empty bytes, which never decode.
        if (names.size() != 1)
            return QByteArray();
        QFile file(folder.filePath(names.first()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    auto matches = [&live](const RecoveryState &copy) {
        return copy.listText == live.list && copy.numberText == live.number &&
               copy.titleText == live.title && copy.extensionIndex == live.extension &&
               copy.listReadOnly == live.readOnly && copy.verticalScrollBar == live.scrollBar &&
               copy.status == live.status && copy.modified == live.modified;
    };
    // What a kill leaves: the copy, at most a second behind the work.
    QByteArray bytes;
    if (worth) {
        // Waits up to 2500 ms for a copy that matches the live window in every field.
        const bool caughtUp = QTest::qWaitFor(
            [&] {
                bytes = copyBytes();
                const auto copy = RecoveryFile::decode(bytes);
                return copy && matches(*copy);
            },
            2500);
        if (!caughtUp)
            return fail(QStringLiteral("the recovery copy is more than a second behind: %1")
                            .arg(shown(live.list)));
    }

    // The window goes as a killed program's would: only the bytes stay.
    m_ui.reset();
    delete m_form;
    m_form = nullptr;
    if (worth) {
        // The bytes caught before the window went are written back as tue.copy, the dead program's
        // copy for the next start to find.
        QFile left(folder.filePath(QStringLiteral("tue.copy")));
        if (!left.open(QIODevice::WriteOnly) || left.write(bytes) != bytes.size())
            return fail(QStringLiteral("cannot put the killed program's copy back"));
    }
    openWindow();
    m_questions.clear();
    // The answerer accepts the recovery question only during offerRecovery().
    m_confirmAccept = true;
    m_form->offerRecovery();
    m_confirmAccept = false;
    ++m_restores;

    const Snapshot restored = snapshot();
    // One question when there was work to offer, none otherwise.
    if (m_questions.size() != (worth ? 1 : 0))
        return fail(QStringLiteral("the start asked %1").arg(m_questions.join(" | ")));
    const auto differs = [&](const char *what, const auto &got, const auto &want) {
        return fail(QStringLiteral("restored %1 is %2, was %3")
                        .arg(QLatin1String(what), shown(QVariant(got).toString()),
                             shown(QVariant(want).toString())));
    };
    // Without work the start is a fresh window: empty list, number 01, status for no lines; with
    // work it is the live state, always marked modified.
    Snapshot want;
    want.number = QStringLiteral("01");
    want.status = TrackEntry::statusText(0);
    if (worth) {
        want = live;
        want.modified = true;
    }
    if (restored.list != want.list)
        return differs("list", restored.list, want.list);
    if (restored.number != want.number)
        return differs("number", restored.number, want.number);
    if (restored.title != want.title)
        return differs("title", restored.title, want.title);
    if (restored.status != want.status)
        return differs("status", restored.status, want.status);
    if (restored.extension != want.extension)
        return differs("extension", restored.extension, want.extension);
    if (restored.readOnly != want.readOnly)
        return differs("lock", restored.readOnly, want.readOnly);
    if (restored.scrollBar != want.scrollBar)
        return differs("scroll bar", restored.scrollBar, want.scrollBar);
    if (restored.modified != want.modified)
        return differs("mark", restored.modified, want.modified);
    // tue.copy must be gone once the restore has taken it.
    if (!folder.entryList({QStringLiteral("tue.copy")}, QDir::Files).isEmpty())
        return fail(QStringLiteral("the killed program's copy outlived its restore"));
    return true;
}
