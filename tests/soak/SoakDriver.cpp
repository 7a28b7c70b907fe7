/*
 * Drives the main window through random user actions for a soak test, one step at a time, and
 * compares the window's state before and after each step. A seeded generator picks keystrokes,
 * pastes, clicks, field edits and toolbar or menu commands. The error presenter and the window's
 * confirm and file-choice hooks are replaced so that boxes are recorded and answered from planned
 * values instead of blocking. Each step resets the per-step records, sometimes restores the real
 * boxes, installs a modal answerer, acts, drains queued events, and fails if a box stays open.
 * Every kKillEvery steps the window is killed and restored instead.
 */
#include "SoakDriver.h"

#include "Beep.h"
#include "ErrorBox.h"
#include "FileCommands.h"
#include "FormParts.h"
#include "MainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// What a user may type: French text, Windows-1252's own extras, characters the
// code page cannot hold (some outside the BMP), and control characters.
const QString kInside =
    QStringLiteral("abcxyzXAEIOU 0123456789.,;:!?'-_()éèêàâçùûôîïœŒÉÀ€…’«»©°µß");
const QString kOutside = QStringLiteral("ąłĞőЖж中文✓ﬁ\u200B\uFFFD\u0301");
const char16_t kControls[] = {0x01, 0x07, 0x09, 0x0B, 0x1B, 0x7F, 0x85, 0xA0};
// One character outside the BMP, so it is two UTF-16 units long; lengths built from it count
// units, not characters.
const QString kEmoji = QStringLiteral("\U0001F600");

} // namespace

// Names a widget in log lines by its object name, falling back to its class name, or "nothing" for
// null.
QString describe(const QWidget *widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    const QString name = widget->objectName();
    return name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name;
}

SoakDriver::SoakDriver(quint64 seed, const QString &scratchFolder)
    : m_rng(seed), m_scratch(scratchFolder)
{
    Beep::setSilent(true);
    ErrorBox::setPresenter([this](const QString &text) { m_errors << text; });

    // The dossier folder exists so that a save aimed at it fails because the target is a folder.
    m_scratch.mkpath(QStringLiteral("dossier"));
    // Must come before the shadow is built, since the shadow copies its settings from m_ui, which
    // openWindow creates.
    openWindow();

    // Counts display lines the slow way, in a fresh widget laid out like the list.
    auto *shadow = new QPlainTextEdit;
    // Lets show() lay the widget out without it ever appearing on screen.
    shadow->setAttribute(Qt::WA_DontShowOnScreen);
    shadow->setFont(m_ui->memListe->font());
    shadow->setFrameStyle(m_ui->memListe->frameStyle());
    shadow->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    shadow->setWordWrapMode(m_ui->memListe->wordWrapMode());
    // With both scroll bars off, the wrap width cannot change when content grows past the view.
    shadow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shadow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shadow->document()->setDocumentMargin(m_ui->memListe->document()->documentMargin());
    shadow->setTabStopDistance(m_ui->memListe->tabStopDistance());
    shadow->show();
    m_shadow = shadow;
}

void SoakDriver::openWindow()
{
    m_form = new TForm1;
    m_form->show();
    QApplication::setActiveWindow(m_form);
    if (!QTest::qWaitForWindowActive(m_form))
        qWarning("soak: the main window did not become active");
    m_ui = std::make_unique<FormParts>(*m_form);
    // The window's own confirm is saved before installHooks overwrites it; step puts it back on
    // steps that use real boxes.
    m_askUser = m_form->fileHost().confirm;
    installHooks();
    // Records each save question as "save:" plus the proposed name, then returns the path runSave
    // chose, or no file when the save is planned as cancelled.
    m_form->fileHost().chooseFile = [this](const QString &proposed) -> std::optional<QString> {
        m_questions << QStringLiteral("save:") + proposed;
        if (m_saveKind == SaveKind::Cancelled)
            return std::nullopt;
        return m_savePath;
    };
    // findChild gives null if no label has this name.
    m_statusCount = m_form->findChild<QLabel *>(QStringLiteral("StatusPanel0"));
    // Connected after the window's own handler: the extension it read is still
    // there (arrow keys in the choice may change it before the title field is left).
    QObject::connect(m_ui->edTitre, &TTitleEdit::exited, m_form, [this] {
        // Any nonzero count makes typeText, escapeTitle, editNumber and editList stop, since focus
        // has moved away from the title.
        ++m_exits;
        m_exitExtension = m_ui->RadioGroup1->ItemIndex();
    });
}

