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
        QSize size;
        QStringView fit = run.first(fittingLength(run, &size));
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

qsizetype PrinterTextDevice::fittingLength(QStringView run, QSize *size) const
{
    // The longest start of the run, in whole characters, that fits in what is
    // left of the line. Taking one character off the end at a time would
    // measure the whole rest of a long title again for every character of
    // every printed line. Text never gets narrower for being longer, so the
    // length is found by doubling from a short line, then halving the gap.
    auto fits = [&](qsizetype length, QSize *measured) {
        // A surrogate pair is never cut in two.
        if (length > 0 && length < run.size() && run[length - 1].isHighSurrogate() &&
            run[length].isLowSurrogate())
            --length;
        *measured = m_surface.textSize(run.first(length).toString());
        return m_x + measured->width() <= m_width;
    };
    qsizetype good = 0;
    *size = m_surface.textSize(QString());
    qsizetype bad = -1;
    for (qsizetype length = qMin<qsizetype>(run.size(), 128);;
         length = qMin(run.size(), 2 * length)) {
        QSize measured;
        if (!fits(length, &measured)) {
            bad = length;
            break;
        }
        good = length;
        *size = measured;
        if (length == run.size())
            return length;
    }
    while (bad - good > 1) {
        const qsizetype middle = good + (bad - good) / 2;
        QSize measured;
        if (fits(middle, &measured)) {
            good = middle;
            *size = measured;
        } else {
            bad = middle;
        }
    }
    if (good > 0 && good < run.size() && run[good - 1].isHighSurrogate() &&
        run[good].isLowSurrogate())
        --good;
    return good;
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
