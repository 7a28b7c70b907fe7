// A one-line text of N characters pasted into the title field, the number
// field and the unlocked list, and entered as a title (Tab), at two lengths:
// the CPU time of each, and how the cost per character grows with the text.
// A plain QLineEdit taking the same paste is the anchor. A title of letters
// and no-break spaces in turn, which has no break opportunity at all, is
// pasted and entered the same way.
#include "AlignEdit.h"
#include "Alternate.h"
#include "BenchWindow.h"
#include "ListMemo.h"
#include "MainWindow.h"
#include "Stats.h"
#include "TitleEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

namespace {

// The action, then what the window does before the user sees its result:
// pending events and one full repaint.
double timed(QWidget *window, const std::function<void()> &run)
{
    const double start = cpuMs();
    run();
    QCoreApplication::processEvents();
    window->repaint();
    QCoreApplication::processEvents();
    return cpuMs() - start;
}

// The words over and over, cut at size characters.
QString repeated(const QString &words, qsizetype size)
{
    QString text;
    text.reserve(size);
    while (text.size() < size)
        text += words;
    text.truncate(size);
    return text;
}

// One line with no blank (an encoded file, a long address): the hardest text
// for wrapping, which looks for a word boundary before breaking anywhere.
// BENCH_WORDS=1 takes French words instead.
QString oneLine(qsizetype size)
{
    static const QString words = qEnvironmentVariableIsSet("BENCH_WORDS")
                                     ? QStringLiteral("Ouverture de l'été à Noël, ")
                                     : QStringLiteral("abcdéfghïj");
    return repeated(words, size);
}

TForm1 *openWindow()
{
    auto *form = BenchWindow::showActive();
    form->fileHost().confirm = [](const QString &, FileCommands::Buttons) {
        return FileCommands::Answer::Non;
    };
    return form;
}

void closeWindow(TForm1 *form)
{
    form->close();
    delete form;
}

struct Costs
{
    double title = 0;
    double number = 0;
    double list = 0;
    double entry = 0;
    double anchor = 0;
};

Costs measure(qsizetype size)
{
    const QString text = oneLine(size);
    QGuiApplication::clipboard()->setText(text);
    Costs costs;

    TForm1 *form = openWindow();
    auto *edTitre = form->findChild<TTitleEdit *>(QStringLiteral("edTitre"));
    auto *aledNumero = form->findChild<TAlignEdit *>(QStringLiteral("aledNumero"));
    auto *memListe = form->findChild<TListMemo *>(QStringLiteral("memListe"));
    edTitre->setFocus();
    costs.title = timed(form, [&] { QTest::keyClick(edTitre, Qt::Key_V, Qt::ControlModifier); });
    if (edTitre->text().size() != size)
        std::fprintf(stderr, "paste: the title holds %lld characters\n",
                     qlonglong(edTitre->text().size()));
    costs.entry = timed(form, [&] { QTest::keyClick(edTitre, Qt::Key_Tab); });
    if (form->entry().numberText() != QStringLiteral("02"))
        std::fprintf(stderr, "entry: the title was not entered\n");

    aledNumero->setFocus();
    aledNumero->selectAll();
    costs.number = timed(form, [&] { aledNumero->paste(); });

    edTitre->setFocus();
    edTitre->setText(QStringLiteral("x"));
    QTest::keyClick(edTitre, Qt::Key_Tab); // unlocks the list and moves there
    memListe->moveCursor(QTextCursor::End);
    costs.list = timed(form, [&] { memListe->paste(); });
    closeWindow(form);

    QLineEdit plain;
    plain.setMaxLength(std::numeric_limits<int>::max());
    plain.show();
    costs.anchor = timed(&plain, [&] { plain.paste(); });
    return costs;
}

// The no-break title pasted into the title field and entered into the list.
Costs measureNoBreak(qsizetype size)
{
    QGuiApplication::clipboard()->setText(repeated(QStringLiteral("a\u00A0"), size));
    Costs costs;
    TForm1 *form = openWindow();
    auto *edTitre = form->findChild<TTitleEdit *>(QStringLiteral("edTitre"));
    edTitre->setFocus();
    costs.title = timed(form, [&] { QTest::keyClick(edTitre, Qt::Key_V, Qt::ControlModifier); });
    costs.entry = timed(form, [&] { QTest::keyClick(edTitre, Qt::Key_Tab); });
    if (form->entry().numberText() != QStringLiteral("02"))
        std::fprintf(stderr, "entry: the no-break title was not entered\n");
    closeWindow(form);
    return costs;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchWindow::preferOffscreen();
    QApplication app(argc, argv);
    BenchWindow::useWindowFont();

    // bench_paste [SMALL LARGE]
    const qsizetype small = argc > 2 ? QByteArray(argv[1]).toLongLong() : 20000;
    const qsizetype large = argc > 2 ? QByteArray(argv[2]).toLongLong() : 1000000;
    measure(1000); // warms up fonts and shaping
    const Costs a = measure(small);
    const Costs b = measure(large);
    const auto report = [&](const char *name, double smallMs, double largeMs) {
        Stats::print(std::string("paste_") + name + "_small_ms", smallMs);
        Stats::print(std::string("paste_") + name + "_large_ms", largeMs);
        const double perChar = (largeMs / double(large)) / (smallMs / double(small));
        Stats::print(std::string("paste_") + name + "_ratio", smallMs > 0 ? perChar : 0);
    };
    Stats::print("paste_small_chars", double(small));
    Stats::print("paste_large_chars", double(large));
    report("title", a.title, b.title);
    report("entry", a.entry, b.entry);
    report("number", a.number, b.number);
    report("list", a.list, b.list);
    report("anchor", a.anchor, b.anchor);
    const Costs c = measureNoBreak(small);
    const Costs d = measureNoBreak(large);
    report("nbsp_title", c.title, d.title);
    report("nbsp_entry", c.entry, d.entry);
    return 0;
}
