/*
 * Drives SaveDialog through real keystrokes in the QFileDialog it shows, then checks the folder,
 * name and type it proposed and what the dialog keeps afterwards. execute blocks in the modal
 * loop, so each test first arms NextModal::answer with a callback that reads the dialog, types
 * into it and closes it; the returned object is kept in a local until execute is done. init makes
 * a fresh temporary folder the current one and cleanup restores the folder saved in initTestCase,
 * so every test starts with an empty folder shown. The widgets are found by the object names Qt
 * gives them.
 */
#include "NextModal.h"
#include "QtTranslation.h"
#include "SaveDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Callers dereference the result without a check, so a dialog without a child of this name would
// fail there rather than here.
QLineEdit *nameField(QFileDialog *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// Index 0 of this list is the first type shown, while the dialog's filterIndex counts from 1.
QComboBox *typeCombo(QFileDialog *dialog)
{
    return dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
}

// Picks a type with the arrow keys, as the user would.
void chooseTypeByKeys(QFileDialog *dialog, int type)
{
    // Focus first so the arrow keys reach the combo box; type must be below count(), or the Down
    // loop never reaches it.
    QComboBox *combo = typeCombo(dialog);
    combo->setFocus();
    // Each key moves one entry: from 0 to type 2 takes two Down presses, from 2 back to 0 two Up
    // presses.
    while (combo->currentIndex() < type)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > type)
        QTest::keyClick(combo, Qt::Key_Up);
}

void typeName(QFileDialog *dialog, const QString &name)
{
    QLineEdit *edit = nameField(dialog);
    edit->setFocus();
    // Select all and delete empties whatever the dialog proposed, so the typed name replaces it
    // instead of being added to it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, name);
}

} // namespace

// Each slot is a Qt Test case, with init before and cleanup after every one; a _data slot gives
// the rows for the slot of the same name.
class TestSaveDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensAsTheUserExpects();
    void completesTheExtensionOfTheType_data();
    void completesTheExtensionOfTheType();
    void keepsTheTypeOfTheLastConfirmedSave();
    void proposesTheLastName();
    void retriesTheNameThatFailed_data();
    void retriesTheNameThatFailed();
    void cancelKeepsTheChosenName();

private:
    // Replaced by init for each test, which destroys the previous QTemporaryDir and, by Qt's
    // default, removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The current folder at start, restored by cleanup so a temporary folder is not left current
    // once removed.
    QString m_startFolder;
};

void TestSaveDialog::initTestCase()
{
    // The French titles and Qt's own French labels checked below rely on this being installed once
    // for the whole run.
    installQtTranslation(*qApp);
    m_startFolder = QDir::currentPath();
}

void TestSaveDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The dialog opens on the current folder, as opensAsTheUserExpects checks, so this gives each
    // test an empty folder to save into.
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestSaveDialog::cleanup()
{
    QDir::setCurrent(m_startFolder);
}

void TestSaveDialog::opensAsTheUserExpects()
{
    SaveDialog dialog;
    // Set only inside the callback, so the test fails if the dialog never appeared instead of
    // passing on an empty result.
    bool seen = false;
    const auto answer = NextModal::answer<QFileDialog>(
        [&](QFileDialog *shown) {
            seen = true;
            QCOMPARE(shown->windowTitle(), QStringLiteral("Sauver la Playlist..."));
            QCOMPARE(shown->acceptMode(), QFileDialog::AcceptSave);
            QVERIFY(shown->isModal());
            QCOMPARE(typeCombo(shown)->itemText(0), QStringLiteral("Fichier PlayList (.m3u)"));
            QCOMPARE(typeCombo(shown)->itemText(1), QStringLiteral("Fichier Texte (.txt)"));
            QCOMPARE(typeCombo(shown)->itemText(2),
                     QStringLiteral("Fichier PlayList UTF-8 (.m3u8)"));
            QCOMPARE(typeCombo(shown)->count(), 3);
            QCOMPARE(typeCombo(shown)->currentIndex(), 0);
            // Qt's own labels in French.
            QCOMPARE(shown->findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text(),
                     QStringLiteral("&Nom de fichier :"));
            // Compared as canonical paths, since the temporary path may pass through a symbolic
            // link.
            QCOMPARE(QDir(shown->directory()).canonicalPath(), QDir(m_dir->path()).canonicalPath());
            QCOMPARE(nameField(shown)->text(), QString());
            // The type column names a folder in French too.
            QVERIFY(shown->iconProvider());
            QCOMPARE(shown->iconProvider()->type(QFileInfo(m_dir->path())),
                     QStringLiteral("Dossier"));
            // Escape cancels the dialog, which makes execute return false.
            QTest::keyClick(shown, Qt::Key_Escape);
        },
        NextModal::Wait::Keyboard);
    QVERIFY(!dialog.execute(nullptr));
    QVERIFY(seen);
    QCOMPARE(dialog.fileName(), QString());
    // Cancelling keeps the starting type: combo index 0 is reported as filter index 1.
    QCOMPARE(dialog.filterIndex(), 1);
}

