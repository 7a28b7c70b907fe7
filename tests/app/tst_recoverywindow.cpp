// The main window and its recovery copy: what a restored window shows, when
// the copy is written and when it goes, and the question at the next start.
#include "AppError.h"
#include "AppFonts.h"
#include "Beep.h"
#include "ErrorBox.h"
#include "FormParts.h"
#include "MainWindow.h"
#include "RecoveryFile.h"
#include "SessionEnd.h"

#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// A logout where the session manager lets nobody ask anything.
class SilentSession : public SessionEnd
{
public:
    // Interaction is refused, and release and cancel do nothing, so the test sees only what the
    // window does itself.
    bool allowsInteraction() override { return false; }
    void release() override {}
    void cancel() override {}
};

// What the user sees and what the next save would propose.
struct Looks
{
    QString list;
    QString number;
    QString title;
    int extension = 0;
    // Whether the list is read-only.
    bool locked = true;
    bool modified = false;
    bool scrollBar = false;
    QString status;
    // The file name the next "save as" would propose, read by looks().
    QString proposedName;

    // The defaulted comparison covers every field, so a single QCOMPARE checks the whole picture.
    bool operator==(const Looks &) const = default;
};

// Lets QCOMPARE print both sides field by field when two Looks differ.
QDebug operator<<(QDebug debug, const Looks &l)
{
    return debug << l.list << l.number << l.title << l.extension << l.locked << l.modified
                 << l.scrollBar << l.status << l.proposedName;
}

} // namespace

// XDG_STATE_HOME points into a temporary folder, and init empties it, so each test starts with no
// recovery copy. The window's file hooks are replaced, so questions are recorded and answered from
// m_answer, and saves write nothing.
class TestRecoveryWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restoresEverything_data();
    void restoresEverything();
    void nonDropsTheCopy();
    void unansweredQuestionKeepsTheCopy();
    void copyFollowsTheWork_data();
    void copyFollowsTheWork();
    void silentLogoutKeepsTheCopy();
    void noCopyNoQuestion();

private:
    TForm1 *newForm();
    void enter(const QString &title);
    Looks looks();
    QStringList copies() const;
    // The one copy in the folder holds what the window shows.
    bool copyIsCurrent();
    // Ends the window the way SIGTERM does: the copy is brought up to date
    // and kept.
    void endBySignal();

    // Holds the state folder for the whole run; copies are looked for in its "sillonet" subfolder.
    QTemporaryDir m_state;
    TForm1 *m_form = nullptr;
    std::unique_ptr<FormParts> m_parts;
    QStringList m_questions;
    // The answer every confirm question gets. It is reset to Non in init and cleanup, but not in
    // newForm, so a value set in a test lasts across a restart inside that test.
    FileCommands::Answer m_answer = FileCommands::Answer::Non;
    // The last name proposed to chooseFile.
    QString m_proposed;
};

void TestRecoveryWindow::initTestCase()
{
    QVERIFY(m_state.isValid());
    qputenv("XDG_STATE_HOME", m_state.path().toLocal8Bit());
    AppFonts::registerWindowFont();
    QApplication::setFont(AppFonts::windowFont());
    Beep::setSilent(true);
    // Any error box fails the test. init sets this again, because the "save failed" row silences
    // it.
    ErrorBox::setPresenter([](const QString &text) { QFAIL(qPrintable(text)); });
}

void TestRecoveryWindow::init()
{
    ErrorBox::setPresenter([](const QString &text) { QFAIL(qPrintable(text)); });
    // Removes every copy left by an earlier test before the window starts.
    QDir(m_state.path()).removeRecursively();
    m_questions.clear();
    m_answer = FileCommands::Answer::Non;
    newForm();
}

void TestRecoveryWindow::cleanup()
{
    m_answer = FileCommands::Answer::Non;
    m_parts.reset();
    delete m_form;
    m_form = nullptr;
}

