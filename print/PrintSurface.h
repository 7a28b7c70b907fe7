#pragma once

#include <QSize>
#include <QString>

// The page the printer text device lays its lines out on. Every value is in the
// printer's device units, measured from the top-left corner of the printable area.
class PrintSurface
{
public:
    virtual ~PrintSurface() = default;

    // Begins the job and its first page; false when the printer cannot be opened.
    virtual bool beginJob() = 0;
    // Finishes the last page and ends the job; false when the job did not reach the printer.
    virtual bool endJob() = 0;
    virtual void newPage() = 0;

    virtual int printableWidth() const = 0;
    virtual int printableHeight() const = 0;

    // Width and height of a run in the current font.
    virtual QSize textSize(const QString &run) const = 0;
    // Draws a run with its top-left corner at (x, y).
    virtual void drawText(int x, int y, const QString &run) = 0;
    // Full height of the current font's character cell.
    virtual int characterHeight() const = 0;
    virtual int averageCharWidth() const = 0;
};
