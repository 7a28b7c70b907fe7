// The printer text device over a surface whose metrics come from the input.
// Whatever the metrics, the job ends; every printed character is drawn once,
// in order; no line starts below the page; and each page break falls where the
// page rule puts it, as a model that fits characters one at a time shows.

#include "FuzzInput.h"
#include "PrintSurface.h"
#include "PrinterTextDevice.h"

#include <QList>

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

struct Metrics
{
    int width = 1;
    int height = 1;
    int averageWidth = 1;
    int characterHeight = 0;
    int emptyHeight = 0;
    // Width and height of a character by its code modulo 16.
    int charWidth[16] = {};
    int charHeight[16] = {};
};

constexpr qsizetype kMetricBytes = 6 + 2 * 16;

Metrics readMetrics(const uint8_t *data)
{
    Metrics m;
    // Page sizes run from one unit to more than any printer offers.
    m.width = 1 + (data[0] << 4 | data[1] >> 4);
    m.height = 1 + ((data[1] & 0xF) << 8 | data[2]);
    m.averageWidth = 1 + data[3] % 64;
    m.characterHeight = data[4];
    m.emptyHeight = data[5];
    for (int i = 0; i < 16; ++i) {
        m.charWidth[i] = data[6 + i];
        m.charHeight[i] = data[22 + i];
    }
    return m;
}

// Splits a run into characters, a surrogate pair being one.
QList<QStringView> characters(QStringView run)
{
    QList<QStringView> out;
    for (qsizetype i = 0; i < run.size();) {
        const qsizetype n =
            i + 1 < run.size() && run[i].isHighSurrogate() && run[i + 1].isLowSurrogate() ? 2 : 1;
        out.append(run.sliced(i, n));
        i += n;
    }
    return out;
}

QSize measure(const Metrics &m, QStringView run)
{
    if (run.isEmpty())
        return {0, m.emptyHeight};
    int w = 0;
    int h = 0;
    for (QStringView c : characters(run)) {
        w += m.charWidth[c[0].unicode() % 16];
        h = qMax(h, m.charHeight[c[0].unicode() % 16]);
    }
    return {w, h};
}

struct Draw
{
    int x;
    int y;
    QString run;
    bool operator==(const Draw &) const = default;
};

// What the job gave: the runs drawn, with -1 in x for a page break.
using Log = QList<Draw>;

class MetricSurface final : public PrintSurface
{
public:
    explicit MetricSurface(const Metrics &m) : m_metrics(m) {}

    Log log;
    int jobs = 0;

    bool beginJob() override { return ++jobs == 1; }
    bool endJob() override { return true; }
    void newPage() override { log.append({-1, 0, {}}); }
    int printableWidth() const override { return m_metrics.width; }
    int printableHeight() const override { return m_metrics.height; }
    QSize textSize(const QString &run) const override { return measure(m_metrics, run); }
    void drawText(int x, int y, const QString &run) override
    {
        check(!run.isEmpty());
        check(x >= 0 && y >= 0 && y <= m_metrics.height);
        // A run lies within the line, unless it is one character wider than it.
        check(x + measure(m_metrics, run).width() <= m_metrics.width ||
              (x == 0 && characters(run).size() == 1));
        log.append({x, y, run});
    }
    int characterHeight() const override { return m_metrics.characterHeight; }
    int averageCharWidth() const override { return m_metrics.averageWidth; }

private:
    const Metrics &m_metrics;
};

// The layout rule, fitting a run character by character from its start.
class Model
{
public:
    explicit Model(const Metrics &m) : m_m(m) {}

    Log log;

    void write(QStringView text)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const char16_t u = i < text.size() ? text[i].unicode() : 0;
            if (i < text.size() && u != 9 && u != 10 && u != 12 && u != 13)
                continue;
            place(characters(text.sliced(start, i - start)));
            start = i + 1;
            if (u == 9) {
                const int stop = 8 * m_m.averageWidth;
                m_x = ((m_x + 1) / stop + 1) * stop;
                if (m_x > m_m.width)
                    endLine();
            } else if (u == 10) {
                endLine();
            } else if (u == 12) {
                newPage();
            }
        }
    }

private:
    void place(QList<QStringView> run)
    {
        while (!run.isEmpty()) {
            qsizetype fit = 0;
            int w = 0;
            while (fit < run.size() &&
                   m_x + w + m_m.charWidth[run[fit][0].unicode() % 16] <= m_m.width)
                w += m_m.charWidth[run[fit++][0].unicode() % 16];
            if (fit == 0 && m_x == 0)
                fit = 1;
            QString drawn;
            for (qsizetype i = 0; i < fit; ++i)
                drawn += run[i];
            const QSize size = measure(m_m, drawn);
            if (m_h < size.height())
                m_h = size.height() + 2;
            if (fit > 0)
                log.append({m_x, m_y, drawn});
            if (fit < run.size()) {
                endLine();
                run = run.sliced(fit);
            } else {
                m_x += size.width();
                run.clear();
            }
        }
    }

    void endLine()
    {
        m_x = 0;
        m_y += m_h > 0 ? m_h : m_m.characterHeight;
        if (m_y > m_m.height - 2 * m_h)
            newPage();
        m_h = 0;
    }

    void newPage()
    {
        m_x = 0;
        m_y = 0;
        log.append({-1, 0, {}});
    }

    const Metrics &m_m;
    int m_x = 0;
    int m_y = 0;
    int m_h = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < size_t(kMetricBytes))
        return 0;
    const Metrics metrics = readMetrics(data);
    // The text in lines, as the list is printed: each line written, then ended.
    const QString text = utf16Units(data + kMetricBytes, size - kMetricBytes);
    const QList<QStringView> lines = QStringView(text).split(u'\n');

    MetricSurface surface(metrics);
    PrinterTextDevice device(surface);
    check(device.open());
    Model model(metrics);
    for (QStringView line : lines) {
        device.write(line.toString());
        device.endLine();
        check(device.y() >= 0 && device.y() <= metrics.height);
        model.write(line);
        model.write(u"\n");
    }
    check(device.close());

    QString printed;
    for (const Draw &draw : surface.log)
        printed += draw.run;
    QString expected = text;
    expected.removeIf([](QChar c) { return c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r'; });
    check(printed == expected);
    check(surface.log == model.log);
    return 0;
}
