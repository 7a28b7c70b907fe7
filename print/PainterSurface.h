#pragma once

#include "PrintSurface.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <optional>

class QPrinter;

// The printer text device's page on a real printer: a painter on a QPrinter,
// in the printer's own dots, with the origin at the printable area's top-left.
class PainterSurface final : public PrintSurface
{
public:
    explicit PainterSurface(QPrinter &printer);
    ~PainterSurface() override;

    bool beginJob() override;
    bool endJob() override;
    void newPage() override;
    int printableWidth() const override;
    int printableHeight() const override;
    QSize textSize(const QString &run) const override;
    void drawText(int x, int y, const QString &run) override;
    int characterHeight() const override;
    int averageCharWidth() const override;

    // Takes the list's face and style at its size in whole points, in the
    // printer's resolution. Only while the job is open.
    void setFont(const QFont &listFont, const QColor &colour);
    QFont font() const { return m_painter.font(); }

    // The list's font as the printer gets it: same face and style, the size in
    // whole points turned into printer dots. A face made only of screen bitmaps
    // cannot grow to a printer's resolution, so a scalable sans takes its place,
    // as Windows does for its raster fonts on a printer.
    static QFont printerFont(const QFont &listFont, int printerDpi, qreal screenDpi);
    // Whole points of a font that may be given in screen pixels.
    static int wholePoints(const QFont &font, qreal screenDpi);
    // The average width of a character: the face's own figure where it is
    // usable, which it is not for some old faces.
    static int averageCharWidth(const QFontMetrics &metrics);
    // Whether the spooler's answer to a job (an IPP status, as libcups gives
    // it) means that it took the job.
    static bool spoolerAccepted(int ippStatus);

private:
    QPrinter &m_printer;
    QPainter m_painter;
    std::optional<QFontMetrics> m_metrics;
};
