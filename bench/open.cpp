// Opening a saved playlist in the real window: 100,000 lines, against 10,000
// to show the time grows with the size and no faster.
#include "BenchWindow.h"
#include "MainWindow.h"
#include "PlaylistWriter.h"
#include "Stats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

constexpr int kRounds = 9;

QString listOf(int lines)
{
    QString text;
    for (int i = 1; i <= lines; ++i)
        text +=
            QStringLiteral("%1. Titre de la piste numéro %1.mp3\r\n").arg(i, 2, 10, QChar(u'0'));
    return text;
}

std::vector<double> timeOpening(TForm1 *form, const QString &path)
{
    std::vector<double> ms;
    form->openPlaylist(path); // untimed: fonts and caches
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        form->openPlaylist(path);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchWindow::preferOffscreen();
    QApplication app(argc, argv);
    BenchWindow::useWindowFont();
    QTemporaryDir folder;

    TForm1 *form = BenchWindow::showActive();

    const QString large = folder.filePath(QStringLiteral("grande.m3u"));
    const QString small = folder.filePath(QStringLiteral("petite.m3u"));
    PlaylistWriter::write(large, listOf(100000));
    PlaylistWriter::write(small, listOf(10000));

    const std::vector<double> largeMs = timeOpening(form, large);
    const std::vector<double> smallMs = timeOpening(form, small);
    if (form->entry().numberText() != QStringLiteral("10001"))
        std::fprintf(stderr, "open: the window does not hold the file\n");

    Stats::printSeries("open_100000_ms", largeMs);
    Stats::printSeries("open_10000_ms", smallMs);
    // Cost per line at 100,000 over the cost per line at 10,000.
    Stats::print("open_ratio", Stats::median(largeMs) / (10.0 * Stats::median(smallMs)));
    BenchWindow::close(form);
    return 0;
}
