// Drives the real main window through N entry steps (a title typed, then Tab)
// and prints the median and the largest time of one step for each N.
#include "BenchWindow.h"
#include "MainWindow.h"
#include "Stats.h"
#include "TitleEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

struct Figures
{
    double medianMs = 0;
    double maxMs = 0;
};

Figures run(int steps)
{
    auto *form = BenchWindow::showActive();
    auto *edTitre = form->findChild<TTitleEdit *>(QStringLiteral("edTitre"));
    edTitre->setFocus();

    std::vector<double> times;
    times.reserve(steps);
    QElapsedTimer timer;
    for (int i = 0; i < steps; ++i) {
        edTitre->setText(QStringLiteral("Titre de la piste %1").arg(i));
        timer.start();
        QTest::keyClick(edTitre, Qt::Key_Tab);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    if (form->entry().status() != TrackEntry::statusText(steps))
        std::fprintf(stderr, "entry: unexpected status after %d steps\n", steps);
    form->fileHost().confirm = [](const QString &, FileCommands::Buttons) {
        return FileCommands::Answer::Non;
    };
    form->close();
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
        std::printf("N=%-7d median %.3f ms  max %.3f ms\n", sizes[i], figures[i].medianMs,
                    figures[i].maxMs);
        std::fflush(stdout);
    }
    std::printf("median_ms_100000=%.3f\n", figures[2].medianMs);
    std::printf("max_ms_100000=%.3f\n", figures[2].maxMs);
    std::printf("ratio=%.2f\n", figures[2].medianMs / figures[0].medianMs);
    return 0;
}