TForm1 *TestRecoveryWindow::newForm()
{
    m_form = new TForm1;
    m_parts = std::make_unique<FormParts>(*m_form);
    // A close through Quitter must not delete the window, because cleanup and endBySignal delete
    // it themselves.
    m_form->setAttribute(Qt::WA_DeleteOnClose, false);
    m_form->fileHost().confirm = [this](const QString &message, FileCommands::Buttons) {
        m_questions << message;
        return m_answer;
    };
    m_form->fileHost().chooseFile = [this](const QString &proposed) {
        m_proposed = proposed;
        // Saves always "succeed" to /dev/null, and writeFile below does nothing, so no real file
        // is written.
        return std::optional<QString>(QStringLiteral("/dev/null"));
    };
    m_form->fileHost().writeFile = [](const QString &, const QString &) {};
    m_form->show();
    QApplication::setActiveWindow(m_form);
    m_form->activateWindow();
    // A window that fails to become active only logs a warning; the test goes on.
    if (!QTest::qWaitForWindowActive(m_form))
        qWarning("the window did not become active");
    return m_form;
}

void TestRecoveryWindow::enter(const QString &title)
{
    m_parts->edTitre->setFocus();
    m_parts->edTitre->setText(title);
    QTest::keyClick(m_parts->edTitre, Qt::Key_Tab);
}

Looks TestRecoveryWindow::looks()
{
    Looks l;
    l.list = m_parts->memListe->listText();
    l.number = m_parts->aledNumero->text();
    l.title = m_parts->edTitre->text();
    l.extension = m_parts->RadioGroup1->ItemIndex();
    l.locked = m_parts->memListe->isReadOnly();
    l.modified = m_form->entry().modified();
    l.scrollBar = m_parts->memListe->verticalScrollBarShown();
    l.status = m_form->findChild<QLabel *>(QStringLiteral("StatusPanel0"))->text();
    // The save proposes the name kept; the answer leaves the mark as it was.
    const auto keep = m_form->fileHost().chooseFile;
    m_form->fileHost().chooseFile = [this](const QString &proposed) {
        m_proposed = proposed;
        return std::optional<QString>();
    };
    m_parts->Enregistrerplaylistsous1->trigger();
    m_form->fileHost().chooseFile = keep;
    l.proposedName = m_proposed;
    return l;
}

QStringList TestRecoveryWindow::copies() const
{
    // Returns an empty list when the folder does not exist yet.
    return QDir(m_state.filePath(QStringLiteral("sillonet")))
        .entryList({QStringLiteral("*.copy")}, QDir::Files);
}

bool TestRecoveryWindow::copyIsCurrent()
{
    // Zero or several copies, an unreadable file or data that does not decode all count as not
    // current. Otherwise every stored field must equal the live widgets and the modified mark.
    if (copies().size() != 1)
        return false;
    QFile file(m_state.filePath(QStringLiteral("sillonet/")) + copies().constFirst());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const auto copy = RecoveryFile::decode(file.readAll());
    return copy && copy->listText == m_parts->memListe->listText() &&
           copy->titleText == m_parts->edTitre->text() &&
           copy->numberText == m_parts->aledNumero->text() &&
           copy->extensionIndex == m_parts->RadioGroup1->ItemIndex() &&
           copy->listReadOnly == m_parts->memListe->isReadOnly() &&
           copy->modified == m_form->entry().modified();
}

void TestRecoveryWindow::endBySignal()
{
    // The copy is written here. The window is then deleted without closing, so no close question
    // is asked.
    m_form->endWithoutQuestion();
    m_parts.reset();
    delete m_form;
    m_form = nullptr;
}