void TestSaveDialog::completesTheExtensionOfTheType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<int>("filterIndex");
    // The dialog adds the chosen type's extension when the name has none: concert under type 1 is
    // saved as concert.txt with filter index 2.
    QTest::newRow("playlist") << 0 << "concert"
                              << "concert.m3u" << 1;
    QTest::newRow("text") << 1 << "concert"
                          << "concert.txt" << 2;
    // A typed extension is kept as it stands, even one that belongs to another type.
    QTest::newRow("own extension") << 1 << "concert.m3u"
                                   << "concert.m3u" << 2;
    QTest::newRow("utf-8 playlist") << 2 << "concert"
                                    << "concert.m3u8" << 3;
    // The name, not the type, then decides the bytes.
    QTest::newRow("utf-8 name, first type") << 0 << "concert.m3u8"
                                            << "concert.m3u8" << 1;
}

void TestSaveDialog::completesTheExtensionOfTheType()
{
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(int, filterIndex);
    SaveDialog dialog;
    const auto answer = NextModal::answer<QFileDialog>(
        [&](QFileDialog *shown) {
            // Type 0 is already selected on opening, so keys are only needed for the others.
            if (type != 0) {
                chooseTypeByKeys(shown, type);
                QCOMPARE(typeCombo(shown)->currentIndex(), type);
            }
            typeName(shown, typed);
            QTest::keyClick(nameField(shown), Qt::Key_Return);
        },
        NextModal::Wait::Keyboard);
    QVERIFY(dialog.execute(nullptr));
    // The result is an absolute path in the temporary folder the dialog opened on.
    QCOMPARE(dialog.fileName(), m_dir->filePath(saved));
    QCOMPARE(dialog.filterIndex(), filterIndex);
}

void TestSaveDialog::keepsTheTypeOfTheLastConfirmedSave()
{
    SaveDialog dialog;
    // Records the type each opening selects before any key changes it, that is, the type the
    // dialog remembered.
    int shownType = -1;
    auto chooseType = [&](int type, bool confirm) {
        return NextModal::answer<QFileDialog>(
            [&, type, confirm](QFileDialog *shown) {
                QComboBox *combo = typeCombo(shown);
                shownType = combo->currentIndex();
                chooseTypeByKeys(shown, type);
                QCOMPARE(combo->currentIndex(), type);
                typeName(shown, QStringLiteral("liste"));
                // Return on the name field confirms, Escape on the dialog cancels; the cast gives
                // both branches one pointer type.
                QTest::keyClick(confirm ? static_cast<QWidget *>(nameField(shown)) : shown,
                                confirm ? Qt::Key_Return : Qt::Key_Escape);
            },
            NextModal::Wait::Keyboard);
    };

    // The first opening shows type 0; choosing text with liste saves liste.txt.
    const auto toText = chooseType(1, true);
    QVERIFY(dialog.execute(nullptr));
    QCOMPARE(shownType, 0);
    QCOMPARE(dialog.fileName(), m_dir->filePath(QStringLiteral("liste.txt")));

    // Back to the playlist type, then cancelled: the text type stays.
    const auto cancelled = chooseType(0, false);
    QVERIFY(!dialog.execute(nullptr));
    QCOMPARE(shownType, 1);
    QCOMPARE(dialog.filterIndex(), 2);
    QCOMPARE(dialog.fileName(), m_dir->filePath(QStringLiteral("liste.txt")));

    // This opening shows 1: the playlist type chosen in the cancelled run was not kept.
    const auto toPlaylist = chooseType(0, true);
    QVERIFY(dialog.execute(nullptr));
    QCOMPARE(shownType, 1);
    QCOMPARE(dialog.filterIndex(), 1);
    QCOMPARE(dialog.fileName(), m_dir->filePath(QStringLiteral("liste.m3u")));

    // The last confirmed save chose playlist, so this opening shows 0, and confirming type 2
    // reports filter 3 and liste.m3u8.
    const auto toUtf8 = chooseType(2, true);
    QVERIFY(dialog.execute(nullptr));
    QCOMPARE(shownType, 0);
    QCOMPARE(dialog.filterIndex(), 3);
    QCOMPARE(dialog.fileName(), m_dir->filePath(QStringLiteral("liste.m3u8")));

    // Moving to text and then cancelling leaves filter 3, and this opening showed 2.
    const auto stillUtf8 = chooseType(1, false);
    QVERIFY(!dialog.execute(nullptr));
    QCOMPARE(shownType, 2);
    QCOMPARE(dialog.filterIndex(), 3);
}

