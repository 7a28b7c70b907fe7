#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reads back what a job wrote, through the poppler tools.
namespace PdfTools {

struct Word
{
    int page = 0;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    QString text;
};

bool available();
int pageCount(const QString &pdf);
QList<Word> words(const QString &pdf);
// The words of each printed line, joined by one blank, line by line.
QStringList lines(const QString &pdf);
QStringList fontNames(const QString &pdf);

} // namespace PdfTools