void TestRecoveryWindow::restoresEverything_data()
{
    // Each row is work done on a fresh window before it ends by signal.
    QTest::addColumn<std::function<void(TestRecoveryWindow *)>>("work");
    using Work = std::function<void(TestRecoveryWindow *)>;
    QTest::newRow("lines entered as wav") << Work([](TestRecoveryWindow *t) {
        t->m_parts->RadioGroup1->setItemIndex(2);
        for (const char *title : {"Ouverture", "Café", "Finale"})
            t->enter(QString::fromUtf8(title));
    });
    QTest::newRow("unlocked list edited by hand") << Work([](TestRecoveryWindow *t) {
        t->enter(QStringLiteral("Un"));
        t->enter(QStringLiteral("x"));
        QTest::keyClick(t->m_parts->memListe, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(t->m_parts->memListe, Qt::Key_Backspace);
        // The no-break space must survive being stored and restored.
        QTest::keyClicks(t->m_parts->memListe, QStringLiteral(" et a\u00A0suivre"));
    });
    QTest::newRow("title and number typed, not entered") << Work([](TestRecoveryWindow *t) {
        t->enter(QStringLiteral("Un"));
        t->m_parts->aledNumero->setText(QStringLiteral("41"));
        t->m_parts->edTitre->setFocus();
        QTest::keyClicks(t->m_parts->edTitre, QStringLiteral("Pas encore"));
    });
    QTest::newRow("scroll bar, saved, then more") << Work([](TestRecoveryWindow *t) {
        for (int i = 0; i < 20; ++i)
            t->enter(QStringLiteral("Piste %1").arg(i));
        // A path with a space and non-ASCII characters, so the restored proposal must keep the
        // saved name exactly.
        t->m_form->fileHost().chooseFile = [](const QString &) {
            return std::optional<QString>(QStringLiteral("/tmp/Été 2004.m3u"));
        };
        t->m_parts->Enregistrerplaylistsous1->trigger();
        t->enter(QStringLiteral("Encore une"));
    });
}

void TestRecoveryWindow::restoresEverything()
{
    QFETCH(std::function<void(TestRecoveryWindow *)>, work);
    work(this);
    Looks before = looks();
    // Only modified work leaves a copy to restore.
    QVERIFY(before.modified);
    endBySignal();
    QCOMPARE(copies().size(), 1);

    newForm();
    // Answered Oui, the next start must ask the recovery question once and show exactly what was
    // there before, proposed name included.
    m_answer = FileCommands::Answer::Oui;
    m_form->offerRecovery();
    QCOMPARE(m_questions, QStringList{TForm1::kRecoveryQuestion});
    QCOMPARE(looks(), before);
    // The restored work is this program's copy now, and the old one is gone.
    QCOMPARE(copies().size(), 1);
    const QString copy = copies().constFirst();
    endBySignal();
    // m_answer is still Oui, so the second start restores again.
    newForm();
    m_form->offerRecovery();
    QCOMPARE(looks(), before);
    // The second restore removed the first program's copy name.
    QVERIFY(!copies().contains(copy));
}

void TestRecoveryWindow::nonDropsTheCopy()
{
    enter(QStringLiteral("Un"));
    endBySignal();
    newForm();
    m_answer = FileCommands::Answer::Non;
    // Non discards the copy: the list is empty, unmodified and there are no copies. With no copy
    // left, a second offer asks nothing, so the count stays 1.
    m_form->offerRecovery();
    QCOMPARE(m_questions.size(), 1);
    QCOMPARE(m_parts->memListe->listText(), QString());
    QVERIFY(!m_form->entry().modified());
    QCOMPARE(copies(), QStringList());
    m_form->offerRecovery();
    QCOMPARE(m_questions.size(), 1);
}

void TestRecoveryWindow::unansweredQuestionKeepsTheCopy()
{
    enter(QStringLiteral("Un"));
    endBySignal();
    newForm();
    m_answer = FileCommands::Answer::Annuler; // the box closed without an answer
    m_form->offerRecovery();
    // Annuler shows nothing but keeps the copy, so a later Oui still restores the entered line as
    // "01. Un.mp3".
    QCOMPARE(m_parts->memListe->listText(), QString());
    QCOMPARE(copies().size(), 1);
    m_answer = FileCommands::Answer::Oui;
    m_form->offerRecovery();
    QCOMPARE(m_parts->memListe->listText(), QStringLiteral("01. Un.mp3\r\n"));
}

void TestRecoveryWindow::copyFollowsTheWork_data()
{
    QTest::addColumn<std::function<void(TestRecoveryWindow *)>>("act");
    // kept means a copy must still exist and match the window. false means the copy must be gone.
    QTest::addColumn<bool>("kept");
    using Act = std::function<void(TestRecoveryWindow *)>;
    QTest::newRow("entry step") << Act([](TestRecoveryWindow *) {}) << true;
    QTest::newRow("typed by hand") << Act([](TestRecoveryWindow *t) {
        t->enter(QStringLiteral("x"));
        QTest::keyClicks(t->m_parts->memListe, QStringLiteral("abc"));
    }) << true;
    QTest::newRow("title typed") << Act([](TestRecoveryWindow *t) {
        QTest::keyClicks(t->m_parts->edTitre, QStringLiteral("Deux"));
    }) << true;
    QTest::newRow("number typed") << Act([](TestRecoveryWindow *t) {
        t->m_parts->aledNumero->setFocus();
        QTest::keyClick(t->m_parts->aledNumero, Qt::Key_End);
        QTest::keyClicks(t->m_parts->aledNumero, QStringLiteral("7"));
    }) << true;
    QTest::newRow("extension chosen") << Act([](TestRecoveryWindow *t) {
        QTest::mouseClick(t->m_parts->RadioGroup1->button(1), Qt::LeftButton);
    }) << true;
    QTest::newRow("save failed") << Act([](TestRecoveryWindow *t) {
        // The write fails, and the presenter is silenced, because the one set in init would fail
        // the test on the error box.
        t->m_form->fileHost().writeFile = [](const QString &, const QString &) {
            throw EFCreateError(QStringLiteral("Impossible de créer le fichier"));
        };
        ErrorBox::setPresenter([](const QString &) {});
        t->m_parts->Enregistrerplaylistsous1->trigger();
    }) << true;
    // chooseFile from newForm returns /dev/null and writeFile does nothing, so this save succeeds
    // and the copy goes.
    QTest::newRow("saved") << Act([](TestRecoveryWindow *t) {
        t->m_parts->Enregistrerplaylistsous1->trigger();
    }) << false;
    QTest::newRow("save cancelled") << Act([](TestRecoveryWindow *t) {
        t->m_form->fileHost().chooseFile = [](const QString &) { return std::optional<QString>(); };
        t->m_parts->Enregistrerplaylistsous1->trigger();
    }) << true;
    QTest::newRow("New") << Act([](TestRecoveryWindow *t) {
        // Ok answers the new-list question, clearing the work and its copy.
        t->m_answer = FileCommands::Answer::Ok;
        t->m_parts->Nouvelleplaylist1->trigger();
    }) << false;
    QTest::newRow("New cancelled") << Act([](TestRecoveryWindow *t) {
        t->m_answer = FileCommands::Answer::Annuler;
        t->m_parts->Nouvelleplaylist1->trigger();
    }) << true;
    QTest::newRow("closed, Non") << Act([](TestRecoveryWindow *t) {
        t->m_answer = FileCommands::Answer::Non;
        t->m_parts->Quitter1->trigger();
    }) << false;
    QTest::newRow("close cancelled") << Act([](TestRecoveryWindow *t) {
        t->m_answer = FileCommands::Answer::Annuler;
        t->m_parts->Quitter1->trigger();
    }) << true;
}

void TestRecoveryWindow::copyFollowsTheWork()
{
    QFETCH(std::function<void(TestRecoveryWindow *)>, act);
    QFETCH(bool, kept);
    // The entry step is not kept waiting for the disk; the copy follows it.
    enter(QStringLiteral("Un"));
    // Right after the entry no copy exists yet. It appears later, so the next line waits for it.
    QCOMPARE(copies(), QStringList());
    QTRY_COMPARE(copies().size(), 1);
    act(this);
    if (kept) {
        QTRY_VERIFY_WITH_TIMEOUT(copyIsCurrent(), 3000);
    } else {
        // Checked at once and again after the event loop has run, so a pending write cannot bring
        // the copy back.
        QCOMPARE(copies(), QStringList());
        QTest::qWait(0);
        QCOMPARE(copies(), QStringList());
    }
}

void TestRecoveryWindow::silentLogoutKeepsTheCopy()
{
    enter(QStringLiteral("Un"));
    SilentSession session;
    // With no interaction allowed, the window asks nothing and keeps the copy for the next start.
    m_form->commitData(session);
    QCOMPARE(m_questions, QStringList());
    QCOMPARE(copies().size(), 1);
    // The session manager ends the loop; the window goes without a question.
    m_parts.reset();
    delete m_form;
    m_form = nullptr;
    QCOMPARE(copies().size(), 1);
}

void TestRecoveryWindow::noCopyNoQuestion()
{
    // A clean end leaves nothing behind, and the next start asks nothing.
    enter(QStringLiteral("Un"));
    QTRY_COMPARE(copies().size(), 1);
    m_answer = FileCommands::Answer::Non;
    m_parts->Quitter1->trigger();
    // Answering Non to the close question ends the work cleanly: one question is asked, and the
    // copy is removed.
    QCOMPARE(m_questions, QStringList{FileCommands::kCloseQuestion});
    cleanup();
    newForm();
    m_questions.clear();
    m_form->offerRecovery();
    // After a clean end the next start asks nothing, and the state subfolder holds no file of any
    // kind.
    QCOMPARE(m_questions, QStringList());
    QCOMPARE(QDir(m_state.filePath(QStringLiteral("sillonet"))).entryList(QDir::Files),
             QStringList());
}

QTEST_MAIN(TestRecoveryWindow)
#include "tst_recoverywindow.moc"
