// The printer text device laying out a list onto the PDF surface: the time of
// one page for a 10,000-line list against a 1,000-line one, which must stay
// flat (a layout that slows down with the job's length shows here).
#include "Alternate.h"
#include "AppFonts.h"
#include "PainterSurface.h"
#include "PrinterTextDevice.h"
#include "Stats.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kRounds = 10;

// Counts the pages the device asks for on their way to the real surface.
class CountingSurface final : public PrintSurface
{
public:
    explicit CountingSurface(PrintSurface &inner) : m_inner(inner) {}
    bool beginJob() override { return m_inner.beginJob(); }
    bool endJob() override { return m_inner.endJob(); }
    void newPage() override
    {
        ++m_pages;
        m_inner.newPage();
    }
    int printableWidth() const override { return m_inner.printableWidth(); }
    int printableHeight() const override { return m_inner.printableHeight(); }
    QSize textSize(const QString &run) const override { return m_inner.textSize(run); }
    void drawText(int x, int y, const QString &run) override { m_inner.drawText(x, y, run); }
    int characterHeight() const override { return m_inner.characterHeight(); }
    int averageCharWidth() const override { return m_inner.averageCharWidth(); }
    int pages() const { return m_pages + 1; }

private:
    PrintSurface &m_inner;
    int m_pages = 0;
};

struct Job
{
    QStringList lines;
    QString path;
    int pages = 0;
};

// What the Print command does once its dialog is confirmed.
void printJob(Job &job)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(job.path);
    PainterSurface surface(printer);
    CountingSurface counting(surface);
    PrinterTextDevice device(counting);
    if (!device.open()) {
        std::fprintf(stderr, "print: the job did not begin\n");
        return;
    }
    surface.setFont(AppFonts::windowFont(), Qt::black);
    for (const QString &line : std::as_const(job.lines)) {
        device.write(line);
        device.endLine();
    }
    device.close();
    job.pages = counting.pages();
}

QStringList trackLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("%1. Titre de la piste numéro %1.mp3").arg(i, 2, 10, QChar(u'0'));
    return lines;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::registerWindowFont();
    QTemporaryDir folder;
    Job big{trackLines(10000), folder.filePath(QStringLiteral("grand.pdf"))};
    Job small{trackLines(1000), folder.filePath(QStringLiteral("petit.pdf"))};

    const AlternateTimes times = alternate(
        kRounds, [&] { printJob(big); }, [&] { printJob(small); });
    std::printf("print: %d pages for 10000 lines, %d for 1000\n", big.pages, small.pages);
    std::vector<double> bigPerPage, smallPerPage;
    for (double ms : times.programMs)
        bigPerPage.push_back(ms / big.pages);
    for (double ms : times.anchorMs)
        smallPerPage.push_back(ms / small.pages);
    Stats::printSeries("print_10000_ms_per_page", bigPerPage);
    Stats::printSeries("print_1000_ms_per_page", smallPerPage);
    Stats::print("print_10000_pages", big.pages);
    Stats::print("print_ratio", Stats::median(bigPerPage) / Stats::median(smallPerPage));
    return 0;
}
