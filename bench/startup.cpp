// Starts a program as a user would and times it from exec to the first painted
// frame of its window, watched from outside the process, then reads its peak
// resident size and ends it. The program runs unchanged:
//  - offscreen: Qt's own painting log (QT_LOGGING_RULES, read on the child's
//    standard error) says when the backing store of a top-level window is
//    first flushed, which is the frame the offscreen platform would show;
//  - x11 (under Xvfb): the X DAMAGE extension reports the first drawing into a
//    top-level window that covers a quarter of it or more.
// Usage: bench_startup offscreen|x11 RUNS PROGRAM ANCHOR
#include "Stats.h"

#ifdef SILLONET_BENCH_X11
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#endif

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTimeoutMs = 20000;

struct Sample
{
    double ms = -1;
    double peakMiB = -1;
};

double elapsedMs(Clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

double peakMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return -1;
}

void finish(pid_t pid)
{
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

[[noreturn]] void execProgram(const char *program)
{
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    execl(program, program, static_cast<char *>(nullptr));
    std::perror(program);
    _exit(127);
}

Sample runOffscreen(const char *program)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        dup2(pipeFds[1], STDERR_FILENO);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("QT_LOGGING_RULES", "qt.widgets.painting=true", 1);
        execProgram(program);
    }
    close(pipeFds[1]);
    Sample sample;
    std::string pending;
    char buffer[4096];
    pollfd fd{pipeFds[0], POLLIN, 0};
    while (sample.ms < 0 && poll(&fd, 1, kTimeoutMs) > 0) {
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        pending.append(buffer, std::size_t(got));
        if (pending.find("Flushing top level") != std::string::npos) {
            sample.ms = elapsedMs(start);
            sample.peakMiB = peakMiB(pid);
        }
        // Only the tail can hold the start of a marker split across reads.
        if (pending.size() > 256)
            pending.erase(0, pending.size() - 256);
    }
    finish(pid);
    close(pipeFds[0]);
    return sample;
}

#ifdef SILLONET_BENCH_X11
Display *g_display = nullptr;
int g_damageEvent = 0;

int ignoreXErrors(Display *, XErrorEvent *)
{
    // Windows come and go with the child; a late request on one is harmless.
    return 0;
}

Sample runX11(const char *program)
{
    Display *dpy = g_display;
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, True);
    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(dpy));
        unsetenv("QT_QPA_PLATFORM");
        execProgram(program);
    }
    Sample sample;
    std::vector<Damage> damages;
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    while (sample.ms < 0) {
        if (XPending(dpy) == 0 && poll(&fd, 1, kTimeoutMs) <= 0)
            break;
        XEvent event;
        XNextEvent(dpy, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
            !event.xcreatewindow.override_redirect) {
            // Watched from its creation, so no drawing can slip past.
            damages.push_back(
                XDamageCreate(dpy, event.xcreatewindow.window, XDamageReportRawRectangles));
            XFlush(dpy);
        } else if (event.type == g_damageEvent + XDamageNotify) {
            const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
            const long area = long(damage.area.width) * damage.area.height;
            const long whole = long(damage.geometry.width) * damage.geometry.height;
            if (whole > 0 && area * 4 >= whole) {
                sample.ms = elapsedMs(start);
                sample.peakMiB = peakMiB(pid);
            }
        }
    }
    for (Damage damage : damages)
        XDamageDestroy(dpy, damage);
    XSelectInput(dpy, root, NoEventMask);
    XSync(dpy, False);
    finish(pid);
    XSync(dpy, True);
    return sample;
}
#endif

Sample runOnce(const std::string &mode, const char *program)
{
#ifdef SILLONET_BENCH_X11
    if (mode == "x11")
        return runX11(program);
#endif
    (void)mode;
    return runOffscreen(program);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s offscreen|x11 RUNS PROGRAM ANCHOR\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));
    const char *program = argv[3];
    const char *anchor = argv[4];
#ifdef SILLONET_BENCH_X11
    if (mode == "x11") {
        g_display = XOpenDisplay(nullptr);
        int errorBase = 0;
        if (!g_display || !XDamageQueryExtension(g_display, &g_damageEvent, &errorBase)) {
            std::fprintf(stderr, "startup: no X display with the DAMAGE extension\n");
            return 2;
        }
        XSetErrorHandler(ignoreXErrors);
    }
#else
    if (mode == "x11") {
        std::fprintf(stderr, "startup: built without X11/Xdamage\n");
        return 2;
    }
#endif

    // One run of each first, so both meet warm file caches.
    runOnce(mode, program);
    runOnce(mode, anchor);
    std::vector<double> programMs, anchorMs, programMiB, anchorMiB;
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so a drift of the machine hits both alike.
        const bool programFirst = i % 2 == 0;
        Sample first = runOnce(mode, programFirst ? program : anchor);
        Sample second = runOnce(mode, programFirst ? anchor : program);
        const Sample &p = programFirst ? first : second;
        const Sample &a = programFirst ? second : first;
        if (p.ms < 0 || a.ms < 0) {
            std::fprintf(stderr, "startup: run %d saw no painted window\n", i);
            return 1;
        }
        std::printf("run %2d  program %7.2f ms %6.1f MiB   anchor %7.2f ms %6.1f MiB\n", i, p.ms,
                    p.peakMiB, a.ms, a.peakMiB);
        programMs.push_back(p.ms);
        anchorMs.push_back(a.ms);
        programMiB.push_back(p.peakMiB);
        anchorMiB.push_back(a.peakMiB);
    }
    const std::string start = "startup_" + mode;
    const std::string memory = "memory_" + mode;
    Stats::printSeries(start + "_program_ms", programMs);
    Stats::printSeries(start + "_anchor_ms", anchorMs);
    Stats::print(start + "_ratio", Stats::median(programMs) / Stats::median(anchorMs));
    Stats::printSeries(memory + "_program_mib", programMiB);
    Stats::printSeries(memory + "_anchor_mib", anchorMiB);
    Stats::print(memory + "_ratio", Stats::median(programMiB) / Stats::median(anchorMiB));
    return 0;
}
