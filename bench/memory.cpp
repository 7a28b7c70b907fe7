// Resident growth of the real window over 100,000 entry steps, per line, set
// against the bytes of the list text itself; the growth of each quarter shows
// whether it stays linear.
#include "BenchWindow.h"
#include "ListMemo.h"
#include "MainWindow.h"
#include "Stats.h"
#include "TitleEdit.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kLines = 100000;
constexpr int kQuarters = 4;

// Reads VmRSS from /proc/self/status in KiB; returns 0 where that file or line is absent. strtod
// skips the blanks after the six-character prefix, so "VmRSS:   52340 kB" gives 52340.
double residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind from position 0 only matches the prefix at the start of the line.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchWindow::preferOffscreen();
    QApplication app(argc, argv);
    BenchWindow::useWindowFont();

    TForm1 *form = BenchWindow::showActive();
    auto *edTitre = form->findChild<TTitleEdit *>(QStringLiteral("edTitre"));
    auto *memListe = form->findChild<TListMemo *>(QStringLiteral("memListe"));
    edTitre->setFocus();
    QApplication::processEvents();

    // One step first, so that what every list needs is already there.
    edTitre->setText(QStringLiteral("Première piste"));
    QTest::keyClick(edTitre, Qt::Key_Tab);
    // Taken after the first step, so the costs that step paid once stay out of the per-line
    // growth.
    const double startKiB = residentKiB();
    const qsizetype startChars = memListe->listText().size();
    double previousKiB = startKiB;
    std::vector<double> quarterBytesPerLine;
    // 100,000 / 4 gives 25,000 entries per quarter.
    const int perQuarter = kLines / kQuarters;
    for (int q = 0; q < kQuarters; ++q) {
        for (int i = 0; i < perQuarter; ++i) {
            edTitre->setText(QStringLiteral("Titre de la piste numéro %1").arg(q * perQuarter + i));
            QTest::keyClick(edTitre, Qt::Key_Tab);
        }
        const double nowKiB = residentKiB();
        // A growth of 2,500 KiB over 25,000 lines gives 2,500 × 1024 / 25,000 = 102.4 bytes per
        // line.
        quarterBytesPerLine.push_back((nowKiB - previousKiB) * 1024.0 / perQuarter);
        std::printf("memory: after %6d lines %8.1f MiB resident\n", (q + 1) * perQuarter,
                    nowKiB / 1024.0);
        std::fflush(stdout);
        previousKiB = nowKiB;
    }
    const double growthBytes = (previousKiB - startKiB) * 1024.0;
    // The list characters added since the first step, so that step's text is left out.
    const double textBytes = double(memListe->listText().size() - startChars);
    Stats::print("memory_per_line_bytes", growthBytes / kLines);
    Stats::print("memory_per_line_text_bytes", textBytes / kLines);
    Stats::print("memory_per_line_ratio", growthBytes / textBytes);
    for (int q = 0; q < kQuarters; ++q)
        Stats::print("memory_per_line_quarter" + std::to_string(q + 1), quarterBytesPerLine[q]);
    // A ratio near 1 means the last quarter grew like the first; the floor of 1 byte keeps a first
    // quarter near zero or negative from blowing up or flipping the ratio.
    Stats::print("memory_per_line_linearity",
                 quarterBytesPerLine.back() / std::max(1.0, quarterBytesPerLine.front()));
    BenchWindow::close(form);
    return 0;
}
