/*
 * Checks FileCommands' close, save and new-playlist questions against a TrackEntry. Every dialog
 * and every file write is supplied by ScriptedHost callbacks instead of a window. Before calling a
 * command, each test sets the scripted answer, the chosen file name and whether the write fails.
 * It then reads back what was asked, proposed and written, and whether the entry is still marked
 * modified. A failing write surfaces as an EWriteError, caught here as AppError, and leaves both
 * the mark and the chosen name in place.
 */
#include "AppError.h"
#include "FileCommands.h"
#include "TrackEntry.h"

#include <QTest>

using Answer = FileCommands::Answer;
using Button = FileCommands::Button;
// Needed so that Answer can serve as a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(FileCommands::Answer)

namespace {

// A host that records what was asked and answers from a script.
struct ScriptedHost
{
    // The callbacks capture this, so a ScriptedHost must not be copied or moved once built, or its
    // copied callbacks would still write to the old object.
    FileCommands::Host host;
    QStringList questions;
    QList<FileCommands::Buttons> buttons;
    QStringList proposed;
    QStringList written;
    QString writtenText;
    QString list; // the list text, as the window's list would hold it
    // Defaults to Annuler, so any question left unscripted is cancelled.
    Answer answer = Answer::Annuler;
    // An empty optional stands for a cancelled file dialog, and a value for the path picked.
    std::optional<QString> chosen;
    // When set, writeFile throws before recording anything, so written and writtenText keep their
    // earlier values.
    bool failWrite = false;

    ScriptedHost()
    {
        host.confirm = [this](const QString &message, FileCommands::Buttons b) {
            questions << message;
            buttons << b;
            return answer;
        };
        // Each name offered to the dialog is recorded, so the tests can check which name a save
        // proposes.
        host.chooseFile = [this](const QString &name) {
            proposed << name;
            return chosen;
        };
        host.listText = [this] { return list; };
        host.isListEmpty = [this] { return list.isEmpty(); };
        host.writeFile = [this](const QString &path, const QString &text) {
            if (failWrite)
                throw EWriteError(QStringLiteral("Erreur d'écriture dans le flux"));
            written << path;
            writtenText = text;
        };
    }
};

void addLine(TrackEntry &entry, ScriptedHost &script, const QString &title)
{
    entry.setTitleText(title);
    // Entering the title yields the line to append, which is added to the scripted list text;
    // lineAppended(1) then reports it, and this leaves the entry modified.
    script.list += entry.enterTitle().appendedLine;
    entry.lineAppended(1);
}

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void closeQuery_data();
    void closeQuery();
    void unmodifiedClosesWithoutQuestion();
    void cancelledSaveKeepsMark();
    void failedSaveKeepsNameAndMark();
    void newAsksEveryTime();
};

void TestFileCommands::closeQuery_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("dialogConfirmed");
    QTest::addColumn<bool>("writeFails");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("markAfter");
    // With Oui, the window closes and the mark clears only when the dialog gives a path and the
    // write succeeds.
    QTest::newRow("Oui, saved") << Answer::Oui << true << false << true << false;
    QTest::newRow("Oui, dialog cancelled") << Answer::Oui << false << false << false << true;
    QTest::newRow("Oui, save fails") << Answer::Oui << true << true << false << true;
    // Non closes without saving, so the mark stays.
    QTest::newRow("Non") << Answer::Non << false << false << true << true;
    QTest::newRow("Annuler") << Answer::Annuler << false << false << false << true;
}

void TestFileCommands::closeQuery()
{
    QFETCH(Answer, answer);
    QFETCH(bool, dialogConfirmed);
    QFETCH(bool, writeFails);
    QFETCH(bool, closes);
    QFETCH(bool, markAfter);

    TrackEntry entry;
    ScriptedHost script;
    addLine(entry, script, QStringLiteral("Un"));
    script.answer = answer;
    if (dialogConfirmed)
        script.chosen = QStringLiteral("/tmp/liste.m3u");
    script.failWrite = writeFails;
    FileCommands commands(entry, script.host);

    // allowed stays false when closeQuery throws, which matches closes being false for the failing
    // write.
    bool allowed = false;
    bool threw = false;
    try {
        allowed = commands.closeQuery();
    } catch (const AppError &) {
        threw = true;
    }
    QCOMPARE(threw, writeFails);
    QCOMPARE(allowed, closes);
    QCOMPARE(entry.modified(), markAfter);
    // Exactly one question is asked, the close question, offered with Oui, Non and Annuler.
    QCOMPARE(script.questions, QStringList{FileCommands::kCloseQuestion});
    QCOMPARE(script.buttons.value(0), Button::Oui | Button::Non | Button::Annuler);
}

