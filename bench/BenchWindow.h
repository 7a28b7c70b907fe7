#pragma once

#include "AppFonts.h"
#include "MainWindow.h"
#include "Stats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// What every benchmark of the real window does before it measures, kept in one
// place so that they all measure the same window under the same conditions.
namespace BenchWindow {

// Before the application exists: offscreen unless a platform is asked for.
inline void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// After it exists: the window's own face, as the program sets it.
inline void useWindowFont()
{
    AppFonts::registerWindowFont();
    QApplication::setFont(AppFonts::windowFont());
}

// A new main window, shown and active, as a user meets it.
inline TForm1 *showActive()
{
    auto *form = new TForm1;
    form->show();
    QApplication::setActiveWindow(form);
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form))
        std::fprintf(stderr, "the window did not become active\n");
    return form;
}

// Closes the window without its save question, and frees it.
inline void close(TForm1 *form)
{
    form->fileHost().confirm = [](const QString &, FileCommands::Buttons) {
        return FileCommands::Answer::Non;
    };
    form->close();
    delete form;
}

// The median and the largest time of one step.
struct StepTimes
{
    double medianMs = 0;
    double maxMs = 0;
};

// Times each call of step(i), i from 0 to count - 1; prepare(i), when given,
// runs before it, off the clock.
inline StepTimes timeSteps(int count, const std::function<void(int)> &prepare,
                           const std::function<void(int)> &step)
{
    std::vector<double> times;
    times.reserve(count);
    QElapsedTimer timer;
    for (int i = 0; i < count; ++i) {
        if (prepare)
            prepare(i);
        timer.start();
        step(i);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return {Stats::median(times), Stats::quantile(times, 1.0)};
}

// The skeleton of a benchmark that times one step at 100, 10,000 and 100,000
// lines, each on a fresh window: measure(form, lines) does the work and returns
// its figures. Prints <name>_<lines>_median_ms and <name>_<lines>_max_ms, and
// <name>_ratio, how the median grows from 100 to 100,000 lines.
inline int runAtSizes(int argc, char *argv[], const std::string &name,
                      const std::function<StepTimes(TForm1 *form, int lines)> &measure)
{
    preferOffscreen();
    QApplication app(argc, argv);
    useWindowFont();
    const int sizes[] = {100, 10000, 100000};
    std::vector<StepTimes> figures;
    for (const int lines : sizes) {
        TForm1 *form = showActive();
        figures.push_back(measure(form, lines));
        close(form);
        const std::string prefix = name + "_" + std::to_string(lines);
        Stats::print(prefix + "_median_ms", figures.back().medianMs);
        Stats::print(prefix + "_max_ms", figures.back().maxMs);
    }
    Stats::print(name + "_ratio", figures.back().medianMs / figures.front().medianMs);
    return 0;
}

} // namespace BenchWindow
