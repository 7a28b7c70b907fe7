/*
 * Runs PlaylistPrinter's print and setup commands against a private CUPS scheduler managed by
 * PrivateCups, then reads each stored job document back with PdfTools. The scheduler has "test" as
 * its default queue and "autre" as a second one. Dialogs are answered either by a runner set with
 * setDialogRunner or by NextModal::answer, which acts on the real modal dialog once it opens. Jobs
 * are counted by comparing jobDocuments before and after each command. m_printer is shared by the
 * tests, while setupChoiceHoldsForLaterJobs uses a printer of its own.
 */
#include "AppError.h"
#include "ListLines.h"
#include "NextModal.h"
#include "PdfTools.h"
#include "PlaylistPrinter.h"
#include "PrivateCups.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <memory>

// The Print and Printer setup commands through a real spooler: a scheduler of
// the test's own whose raw queues keep every document they are handed.
class TestPrintSpool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void printsOneJob_data();
    void printsOneJob();
    void realPrintDialog_data();
    void realPrintDialog();
    void setupChoiceHoldsForLaterJobs();
    void refusedJobIsReported_data();
    void refusedJobIsReported();

private:
    // Destroyed in cleanupTestCase rather than along with the test object.
    std::unique_ptr<PrivateCups> m_cups;
    // Shared by all tests, so its state carries over from one test to the next; init only resets
    // its dialog runner.
    PlaylistPrinter m_printer;
};

namespace {

const QStringList kThreeTracks{"01. Intro.mp3", "02. Café au lait.mp3", "03. Été indien.mp3"};

QFont listFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);
    return font;
}

QStringList printerChoices(QWidget *dialog)
{
    QStringList names;
    // The queue names offered in the dialog's combo box named "printers", or an empty list if that
    // box is absent.
    if (auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("printers"))) {
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
    }
    return names;
}

} // namespace

void TestPrintSpool::initTestCase()
{
    // A missing tool, or a scheduler that cannot start, skips the whole case instead of failing
    // it.
    if (!PrivateCups::installed())
        QSKIP("cupsd and lpadmin are not installed (cups-daemon, cups-client)");
    if (!PdfTools::available())
        QSKIP("poppler-utils is not installed");
    m_cups = std::make_unique<PrivateCups>();
    if (!m_cups->start())
        QSKIP(qPrintable("a private cupsd cannot run here: " + m_cups->error()));
    // "test" becomes the default queue; "autre" is the second choice that
    // setupChoiceHoldsForLaterJobs switches to.
    QVERIFY2(m_cups->addQueue(QStringLiteral("test")), qPrintable(m_cups->error()));
    QVERIFY(m_cups->setDefault(QStringLiteral("test")));
    QVERIFY2(m_cups->addQueue(QStringLiteral("autre")), qPrintable(m_cups->error()));
}

void TestPrintSpool::cleanupTestCase()
{
    m_cups.reset();
}

void TestPrintSpool::init()
{
    // Clears the runner before each test, so no test inherits an answer installed by another.
    m_printer.setDialogRunner({});
}

void TestPrintSpool::printsOneJob_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("three tracks") << kThreeTracks;
    // An empty list must still produce one page, checked in printsOneJob.
    QTest::newRow("empty list, one empty page") << QStringList{};
}

void TestPrintSpool::printsOneJob()
{
    QFETCH(QStringList, lines);
    const QStringList before = m_cups->jobDocuments();
    m_printer.setDialogRunner([](QPrintDialog &) { return true; });
    m_printer.print(nullptr, ListLines(lines), listFont());

    const QStringList after = m_cups->jobDocuments();
    // Exactly one new document, holding one page with the given lines; the printer's document name
    // stays empty.
    QCOMPARE(after.size(), before.size() + 1);
    QCOMPARE(PdfTools::pageCount(after.last()), 1);
    QCOMPARE(PdfTools::lines(after.last()), lines);
    QCOMPARE(m_printer.printer()->docName(), QString());
}

void TestPrintSpool::realPrintDialog_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("jobs");
    QTest::newRow("Enter prints") << int(Qt::Key_Return) << 1;
    QTest::newRow("Escape prints nothing") << int(Qt::Key_Escape) << 0;
}

void TestPrintSpool::realPrintDialog()
{
    QFETCH(int, key);
    QFETCH(int, jobs);
    const qsizetype before = m_cups->jobDocuments().size();
    QStringList choices;
    QString current;
    QStringList rangeChoices;
    // Acts on the real dialog: records the queues it offers, unfolds its options, notes any
    // page-range control still visible, reads the selected queue, then presses the key.
    const auto answer = NextModal::answer([&](QWidget *dialog) {
        choices = printerChoices(dialog);
        // Every job prints all pages: nothing in the dialog chooses fewer,
        // its options unfolded too.
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text().contains(QStringLiteral("Options")) && button->isVisible())
                button->click();
        }
        // Object names of the range controls; each one visible to the dialog is recorded, and the
        // test requires that none is.
        for (const char *name : {"gbPrintRange", "pageSetCombo", "pageSetLabel"}) {
            auto *widget = dialog->findChild<QWidget *>(QLatin1String(name));
            if (widget && widget->isVisibleTo(dialog))
                rangeChoices << QLatin1String(name);
        }
        if (auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("printers")))
            current = combo->currentText();
        QTest::keyClick(dialog, Qt::Key(key));
    });
    m_printer.print(nullptr, ListLines(kThreeTracks), listFont());

    // Only the spooler's queues: no print-to-file choice.
    QCOMPARE(choices, (QStringList{"autre", "test"}));
    QCOMPARE(current, QStringLiteral("test"));
    QCOMPARE(rangeChoices, QStringList());
    // Enter adds one job and Escape adds none.
    QCOMPARE(m_cups->jobDocuments().size(), before + jobs);
    if (jobs)
        QCOMPARE(PdfTools::lines(m_cups->jobDocuments().last()), kThreeTracks);
}

