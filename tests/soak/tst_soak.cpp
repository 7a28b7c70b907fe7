// The random soak over the real main window. SOAK_SEED picks the run (a fixed
// one by default). By default it runs a fixed number of steps, so every machine
// runs the same ones however fast it is; SOAK_STEPS sets that number (also
// where a replay stops), and SOAK_SECONDS alone runs for that long instead.
#include "AppFonts.h"
#include "SoakDriver.h"

#include <QElapsedTimer>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr quint64 kDefaultSeed = 20040101;
constexpr qint64 kDefaultSteps = 10000;
constexpr unsigned kHangSeconds = 120;

char g_where[128] = "soak: hung before the first step\n";

// A step that never returns is a hang: say where, then stop the run.
void onHang(int)
{
    const ssize_t written = write(STDERR_FILENO, g_where, strlen(g_where));
    (void)written;
    _exit(3);
}

qint64 envNumber(const char *name, qint64 fallback)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? value : fallback;
}

} // namespace

class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        AppFonts::registerWindowFont();
        QApplication::setFont(AppFonts::windowFont());
        std::signal(SIGALRM, onHang);
        // The saved bytes are read back with Qt's own code page (ICU's), so
        // that a wrong entry in the program's table cannot hide.
        QVERIFY2(QStringDecoder("windows-1252").isValid(), "Qt has no Windows-1252 codec here");
    }

    void randomUser()
    {
        const auto seed = quint64(envNumber("SOAK_SEED", qint64(kDefaultSeed)));
        const qint64 seconds = envNumber("SOAK_SECONDS", -1);
        const qint64 maxSteps = envNumber("SOAK_STEPS", seconds < 0 ? kDefaultSteps : -1);
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        if (maxSteps >= 0)
            std::printf("soak: seed %llu, %lld steps\n", static_cast<unsigned long long>(seed),
                        static_cast<long long>(maxSteps));
        else
            std::printf("soak: seed %llu, %lld s\n", static_cast<unsigned long long>(seed),
                        static_cast<long long>(seconds));

        SoakDriver driver(seed, scratch.path());
        QElapsedTimer clock;
        clock.start();
        qint64 steps = 0;
        for (; maxSteps < 0 || steps < maxSteps; ++steps) {
            if (maxSteps < 0 && clock.elapsed() >= seconds * 1000)
                break;
            std::snprintf(g_where, sizeof g_where, "soak: hang at seed %llu step %lld\n",
                          static_cast<unsigned long long>(seed), static_cast<long long>(steps));
            alarm(kHangSeconds);
            const bool ok = driver.step(steps);
            alarm(0);
            if (!ok) {
                std::printf("soak: last steps:\n");
                for (const QString &line : driver.recentSteps())
                    std::printf("  %s\n", qPrintable(line));
                QFAIL(qPrintable(
                    QStringLiteral("seed %1 step %2: %3 (replay: SOAK_SEED=%1 SOAK_STEPS=%4)")
                        .arg(seed)
                        .arg(steps)
                        .arg(driver.failure())
                        .arg(steps + 1)));
            }
            if (steps % 2000 == 0 && steps > 0) {
                std::printf("soak: %lld steps, %lld s\n", static_cast<long long>(steps),
                            static_cast<long long>(clock.elapsed() / 1000));
                std::fflush(stdout);
            }
        }
        std::printf("soak: seed %llu: %lld steps in %.0f s, %lld entry steps, %lld saves, %lld "
                    "failed saves, %lld steps with real boxes, %lld kills restored\n",
                    static_cast<unsigned long long>(seed), static_cast<long long>(steps),
                    double(clock.elapsed()) / 1000.0, static_cast<long long>(driver.entrySteps()),
                    static_cast<long long>(driver.savesDone()),
                    static_cast<long long>(driver.savesFailed()),
                    static_cast<long long>(driver.realBoxes()),
                    static_cast<long long>(driver.restores()));
    }
};

QTEST_MAIN(SoakTest)
#include "tst_soak.moc"
