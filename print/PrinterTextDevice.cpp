#include "PrinterTextDevice.h"

#include "PrintSurface.h"

namespace {

constexpr char16_t kTab = 9;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kFormFeed = 12;
constexpr char16_t kCarriageReturn = 13;
constexpr int kTabWidthInChars = 8;
// Room between two lines that hold text.
constexpr int kLineGap = 2;

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u == kTab || u == kLineFeed || u == kFormFeed || u == kCarriageReturn;
}

// A character is never cut in two: a surrogate pair goes as a whole.
qsizetype lastCharLength(QStringView run)
{
    const qsizetype n = run.size();
    if (n >= 2 && run[n - 1].isLowSurrogate() && run[n - 2].isHighSurrogate())
        return 2;
    return 1;
}

qsizetype firstCharLength(QStringView run)
{
    if (run.size() >= 2 && run[0].isHighSurrogate() && run[1].isLowSurrogate())
        return 2;
    return 1;
}

} // namespace

PrinterTextDevice::PrinterTextDevice(PrintSurface &surface) : m_surface(surface)
{
}

bool PrinterTextDevice::open()
{
    if (!m_surface.beginJob())
        return false;
    m_x = 0;
    m_y = 0;
    m_width = m_surface.printableWidth();
    m_height = m_surface.printableHeight();
    m_lineHeight = 0;
    return true;
}

void PrinterTextDevice::write(const QString &text)
{
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QChar c = all[i];
        if (!isControl(c))
            continue;
        placeRun(all.sliced(start, i - start));
        start = i + 1;
        switch (c.unicode()) {
        case kTab:
            tab();
            break;
        case kLineFeed:
            endLine();
            break;
        case kFormFeed:
            newPage();
            break;
        default:
            break;
        }
    }
    placeRun(all.sliced(start));
}

void PrinterTextDevice::placeRun(QStringView run)
{
    while (!run.isEmpty()) {
        QStringView fit = run;
        QSize size = m_surface.textSize(fit.toString());
        while (!fit.isEmpty() && m_x + size.width() > m_width) {
            fit.chop(lastCharLength(fit));
            size = m_surface.textSize(fit.toString());
        }
        // A character wider than the whole line never fits; drawn alone on its
        // line it at least lets the job move on.
        if (fit.isEmpty() && m_x == 0) {
            fit = run.first(firstCharLength(run));
            size = m_surface.textSize(fit.toString());
        }
        if (m_lineHeight < size.height())
            m_lineHeight = size.height() + kLineGap;
        if (!fit.isEmpty())
            m_surface.drawText(m_x, m_y, fit.toString());
        if (fit.size() < run.size()) {
            endLine();
            run = run.sliced(fit.size());
        } else {
            m_x += size.width();
            run = {};
        }
    }
}

void PrinterTextDevice::tab()
{
    const int stop = qMax(1, kTabWidthInChars * m_surface.averageCharWidth());
    m_x = ((m_x + 1) / stop + 1) * stop;
    if (m_x > m_width)
        endLine();
}

void PrinterTextDevice::endLine()
{
    m_x = 0;
    m_y += m_lineHeight > 0 ? m_lineHeight : m_surface.characterHeight();
    if (m_y > m_height - 2 * m_lineHeight)
        newPage();
    m_lineHeight = 0;
}

void PrinterTextDevice::newPage()
{
    m_x = 0;
    m_y = 0;
    m_surface.newPage();
}

bool PrinterTextDevice::close()
{
    return m_surface.endJob();
}
