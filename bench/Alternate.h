#pragma once

#include <QElapsedTimer>

#include <functional>
#include <vector>

// Times the program's way and its anchor in turn, the order swapped every
// round, after one untimed round of each.
struct AlternateTimes
{
    std::vector<double> programMs;
    std::vector<double> anchorMs;
};

inline AlternateTimes alternate(int rounds, const std::function<void()> &program,
                                const std::function<void()> &anchor)
{
    auto timed = [](const std::function<void()> &run) {
        QElapsedTimer timer;
        timer.start();
        run();
        return double(timer.nsecsElapsed()) / 1e6;
    };
    program();
    anchor();
    AlternateTimes times;
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            times.programMs.push_back(timed(program));
            times.anchorMs.push_back(timed(anchor));
        } else {
            times.anchorMs.push_back(timed(anchor));
            times.programMs.push_back(timed(program));
        }
    }
    return times;
}