void TestFileCommands::unmodifiedClosesWithoutQuestion()
{
    TrackEntry entry;
    ScriptedHost script;
    FileCommands commands(entry, script.host);
    // An unmodified entry closes without asking, and after a successful save it again closes
    // without asking.
    QVERIFY(commands.closeQuery());
    addLine(entry, script, QStringLiteral("Un"));
    script.chosen = QStringLiteral("/tmp/a.m3u");
    QCOMPARE(commands.save(), FileCommands::SaveOutcome::Saved);
    QVERIFY(commands.closeQuery());
    QVERIFY(script.questions.isEmpty());
}

void TestFileCommands::cancelledSaveKeepsMark()
{
    TrackEntry entry;
    ScriptedHost script;
    addLine(entry, script, QStringLiteral("Un"));
    FileCommands commands(entry, script.host);
    // chosen is empty, so the dialog counts as cancelled: nothing is written and no file name is
    // kept.
    QCOMPARE(commands.save(), FileCommands::SaveOutcome::Cancelled);
    QVERIFY(entry.modified());
    QVERIFY(script.written.isEmpty());
    QCOMPARE(commands.playlistFileName(), QString());
}

void TestFileCommands::failedSaveKeepsNameAndMark()
{
    TrackEntry entry;
    ScriptedHost script;
    addLine(entry, script, QStringLiteral("Un"));
    FileCommands commands(entry, script.host);
    script.chosen = QStringLiteral("/tmp/premier.m3u");
    commands.save();
    // The first save offers an empty name to the dialog.
    QCOMPARE(script.proposed, QStringList{QString()});
    // The list text is written as the entry produced it, with each line ending in CR LF.
    QCOMPARE(script.writtenText, QStringLiteral("01. Un.mp3\r\n"));

    addLine(entry, script, QStringLiteral("Deux"));
    script.chosen = QStringLiteral("/nulle/part.m3u");
    script.failWrite = true;
    QVERIFY_THROWS_EXCEPTION(EWriteError, commands.save());
    QVERIFY(entry.modified());
    // The failed path is kept as the playlist file name even though nothing was written.
    QCOMPARE(commands.playlistFileName(), QStringLiteral("/nulle/part.m3u"));

    // The next save proposes the name that failed, also after New.
    script.answer = Answer::Ok;
    QVERIFY(commands.newPlaylist());
    script.chosen.reset();
    commands.save();
    // The dialog is offered the failed path, even with New run in between and this dialog then
    // cancelled.
    QCOMPARE(script.proposed.last(), QStringLiteral("/nulle/part.m3u"));
}

void TestFileCommands::newAsksEveryTime()
{
    TrackEntry entry;
    ScriptedHost script;
    FileCommands commands(entry, script.host);
    entry.setTitleText(QStringLiteral("en cours"));
    script.answer = Answer::Annuler;
    // Annuler refuses New and keeps the title being typed.
    QVERIFY(!commands.newPlaylist());
    QCOMPARE(entry.titleText(), QStringLiteral("en cours"));
    script.answer = Answer::Ok;
    QVERIFY(commands.newPlaylist());
    QCOMPARE(entry.titleText(), QString());
    // The question is asked on each call, once for the refused New and once for the accepted one.
    QCOMPARE(script.questions,
             (QStringList{FileCommands::kNewQuestion, FileCommands::kNewQuestion}));
    QCOMPARE(script.buttons.value(0), Button::Ok | Button::Annuler);
}

QTEST_APPLESS_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
