#pragma once

#include "PrintSurface.h"

#include <QStringList>

// Metrics in round numbers so layouts can be checked by hand: every character
// is 10 units wide except 'i' (1 unit) and '@' (wider than any page); a surrogate
// pair is one character, a lone surrogate another.
class FakeSurface final : public PrintSurface
{
public:
    static constexpr int kTextHeight = 13;
    static constexpr int kCharacterHeight = 17;
    static constexpr int kAverageCharWidth = 6;

    int width = 200;
    int height = 100;
    bool beginOk = true;
    bool endOk = true;
    // "x,y:text" for each drawn run, "page" for each new page, "begin" and "end".
    QStringList log;
    // Characters measured so far, all calls together.
    mutable qsizetype measured = 0;

    bool beginJob() override
    {
        log << QStringLiteral("begin");
        return beginOk;
    }
    bool endJob() override
    {
        log << QStringLiteral("end");
        return endOk;
    }
    void newPage() override { log << QStringLiteral("page"); }
    int printableWidth() const override { return width; }
    int printableHeight() const override { return height; }
    QSize textSize(const QString &run) const override;
    void drawText(int x, int y, const QString &run) override
    {
        log << QStringLiteral("%1,%2:%3").arg(x).arg(y).arg(run);
    }
    int characterHeight() const override { return kCharacterHeight; }
    int averageCharWidth() const override { return kAverageCharWidth; }
};

inline QSize FakeSurface::textSize(const QString &run) const
{
    int w = 0;
    measured += run.size();
    for (qsizetype i = 0; i < run.size(); ++i) {
        const QChar c = run[i];
        if (c.isHighSurrogate() && i + 1 < run.size() && run[i + 1].isLowSurrogate())
            ++i;
        w += c == QLatin1Char('i') ? 1 : c == QLatin1Char('@') ? 1000 : 10;
    }
    return {w, kTextHeight};
}
