#pragma once

#include "FileCommands.h"
#include "NextModal.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>

class QLabel;
class QWidget;
class FormParts;
class TForm1;

// The object name of a widget, or its class when it has none.
QString describe(const QWidget *widget);

// A user at random over the real main window: keys (inside and outside
// Windows-1252, control keys, pastes up to 1 MB) into every field, Tab and
// Shift+Tab, clicks, the extension choice, the commands with their boxes
// answered, the escape title and hand edits of the list. After each step it
// checks what must always hold and says what broke.
class SoakDriver
{
public:
    SoakDriver(quint64 seed, const QString &scratchFolder);
    ~SoakDriver();
    SoakDriver(const SoakDriver &) = delete;
    SoakDriver &operator=(const SoakDriver &) = delete;

    // One random step and its checks; false with failure() set when something broke.
    bool step(qint64 index);

    const QString &failure() const { return m_failure; }
    // The last steps, newest last, for the report.
    QStringList recentSteps() const { return {m_log.begin(), m_log.end()}; }

    qint64 entrySteps() const { return m_entrySteps; }
    qint64 savesDone() const { return m_savesDone; }
    qint64 savesFailed() const { return m_savesFailed; }
    qint64 realBoxes() const { return m_realBoxes; }
    qint64 restores() const { return m_restores; }

    // Every so many steps the program is killed and started again, and the
    // work it offers back is checked against what was there.
    static constexpr qint64 kKillEvery = 300;

private:
    enum class Command
    {
        None,
        NewAccepted,
        NewRefused,
        Save,
        Copy,
        About,
        QuitRefused,
    };
    enum class SaveKind
    {
        Good,
        Failing,
        Cancelled,
    };

    struct Snapshot
    {
        QString list;
        QString number;
        QString title;
        QString status;
        int extension = 0;
        bool readOnly = true;
        bool scrollBar = false;
        bool modified = false;
        QWidget *focus = nullptr;
        int listViewportWidth = 0;
    };

    void openWindow();
    bool killAndRestore();
    Snapshot snapshot() const;
    void act();
    void settle();
    bool check(const Snapshot &before, const Snapshot &after);
    bool checkEntryStep(const Snapshot &before, const Snapshot &after);
    bool checkCommand(const Snapshot &before, const Snapshot &after);
    bool checkSavedFiles();
    bool asked(const QString &question) const;
    bool fail(const QString &what);

    // Actions.
    void typeText(QWidget *target, int count);
    void sendCharacter(QWidget *target, const QString &text);
    void sendControlKey(QWidget *target);
    void paste(QWidget *target);
    void clickSomewhere();
    void leaveTitle();
    void escapeTitle();
    void editNumber();
    void editList();
    void runCommand();
    void runSave();

    // Answers to the boxes of the current step.
    void answerBox(QWidget *modal, int attempt);
    void planConfirm(bool accept);
    void installHooks();

    int uniform(int low, int high);
    bool chance(double p);
    QString randomText(int length, bool lines);
    QChar randomCharacter();
    QWidget *focusTarget() const;
    void log(const QString &what);
    int oracleDisplayLines(const QString &list, int viewportWidth);

    std::mt19937_64 m_rng;
    QDir m_scratch;
    TForm1 *m_form = nullptr;
    std::unique_ptr<FormParts> m_ui;
    // The window's own way of asking, for the steps where a real box answers.
    decltype(FileCommands::Host::confirm) m_askUser;
    QLabel *m_statusCount = nullptr;
    QWidget *m_shadow = nullptr;
    // Answers the boxes of the current step while it runs.
    std::optional<NextModal> m_answerer;

    // The current step.
    qint64 m_index = 0;
    int m_exits = 0;
    int m_exitExtension = 0;
    QStringList m_errors;
    QStringList m_questions;
    Command m_command = Command::None;
    SaveKind m_saveKind = SaveKind::Good;
    QString m_savePath;
    bool m_confirmAccept = false;
    bool m_realBox = false;
    bool m_userEdit = false;
    QString m_clipboardBefore;

    QString m_failure;
    std::deque<QString> m_log;
    std::map<QString, QByteArray> m_savedFiles;
    qint64 m_entrySteps = 0;
    qint64 m_savesDone = 0;
    qint64 m_savesFailed = 0;
    qint64 m_realBoxes = 0;
    qint64 m_restores = 0;
};