void SoakDriver::installHooks()
{
    ErrorBox::setPresenter([this](const QString &text) { m_errors << text; });
    // Records the question, refuses with Annuler unless acceptance was planned, and otherwise
    // answers Ok when the box offers Ok, else Oui.
    m_form->fileHost().confirm = [this](const QString &message, FileCommands::Buttons buttons) {
        m_questions << message;
        if (!m_confirmAccept)
            return FileCommands::Answer::Annuler;
        return buttons.testFlag(FileCommands::Button::Ok) ? FileCommands::Answer::Ok
                                                          : FileCommands::Answer::Oui;
    };
}

SoakDriver::~SoakDriver()
{
    // The answerer is dropped first, so no later modal gets answered through a half-destroyed
    // driver.
    m_answerer.reset();
    ErrorBox::setPresenter({});
    delete m_shadow;
    if (m_form) {
        // Any question raised by close is answered Non without showing a box.
        m_form->fileHost().confirm = [](const QString &, FileCommands::Buttons) {
            return FileCommands::Answer::Non;
        };
        m_form->close();
        // The window frees itself later; the test's loop never returns to that later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

int SoakDriver::uniform(int low, int high)
{
    // Both bounds are inclusive, and low must not exceed high.
    return std::uniform_int_distribution<int>(low, high)(m_rng);
}

bool SoakDriver::chance(double p)
{
    return std::bernoulli_distribution(p)(m_rng);
}

QChar SoakDriver::randomCharacter()
{
    // Draws 0–79 pick from kInside (80%), 80–93 from kOutside (14%), 94–99 a control character
    // (6%).
    const int kind = uniform(0, 99);
    if (kind < 80)
        return kInside.at(uniform(0, int(kInside.size()) - 1));
    if (kind < 94)
        return kOutside.at(uniform(0, int(kOutside.size()) - 1));
    return QChar(kControls[uniform(0, int(std::size(kControls)) - 1)]);
}

QString SoakDriver::randomText(int length, bool lines)
{
    QString text;
    text.reserve(length);
    // Can end one unit past length, because the emoji and "\r\n" each add two units.
    while (text.size() < length) {
        // Out of 200 draws with lines on: 0–2 give CRLF, 3–4 LF, 5 CR, and 6–7 the emoji (1%).
        // With lines off, 0–7 all give the emoji (4%).
        const int kind = uniform(0, 199);
        if (lines && kind < 6)
            text += kind < 3 ? QStringLiteral("\r\n")
                             : (kind < 5 ? QStringLiteral("\n") : QStringLiteral("\r"));
        else if (kind < 8)
            text += kEmoji;
        else
            text += randomCharacter();
    }
    return text;
}

QWidget *SoakDriver::focusTarget() const
{
    QWidget *focus = QApplication::focusWidget();
    // Falls back to the form when nothing has focus, so key events always have a receiver.
    return focus ? focus : m_form;
}

void SoakDriver::log(const QString &what)
{
    // Each entry is prefixed with the step index and cut to 160 characters; only the last 40 are
    // kept.
    m_log.push_back(QStringLiteral("%1: %2").arg(m_index).arg(what.left(160)));
    if (m_log.size() > 40)
        m_log.pop_front();
}

void SoakDriver::sendCharacter(QWidget *target, const QString &text)
{
    Qt::Key key = Qt::Key_unknown;
    const QChar c = text.at(0);
    // Only the first unit picks the key code: ASCII letters and digits map to their uppercase
    // Qt::Key (b gives Key_B), space to Key_Space. Everything else, such as é or an emoji's high
    // surrogate, goes as Key_unknown carrying the full text.
    if (c.unicode() < 0x80 && c.isLetterOrNumber())
        key = Qt::Key(c.toUpper().unicode());
    else if (c == u' ')
        key = Qt::Key_Space;
    QTest::sendKeyEvent(QTest::Press, target, key, text, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, target, key, text, Qt::NoModifier);
}

void SoakDriver::typeText(QWidget *target, int count)
{
    m_userEdit = true;
    QString typed;
    // Stops as soon as the title field has been left, since later characters would land in a
    // different widget.
    for (int i = 0; i < count && m_exits == 0; ++i) {
        const QString text = chance(0.03) ? kEmoji : QString(randomCharacter());
        typed += text;
        sendCharacter(target, text);
    }
    log(QStringLiteral("type into %1: %2").arg(describe(target), typed));
}

void SoakDriver::sendControlKey(QWidget *target)
{
    struct Key
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *name;
    };
    static const Key keys[] = {
        {Qt::Key_Return, Qt::NoModifier, "Enter"},
        {Qt::Key_Escape, Qt::NoModifier, "Escape"},
        {Qt::Key_Backspace, Qt::NoModifier, "Bksp"},
        {Qt::Key_Delete, Qt::NoModifier, "Del"},
        {Qt::Key_Home, Qt::NoModifier, "Home"},
        {Qt::Key_End, Qt::NoModifier, "End"},
        {Qt::Key_Left, Qt::NoModifier, "Left"},
        {Qt::Key_Right, Qt::NoModifier, "Right"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},
        {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
        {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
        {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
        {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
        {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
        {Qt::Key_PageUp, Qt::NoModifier, "PgUp"},
        {Qt::Key_Insert, Qt::NoModifier, "Ins"},
        {Qt::Key_F1, Qt::NoModifier, "F1"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
    };
    // Each of the 19 keys is equally likely.
    const Key &k = keys[uniform(0, int(std::size(keys)) - 1)];
    m_userEdit = true;
    log(QStringLiteral("key %1 to %2").arg(QLatin1String(k.name), describe(target)));
    QTest::keyClick(target, k.key, k.modifiers);
}

void SoakDriver::paste(QWidget *target)
{
    // Mostly short pieces, now and then up to a megabyte.
    int length = uniform(1, 120);
    // In 8% of pastes the length is log-uniform between 1e3 and 1e6, so each decade is equally
    // likely; the midpoint exponent gives about 31623.
    if (chance(0.08))
        length = int(
            std::exp(std::uniform_real_distribution<double>(std::log(1e3), std::log(1e6))(m_rng)));
    const QString text = randomText(length, chance(0.7));
    m_userEdit = true;
    // The clipboard is filled before the key press, which pastes it: 80% by Ctrl+V, otherwise by
    // Shift+Insert.
    QGuiApplication::clipboard()->setText(text);
    log(QStringLiteral("paste %1 chars into %2: %3")
            .arg(length)
            .arg(describe(target), text.left(40)));
    if (chance(0.8))
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    else
        QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
}

void SoakDriver::clickSomewhere()
{
    QList<QWidget *> targets = {m_ui->edTitre, m_ui->aledNumero, m_ui->memListe->viewport(),
                                m_ui->RadioGroup1, m_ui->StatusBar1};
    // Each radio button becomes its own target next to the group.
    for (QAbstractButton *button : m_ui->RadioGroup1->findChildren<QAbstractButton *>())
        targets << button;
    QWidget *target = targets.at(uniform(0, int(targets.size()) - 1));
    // Keeps the click at least one pixel inside the border; qMax keeps the range valid for narrow
    // widgets, e.g. width 2 gives 1..1.
    const QPoint at(uniform(1, qMax(1, target->width() - 2)),
                    uniform(1, qMax(1, target->height() - 2)));
    log(QStringLiteral("click %1 at %2,%3").arg(describe(target)).arg(at.x()).arg(at.y()));
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
}

void SoakDriver::leaveTitle()
{
    QWidget *target = focusTarget();
    // 0–5 send Tab (60%), 6–8 Shift+Tab (30%), 9 a random click.
    const int how = uniform(0, 9);
    if (how < 6) {
        log(QStringLiteral("Tab from %1").arg(describe(target)));
        QTest::keyClick(target, Qt::Key_Tab);
    } else if (how < 9) {
        log(QStringLiteral("Shift+Tab from %1").arg(describe(target)));
        QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
        clickSomewhere();
    }
}

void SoakDriver::escapeTitle()
{
    log(QStringLiteral("escape title"));
    QTest::mouseClick(m_ui->edTitre, Qt::LeftButton);
    // Types only if the click actually focused the title and did not trigger an exit.
    if (m_exits == 0 && QApplication::focusWidget() == m_ui->edTitre) {
        QTest::keyClick(m_ui->edTitre, Qt::Key_A, Qt::ControlModifier);
        sendCharacter(m_ui->edTitre, QStringLiteral("x"));
    }
}

void SoakDriver::editNumber()
{
    log(QStringLiteral("edit number"));
    QTest::mouseClick(m_ui->aledNumero, Qt::LeftButton);
    // Nothing is typed if the click caused an exit or the field did not take focus.
    if (m_exits != 0 || QApplication::focusWidget() != m_ui->aledNumero)
        return;
    for (int i = uniform(0, 4); i > 0; --i)
        QTest::keyClick(m_ui->aledNumero, Qt::Key_Backspace);
    for (int i = uniform(0, 3); i > 0; --i) {
        // 85% of the characters are digits; the rest come from the random mix.
        const QString c =
            chance(0.85) ? QString(QChar(u'0' + uniform(0, 9))) : QString(randomCharacter());
        sendCharacter(m_ui->aledNumero, c);
    }
    if (chance(0.1))
        paste(m_ui->aledNumero);
}

void SoakDriver::editList()
{
    TListMemo *list = m_ui->memListe;
    // Clicks into the list only when it lacks focus, so an existing caret position is kept.
    if (QApplication::focusWidget() != list) {
        log(QStringLiteral("click list"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(uniform(1, list->viewport()->width() - 2),
                                 uniform(1, list->viewport()->height() - 2)));
    }
    if (m_exits != 0 || QApplication::focusWidget() != list)
        return;
    m_userEdit = true;
    for (int i = uniform(1, 4); i > 0 && m_exits == 0; --i) {
        // 0–3 type, 4–5 Return or Backspace, 6–7 a control key, 8–9 a paste.
        const int what = uniform(0, 9);
        if (what < 4)
            typeText(list, uniform(1, 8));
        else if (what < 6)
            QTest::keyClick(list, chance(0.5) ? Qt::Key_Return : Qt::Key_Backspace);
        else if (what < 8)
            sendControlKey(list);
        else
            paste(list);
    }
}

void SoakDriver::planConfirm(bool accept)
{
    // Read both by the confirm hook and by answerBox when a real confirmation box appears.
    m_confirmAccept = accept;
}

void SoakDriver::runSave()
{
    m_command = Command::Save;
    // 0–5 give a good path (60%), 6–8 a failing one (30%), 9 a cancelled choice (10%).
    const int kind = uniform(0, 9);
    const QString dir = m_scratch.absolutePath() + u'/';
    if (kind < 6) {
        m_saveKind = SaveKind::Good;
        // liste1.m3u is listed twice, so it is picked 2 times in 5 and often saved over.
        static const char *const names[] = {"liste1.m3u", "liste2.txt", "Café à l’été.m3u",
                                            "sans extension", "liste1.m3u"};
        m_savePath = dir + QString::fromUtf8(names[uniform(0, int(std::size(names)) - 1)]);
    } else if (kind < 9) {
        m_saveKind = SaveKind::Failing;
        const QStringList failing = {
            dir + QStringLiteral("absent/liste.m3u"),
            dir + QStringLiteral("dossier"),
            dir + QStringLiteral("liste1.m3u/sous.m3u"),
            dir + QString(300, u'n') + QStringLiteral(".m3u"),
        };
        m_savePath = failing.at(uniform(0, int(failing.size()) - 1));
        // This path cannot be created while liste1.m3u is a file; until a save has made that file,
        // the missing-folder path is used instead.
        if (m_savePath.endsWith(QStringLiteral("liste1.m3u/sous.m3u")) &&
            !QFileInfo(dir + QStringLiteral("liste1.m3u")).isFile())
            m_savePath = failing.first();
    } else {
        m_saveKind = SaveKind::Cancelled;
        m_savePath.clear();
    }
    log(QStringLiteral("save %1 %2")
            .arg(m_saveKind == SaveKind::Good      ? "good"
                 : m_saveKind == SaveKind::Failing ? "failing"
                                                   : "cancel")
            .arg(m_savePath));
    // The toolbar button and the menu action are each used half the time, so both routes to the
    // command get exercised.
    if (chance(0.5))
        QTest::mouseClick(m_ui->tlbtnEnregistrer, Qt::LeftButton);
    else
        m_ui->Enregistrerplaylistsous1->trigger();
}

void SoakDriver::runCommand()
{
    const int which = uniform(0, 19);
    if (which < 5) {
        // With over 200000 characters in the list, New is accepted 95% of the time instead of 60%,
        // so very large lists are usually cleared.
        const bool accept = chance(m_ui->memListe->listText().size() > 200000 ? 0.95 : 0.6);
        m_command = accept ? Command::NewAccepted : Command::NewRefused;
        planConfirm(accept);
        log(QStringLiteral("New, answer %1").arg(accept ? "OK" : "Annuler"));
        if (chance(0.5))
            QTest::mouseClick(m_ui->tlbtnNouveau, Qt::LeftButton);
        else
            m_ui->Nouvelleplaylist1->trigger();
    } else if (which < 12) {
        runSave();
    } else if (which < 16) {
        m_command = Command::Copy;
        // A marker tied to the step index, so the clipboard afterwards differs from anything an
        // earlier step left there.
        m_clipboardBefore = QStringLiteral("presse-papier %1").arg(m_index);
        QGuiApplication::clipboard()->setText(m_clipboardBefore);
        log(QStringLiteral("Copy"));
        QTest::mouseClick(m_ui->tlbtnCopier, Qt::LeftButton);
    } else if (which < 18 || !m_form->entry().modified()) {
        m_command = Command::About;
        log(QStringLiteral("About"));
        m_realBox = true; // the about box has no hook: always the real one
        m_ui->Aproposde1->trigger();
    } else {
        m_command = Command::QuitRefused;
        // Quit is always refused, so the window stays open.
        planConfirm(false);
        log(QStringLiteral("Quit, answer Annuler"));
        if (chance(0.5))
            QTest::mouseClick(m_ui->tlbtnQuitter, Qt::LeftButton);
        else
            m_ui->Quitter1->trigger();
    }
}

void SoakDriver::answerBox(QWidget *modal, int attempt)
{
    auto clickText = [modal](const QString &text) {
        for (QAbstractButton *button : modal->findChildren<QAbstractButton *>()) {
            // Only a visible button with exactly this text is clicked; a false return lets the
            // caller fall back to a key.
            if (button->text() == text && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        }
        return false;
    };
    const QString title = modal->windowTitle();
    auto *box = qobject_cast<QMessageBox *>(modal);
    // Keys on even tries, the mouse on odd ones: both must work.
    const bool byKey = (m_index + attempt) % 2 == 0;
    if (box && title == QStringLiteral("Confirmation")) {
        // Box text is recorded only on the first attempt, so retries do not add duplicates.
        if (attempt == 0)
            m_questions << box->text();
        // OK is given only when a New was planned as accepted; every other confirmation is
        // cancelled by Annuler or Escape.
        if (m_confirmAccept && m_command == Command::NewAccepted) {
            // Enter takes the default button, OK.
            if (byKey || !clickText(QStringLiteral("OK")))
                QTest::keyClick(modal, Qt::Key_Return);
        } else if (byKey || !clickText(QStringLiteral("Annuler"))) {
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    } else if (box && title == QStringLiteral("Sillonet 1.0")) {
        if (attempt == 0)
            m_errors << box->text();
        if (byKey || !clickText(QStringLiteral("OK")))
            QTest::keyClick(modal, Qt::Key_Return);
    } else if (title == QStringLiteral("A propos de...")) {
        if (byKey)
            QTest::keyClick(modal, Qt::Key_Space);
        else if (!clickText(QStringLiteral("OK")))
            QTest::keyClick(modal, Qt::Key_Return);
    } else {
        // An unrecognized box is recorded as an error and closed directly rather than answered.
        if (attempt == 0)
            m_errors << QStringLiteral("unexpected box %1 \"%2\"")
                            .arg(QString::fromLatin1(modal->metaObject()->className()), title);
        modal->close();
    }
}

void SoakDriver::act()
{
    TListMemo *list = m_ui->memListe;
    QWidget *focus = focusTarget();
    int what = uniform(0, 99);
    // Hand edits are what an unlocked list is for.
    if (!list->isReadOnly() && focus == list && what < 40) {
        editList();
        return;
    }
    // Otherwise: 0–23 type (24%), 24–41 leave the title (18%), 42–49 click (8%), 50–55 edit the
    // number (6%), 56–60 paste (5%), 61–66 a control key (6%), 67–70 escapeTitle (4%), 71–79
    // editList (9%), 80–82 idle (3%), 83–99 a command (17%).
    if (what < 24)
        typeText(focus, uniform(1, 12));
    else if (what < 42)
        leaveTitle();
    else if (what < 50)
        clickSomewhere();
    else if (what < 56)
        editNumber();
    else if (what < 61)
        paste(focus);
    else if (what < 67)
        sendControlKey(focus);
    else if (what < 71)
        escapeTitle();
    else if (what < 80)
        editList();
    else if (what < 83)
        log(QStringLiteral("idle"));
    else
        runCommand();
}

void SoakDriver::settle()
{
    // The entry step's error box is queued behind the focus change.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

bool SoakDriver::step(qint64 index)
{
    m_index = index;
    // Step 0 never kills; every later multiple of kKillEvery is a kill-and-restore step instead of
    // an action.
    if (index > 0 && index % kKillEvery == 0)
        return killAndRestore();
    m_exits = 0;
    m_errors.clear();
    m_questions.clear();
    m_command = Command::None;
    m_userEdit = false;
    // About 12% of steps let the real boxes appear, so answerBox also handles genuine message
    // boxes.
    m_realBox = chance(0.12);
    if (QApplication::activeWindow() != m_form) {
        QApplication::setActiveWindow(m_form);
        m_form->activateWindow();
    }
    // Taken before any hook changes, so the comparison covers only what act and settle did.
    const Snapshot before = snapshot();

    if (m_realBox) {
        ErrorBox::setPresenter({});
        m_form->fileHost().confirm = m_askUser;
        ++m_realBoxes;
    }
    m_answerer.emplace(
        NextModal::answerEach([this](QWidget *modal, int attempt) { answerBox(modal, attempt); }));
    act();
    settle();
    // Must be read before the answerer is reset.
    const bool ignoredAnswers = m_answerer->leftOpen();
    m_answerer.reset();
    if (m_realBox) {
        // Puts the recording presenter and the planned confirm back after a real-box step.
        installHooks();
    }
    // A modal still open at this point would block every later step.
    if (QWidget *left = QApplication::activeModalWidget())
        return fail(QStringLiteral("a box stayed open: %1").arg(left->windowTitle()));
    if (ignoredAnswers)
        return fail(QStringLiteral("a box ignored every key and click and had to be closed"));
    return check(before, snapshot());
}

bool SoakDriver::fail(const QString &what)
{
    // Keeps the message and returns false, so callers can return its result directly as the step's
    // result.
    m_failure = what;
    return false;
}
