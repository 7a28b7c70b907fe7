// Opening Sillonet.chm at its default topic in the help window, as the Help
// command does, against reading the same topic with chmlib alone.
#include "Alternate.h"
#include "HelpBrowser.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "Stats.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextBrowser>

#include <chm_lib.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 20;

bool chmlibAlone(const QByteArray &path)
{
    chmFile *file = chm_open(path.constData());
    if (!file)
        return false;
    chmUnitInfo unit;
    bool ok = false;
    if (chm_resolve_object(file, "/accueil.htm", &unit) == CHM_RESOLVE_SUCCESS) {
        std::vector<unsigned char> buffer(unit.length);
        ok = chm_retrieve_object(file, &unit, buffer.data(), 0, LONGINT64(unit.length)) ==
             LONGINT64(unit.length);
    }
    chm_close(file);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The help file of the build tree, as the program finds it beside itself.
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(SILLONET_BENCH_HELP_FILE);
    if (!QFileInfo(path).isFile()) {
        std::fprintf(stderr, "help: no help file at %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray native = QFile::encodeName(path);
    HelpEngineLoader engine;
    bool shown = true;
    bool read = true;
    const AlternateTimes times = alternate(
        kRounds,
        [&] {
            HtmlHelpA(0, native.constData(), HH_DISPLAY_TOPIC, 0);
            // The first frame of the window with its topic.
            QApplication::processEvents();
            const QList<HelpWindow *> windows = HelpEngine::windows();
            shown = shown && windows.size() == 1 && windows.first()->hasBook() &&
                    !windows.first()->browser()->source().isEmpty();
            HtmlHelpA(0, nullptr, HH_CLOSE_ALL, 0);
        },
        [&] { read = chmlibAlone(native) && read; });
    if (!shown || !read)
        std::fprintf(stderr, "help: the topic was not shown (%d) or read (%d)\n", shown, read);
    Stats::printSeries("help_program_ms", times.programMs);
    Stats::printSeries("help_anchor_ms", times.anchorMs);
    Stats::print("help_ratio", Stats::median(times.programMs) / Stats::median(times.anchorMs));
    return 0;
}
