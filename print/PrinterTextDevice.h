#pragma once

#include <QSize>
#include <QString>
#include <QStringView>

class PrintSurface;

// A line printer: takes text and lays it out line after line on the pages of
// one job, breaking lines that are too wide between two characters and starting
// a new page when the next line would come too close to the bottom.
class PrinterTextDevice
{
public:
    explicit PrinterTextDevice(PrintSurface &surface);

    // Begins the job; false when the printer refused it.
    bool open();
    // Tab, line feed, form feed and carriage return act; every other character prints.
    void write(const QString &text);
    void endLine();
    // Ends the job; false when it did not reach the printer.
    bool close();

    int x() const { return m_x; }
    int y() const { return m_y; }
    int lineHeight() const { return m_lineHeight; }

private:
    void placeRun(QStringView run);
    qsizetype fittingLength(QStringView run, QSize *size) const;
    void tab();
    void newPage();

    PrintSurface &m_surface;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    int m_lineHeight = 0;
};
