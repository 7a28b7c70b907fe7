#include "PainterSurface.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>

#include <dlfcn.h>

namespace {

constexpr qreal kPointsPerInch = 72.0;
constexpr qreal kDefaultScreenDpi = 96.0;

qreal screenDpi()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->logicalDotsPerInchY();
    return kDefaultScreenDpi;
}

// Qt hands a job to CUPS only when the painter ends and drops the answer, so a
// queue that refuses the job (stopped accepting, or gone) would fail in silence.
// The spooler's verdict on that last request is still there to read. libcups is
// not linked: it drags a dozen libraries into every start for this one call.
// Qt's CUPS plugin has loaded it by the time a job is handed over, privately,
// so the call is looked up in that very library; when no plugin loaded it, no
// job went through CUPS and there is nothing to read.
std::optional<int> lastSpoolerStatus(const QPrinter &printer)
{
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty())
        return std::nullopt;
    void *cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!cups)
        return std::nullopt;
    using LastError = int (*)();
    const auto lastError = reinterpret_cast<LastError>(dlsym(cups, "cupsLastError"));
    const std::optional<int> status = lastError ? std::optional<int>(lastError()) : std::nullopt;
    dlclose(cups);
    return status;
}

} // namespace

PainterSurface::PainterSurface(QPrinter &printer) : m_printer(printer)
{
}

PainterSurface::~PainterSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool PainterSurface::beginJob()
{
    m_printer.setFullPage(false);
    m_printer.setDocName(QString());
    if (!m_painter.begin(&m_printer))
        return false;
    m_metrics.emplace(m_painter.fontMetrics());
    return true;
}

bool PainterSurface::endJob()
{
    if (!m_painter.isActive())
        return false;
    const bool ended = m_painter.end();
    // Read at once: CUPS keeps one status per thread, that of its last request,
    // and ending the painter is what handed the job over. Any later call into
    // CUPS (a printer's state, the next dialog's list of queues) replaces it.
    const std::optional<int> spooler = lastSpoolerStatus(m_printer);
    m_metrics.reset();
    const QPrinter::PrinterState state = m_printer.printerState();
    if (!ended || state == QPrinter::Error || state == QPrinter::Aborted)
        return false;
    return !spooler || spoolerAccepted(*spooler);
}

bool PainterSurface::spoolerAccepted(int ippStatus)
{
    // IPP numbers its outcomes by class: 0x0000 to 0x00FF are "successful-ok"
    // and its variants (attributes ignored or substituted, conflicting, events
    // complete...); informational, redirection, client and server errors lie
    // above, and CUPS's own failures above those or below zero.
    constexpr int kLastSuccessful = 0x00FF;
    return ippStatus >= 0 && ippStatus <= kLastSuccessful;
}

void PainterSurface::newPage()
{
    m_printer.newPage();
}

int PainterSurface::printableWidth() const
{
    return qRound(m_printer.pageRect(QPrinter::DevicePixel).width());
}

int PainterSurface::printableHeight() const
{
    return qRound(m_printer.pageRect(QPrinter::DevicePixel).height());
}

QSize PainterSurface::textSize(const QString &run) const
{
    return {m_metrics->horizontalAdvance(run), m_metrics->height()};
}

void PainterSurface::drawText(int x, int y, const QString &run)
{
    m_painter.drawText(x, y + m_metrics->ascent(), run);
}

int PainterSurface::characterHeight() const
{
    return m_metrics->height();
}

int PainterSurface::averageCharWidth() const
{
    return averageCharWidth(*m_metrics);
}

void PainterSurface::setFont(const QFont &listFont, const QColor &colour)
{
    m_painter.setFont(printerFont(listFont, m_printer.logicalDpiY(), screenDpi()));
    m_painter.setPen(colour);
    m_metrics.emplace(m_painter.fontMetrics());
}

QFont PainterSurface::printerFont(const QFont &listFont, int printerDpi, qreal screenDpi)
{
    QFont font(listFont);
    const QString face = QFontInfo(listFont).family();
    if (!QFontDatabase::isSmoothlyScalable(face, QFontDatabase::styleString(listFont))) {
        font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                          QStringLiteral("DejaVu Sans")});
        font.setStyleHint(QFont::SansSerif, QFont::ForceOutline);
    }
    const int points = wholePoints(listFont, screenDpi);
    font.setPixelSize(qMax(1, qRound(points * printerDpi / kPointsPerInch)));
    return font;
}

int PainterSurface::wholePoints(const QFont &font, qreal dpi)
{
    if (font.pointSizeF() > 0)
        return qRound(font.pointSizeF());
    return qRound(font.pixelSize() * kPointsPerInch / (dpi > 0 ? dpi : kDefaultScreenDpi));
}

int PainterSurface::averageCharWidth(const QFontMetrics &metrics)
{
    // The face's own average width, from its font tables.
    const int average = metrics.averageCharWidth();
    if (average > 0 && average < metrics.height() * 2)
        return average;
    // Some faces give none, or an absurd one (the bitmap window face claims 611
    // pixels at 11): the width of a lower-case x then stands in, as the classic
    // definition has it, or the mean of the Latin letters where a face has no
    // usable x.
    const int x = metrics.horizontalAdvance(QLatin1Char('x'));
    if (x > 0 && x < metrics.height() * 2)
        return x;
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return qMax(1, qRound(metrics.horizontalAdvance(letters) / qreal(letters.size())));
}