void TestSaveDialog::proposesTheLastName()
{
    // The proposed file lies elsewhere than the current folder and exists:
    // Enter takes it without asking about the overwrite.
    QTemporaryDir other;
    QVERIFY(other.isValid());
    // A name with non-ASCII letters checks that the name field shows it unchanged.
    const QString earlier = other.filePath(QStringLiteral("Été.m3u"));
    QFile file(earlier);
    // Creating the file makes the proposed name one that already exists.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    SaveDialog dialog;
    // Set before execute, so the dialog opens on this file's folder with its name filled in.
    dialog.setFileName(earlier);
    QString folderShown;
    QString nameShown;
    const auto answer = NextModal::answer<QFileDialog>(
        [&](QFileDialog *shown) {
            folderShown = shown->directory().canonicalPath();
            nameShown = nameField(shown)->text();
            QTest::keyClick(nameField(shown), Qt::Key_Return);
        },
        NextModal::Wait::Keyboard);
    QVERIFY(dialog.execute(nullptr));
    QCOMPARE(folderShown, QDir(other.path()).canonicalPath());
    QCOMPARE(nameShown, QString::fromUtf8("Été.m3u"));
    QCOMPARE(dialog.fileName(), earlier);
    // No modal window is left open, so no overwrite question is still waiting.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestSaveDialog::retriesTheNameThatFailed_data()
{
    QTest::addColumn<QString>("missing");
    // Each row names a path under the temporary folder that cannot be reached: one missing folder,
    // two, or a path through a regular file.
    QTest::newRow("one folder") << "disparu";
    QTest::newRow("two folders") << "disparu/sous";
    // A file stands where the folder should be.
    QTest::newRow("a file") << "fichier";
}

void TestSaveDialog::retriesTheNameThatFailed()
{
    // The remembered name's folder is gone: the dialog starts from the folder
    // that is left and proposes the whole name, so that Enter tries the same
    // path again instead of writing a bare name where the user never looked.
    QFETCH(QString, missing);
    QTemporaryDir other;
    QVERIFY(other.isValid());
    // This file is what stands in the way in the a file row, where fichier/Été.m3u cannot exist.
    QFile blocker(other.filePath(QStringLiteral("fichier")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // For two folders this is other/disparu/sous/Été.m3u, and the deepest folder that exists is
    // other itself.
    const QString failed = other.filePath(missing + QStringLiteral("/Été.m3u"));

    SaveDialog dialog;
    dialog.setFileName(failed);
    QString folderShown;
    QString nameShown;
    const auto answer = NextModal::answer<QFileDialog>(
        [&](QFileDialog *shown) {
            folderShown = shown->directory().canonicalPath();
            nameShown = nameField(shown)->text();
            QTest::keyClick(nameField(shown), Qt::Key_Return);
        },
        NextModal::Wait::Keyboard);
    QVERIFY(dialog.execute(nullptr));
    // Confirms the callback ran, so the values compared below were set by it.
    QVERIFY(answer.answered());
    QCOMPARE(folderShown, QDir(other.path()).canonicalPath());
    // The whole absolute path is proposed, not only the file name.
    QCOMPARE(nameShown, failed);
    QCOMPARE(dialog.fileName(), failed);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestSaveDialog::cancelKeepsTheChosenName()
{
    QString proposed;
    // An empty typed name means cancel with Escape; any other name replaces the proposal and
    // Return confirms it.
    auto answerWith = [&](const QString &typed) {
        return NextModal::answer<QFileDialog>(
            [&proposed, typed](QFileDialog *shown) {
                proposed = nameField(shown)->text();
                if (typed.isEmpty()) {
                    QTest::keyClick(shown, Qt::Key_Escape);
                    return;
                }
                typeName(shown, typed);
                QTest::keyClick(nameField(shown), Qt::Key_Return);
            },
            NextModal::Wait::Keyboard);
    };
    SaveDialog dialog;
    dialog.setFileName(m_dir->filePath(QStringLiteral("ancien.m3u")));
    {
        // Each answer lives in its own block, so it is destroyed before the next one is armed.
        const auto answer = answerWith(QStringLiteral("choisi.m3u"));
        QVERIFY(dialog.execute(nullptr));
        QVERIFY(answer.answered());
    }
    // The first opening proposes only the file name of the path that was set.
    QCOMPARE(proposed, QStringLiteral("ancien.m3u"));
    QCOMPARE(dialog.fileName(), m_dir->filePath(QStringLiteral("choisi.m3u")));
    {
        const auto answer = answerWith(QString());
        QVERIFY(!dialog.execute(nullptr));
        QVERIFY(answer.answered());
    }
    // The second opening proposes the name confirmed last, and cancelling it leaves fileName
    // unchanged.
    QCOMPARE(proposed, QStringLiteral("choisi.m3u"));
    QCOMPARE(dialog.fileName(), m_dir->filePath(QStringLiteral("choisi.m3u")));
}

// QTEST_MAIN creates a QApplication, which the widget dialogs need.
QTEST_MAIN(TestSaveDialog)
#include "tst_savedialog.moc"
