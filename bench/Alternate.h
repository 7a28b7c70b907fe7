#pragma once

#include <QElapsedTimer>

#include <ctime>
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

// Process CPU time: the machine's other work does not count.
inline double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// As alternate(), and the processor time the program's way takes beyond its
// anchor, round by round: its own cost, whatever else loads the machine.
struct OwnTimes
{
    AlternateTimes times;
    std::vector<double> ownCpuMs;
};

inline OwnTimes alternateOwn(int rounds, const std::function<void()> &program,
                             const std::function<void()> &anchor)
{
    // Every run's processor time, the untimed first ones included.
    std::vector<double> programCpu;
    std::vector<double> anchorCpu;
    auto cpuTimed = [](const std::function<void()> &run, std::vector<double> &into) {
        return [&run, &into] {
            const double start = cpuMs();
            run();
            into.push_back(cpuMs() - start);
        };
    };
    OwnTimes result;
    result.times = alternate(rounds, cpuTimed(program, programCpu), cpuTimed(anchor, anchorCpu));
    for (std::size_t i = 1; i < programCpu.size() && i < anchorCpu.size(); ++i)
        result.ownCpuMs.push_back(programCpu[i] - anchorCpu[i]);
    return result;
}
