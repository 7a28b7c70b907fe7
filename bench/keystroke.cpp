// One character typed into the unlocked list, at several list lengths: the
// median and the largest time of one key, and how the median grows with the
// list.
#include "BenchWindow.h"
#include "ListMemo.h"
#include "MainWindow.h"
#include "Stats.h"
#include "TitleEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kKeys = 200;

struct Figures
{
    double medianMs = 0;
    double maxMs = 0;
};

Figures run(int lines)
{
    auto *form = BenchWindow::showActive();
    auto *edTitre = form->findChild<TTitleEdit *>(QStringLiteral("edTitre"));
    auto *memListe = form->findChild<TListMemo *>(QStringLiteral("memListe"));
    edTitre->setFocus();
    edTitre->setText(QStringLiteral("x"));
    QTest::keyClick(edTitre, Qt::Key_Tab); // unlocks the list and moves there

    QString text;
    for (int i = 1; i <= lines; ++i)
        text += QStringLiteral("%1. Titre de la piste %1.mp3\n").arg(i, 2, 10, QLatin1Char('0'));
    memListe->insertPlainText(text);
    memListe->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();

    std::vector<double> times;
    times.reserve(kKeys);
    QElapsedTimer timer;
    for (int i = 0; i < kKeys; ++i) {
        const char key = char('a' + i % 26);
        timer.start();
        QTest::keyClick(memListe, key);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    if (!form->entry().modified())
        std::fprintf(stderr, "keystroke: the typed keys left no modified mark\n");
    form->hide();
    delete form;
    return {Stats::median(times), Stats::quantile(times, 1.0)};
}

} // namespace

int main(int argc, char *argv[])
{
    BenchWindow::preferOffscreen();
    QApplication app(argc, argv);
    BenchWindow::useWindowFont();

    const int sizes[] = {100, 10000, 100000};
    Figures figures[3];
    for (int i = 0; i < 3; ++i) {
        figures[i] = run(sizes[i]);
        const std::string prefix = "keystroke_" + std::to_string(sizes[i]);
        Stats::print(prefix + "_median_ms", figures[i].medianMs);
        Stats::print(prefix + "_max_ms", figures[i].maxMs);
    }
    Stats::print("keystroke_ratio", figures[2].medianMs / figures[0].medianMs);
    return 0;
}
