/*
 * Runs the poppler command-line tools on a PDF and parses their text output: pdfinfo for the page
 * count, pdftotext for words with their boxes or for plain lines, and pdffonts for font names.
 * Each query starts its own process through run. When a tool cannot start or takes too long, run
 * yields an empty string, so the query returns no words, no lines, no fonts or a page count of -1.
 * Tests call available first to skip when a tool is not on the path.
 */
#include "PdfTools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace PdfTools {

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits up to sixty seconds; only standard output is kept, and standard error is dropped.
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString unescape(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    // The ampersand entity is replaced last, so "&amp;lt;" becomes the literal "&lt;" rather than
    // "<".
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

} // namespace

bool available()
{
    for (const char *tool : {"pdfinfo", "pdftotext", "pdffonts"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

int pageCount(const QString &pdf)
{
    // MultilineOption lets ^ match at every line of pdfinfo's output, so a row such as "Pages:
    // 3" yields 3 wherever it appears.
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(run(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QList<Word> words(const QString &pdf)
{
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" "
                       "yMax=\"([-\\d.]+)\">(.*)</word>"));
    QList<Word> found;
    // Starts at -1 so the first "<page " line brings it to 0: pages are numbered from zero.
    int page = -1;
    const QString output = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, "-"});
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("<page ")))
            ++page;
        // The pattern needs the four attributes in this order on one line; any other line, page
        // tags included, is skipped.
        const QRegularExpressionMatch match = word.match(line);
        if (!match.hasMatch())
            continue;
        found.append({page, match.captured(1).toDouble(), match.captured(2).toDouble(),
                      match.captured(3).toDouble(), match.captured(4).toDouble(),
                      unescape(match.captured(5))});
    }
    return found;
}

QStringList lines(const QString &pdf)
{
    QString text = run(QStringLiteral("pdftotext"), {pdf, "-"});
    // pdftotext separates pages with form feeds; dropping them keeps page breaks from gluing onto
    // the next line's text.
    text.remove(QLatin1Char('\f'));
    QStringList result = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // simplified trims each line and turns each run of blanks into one, which gives the one-blank
    // joining the header promises.
    for (QString &line : result)
        line = line.simplified();
    return result;
}

QStringList fontNames(const QString &pdf)
{
    QStringList names;
    const QStringList rows = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'));
    // The first two rows of pdffonts are its column titles and a rule, so reading starts at row 2.
    for (qsizetype i = 2; i < rows.size(); ++i) {
        const QString name = rows[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (!name.isEmpty())
            names << name.section(QLatin1Char('+'), -1);
    }
    return names;
}

} // namespace PdfTools