void TestPrintSpool::setupChoiceHoldsForLaterJobs()
{
    PlaylistPrinter printer;
    const qsizetype before = m_cups->jobDocuments().size();
    const int onOther = m_cups->jobCount(QStringLiteral("autre"));
    QString title;
    QString acceptText;
    const auto answer = NextModal::answer([&](QWidget *dialog) {
        title = dialog->windowTitle();
        if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
            acceptText = buttons->button(QDialogButtonBox::Ok)->text();
        auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        QVERIFY(combo);
        // Picks "autre" in the setup dialog and confirms. Setup on its own must spool nothing.
        combo->setCurrentIndex(combo->findText(QStringLiteral("autre")));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    printer.setup(nullptr);
    QCOMPARE(title, QStringLiteral("Configuration de l'impression"));
    QCOMPARE(acceptText, QStringLiteral("OK"));
    QCOMPARE(m_cups->jobDocuments().size(), before);

    QString offered;
    // The later print dialog must start on the queue chosen in setup.
    printer.setDialogRunner([&offered](QPrintDialog &dialog) {
        offered = dialog.printer()->printerName();
        return true;
    });
    printer.print(nullptr, ListLines(kThreeTracks), listFont());
    QCOMPARE(offered, QStringLiteral("autre"));
    QCOMPARE(m_cups->jobCount(QStringLiteral("autre")), onOther + 1);
    QCOMPARE(m_cups->jobDocuments().size(), before + 1);

    // The chosen printer holds even when the system's default goes away.
    QVERIFY(m_cups->removeQueue(QStringLiteral("test")));
    // Whatever happens below, on leaving the guard restores "test" as the default queue, because
    // the following tests print to it.
    const auto restore = qScopeGuard([this] {
        QVERIFY2(m_cups->addQueue(QStringLiteral("test")), qPrintable(m_cups->error()));
        QVERIFY(m_cups->setDefault(QStringLiteral("test")));
    });
    printer.print(nullptr, ListLines(kThreeTracks), listFont());
    QCOMPARE(m_cups->jobCount(QStringLiteral("autre")), onOther + 2);
}

void TestPrintSpool::refusedJobIsReported_data()
{
    QTest::addColumn<bool>("removeQueue");
    QTest::newRow("queue refusing jobs") << false;
    QTest::newRow("queue removed after the dialog") << true;
}

void TestPrintSpool::refusedJobIsReported()
{
    QFETCH(bool, removeQueue);
    const QString queue = QStringLiteral("test");
    const QStringList before = m_cups->jobDocuments();
    // The runner's result accepts the dialog only if the queue could be removed or set to refuse
    // jobs, so the job is sent to a queue that no longer takes it.
    m_printer.setDialogRunner([&](QPrintDialog &) {
        if (removeQueue)
            return m_cups->removeQueue(queue);
        return m_cups->setAccepting(queue, false);
    });
    QString message;
    try {
        m_printer.print(nullptr, ListLines(kThreeTracks), listFont());
    } catch (const EPrinter &error) {
        message = error.message();
    }
    // The queue is restored before any comparison, so a failed check does not leave it broken for
    // the tests that follow.
    if (removeQueue) {
        QVERIFY2(m_cups->addQueue(queue), qPrintable(m_cups->error()));
        QVERIFY(m_cups->setDefault(queue));
    } else {
        QVERIFY(m_cups->setAccepting(queue, true));
    }
    QCOMPARE(message, QStringLiteral("Imprimante sélectionnée incorrecte"));
    // Removing a queue takes its old jobs along; no new one may have come.
    const auto isNew = [&before](const QString &document) { return !before.contains(document); };
    const QStringList refused = m_cups->jobDocuments();
    QVERIFY(std::none_of(refused.cbegin(), refused.cend(), isNew));
    QVERIFY(!m_printer.isPrinting());

    // The printer is usable again once the queue is back.
    m_printer.setDialogRunner([](QPrintDialog &) { return true; });
    m_printer.print(nullptr, ListLines(kThreeTracks), listFont());
    const QStringList after = m_cups->jobDocuments();
    QCOMPARE(std::count_if(after.cbegin(), after.cend(), isNew), 1);
}

QTEST_MAIN(TestPrintSpool)
#include "tst_printspool.moc"
