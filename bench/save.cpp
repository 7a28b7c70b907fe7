// The Save command writing a 100,000-line list through the program's own code
// (the real window, its dialog answered), against the same bytes written into
// the same folder with a bare QSaveFile: a save that, like the command's, goes
// through a temporary file, syncs it and renames it over the old one. The
// program's own time is the processor time the command takes beyond that
// write, round by round, so that other work on the machine does not count; a
// list of 10,000 lines tells whether it grows in proportion.
#include "Alternate.h"
#include "BenchWindow.h"
#include "ListMemo.h"
#include "MainWindow.h"
#include "PlaylistWriter.h"
#include "Stats.h"
#include "TitleEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ctime>

namespace {

constexpr int kLines = 100000;
constexpr int kSmallLines = 10000;
constexpr int kRounds = 15;

QString bigList(int lines)
{
    QString text;
    for (int i = 1; i <= lines; ++i)
        text +=
            QStringLiteral("%1. Titre de la piste numéro %1.mp3\r\n").arg(i, 2, 10, QChar(u'0'));
    return text;
}

struct SaveTimes
{
    AlternateTimes times;
    std::vector<double> ownMs;
};

// Saves of a list of the given length, pasted into the unlocked list of a new
// window as a user would bring it.
SaveTimes measure(int lines, const QTemporaryDir &folder)
{
    TForm1 *form = BenchWindow::showActive();
    auto *edTitre = form->findChild<TTitleEdit *>(QStringLiteral("edTitre"));
    auto *memListe = form->findChild<TListMemo *>(QStringLiteral("memListe"));

    // The escape title unlocks the list, and the text is pasted into it.
    edTitre->setFocus();
    QTest::keyClick(edTitre, Qt::Key_X);
    QTest::keyClick(edTitre, Qt::Key_Tab);
    QGuiApplication::clipboard()->setText(bigList(lines));
    QTest::keyClick(memListe, Qt::Key_V, Qt::ControlModifier);
    const QString list = memListe->listText();
    const QByteArray bytes = PlaylistWriter::bytes(list);
    std::printf("save: %d lines, %lld characters, %lld bytes\n", lines,
                static_cast<long long>(list.size()), static_cast<long long>(bytes.size()));

    const QString programPath = folder.filePath(QStringLiteral("programme.m3u"));
    const QString anchorPath = folder.filePath(QStringLiteral("ancre.m3u"));
    form->fileHost().chooseFile = [&](const QString &) -> std::optional<QString> {
        return programPath;
    };
    QAction *save = form->findChild<QAction *>(QStringLiteral("Enregistrerplaylistsous1"));
    const OwnTimes own = alternateOwn(
        kRounds, [save] { save->trigger(); },
        [&] {
            QSaveFile file(anchorPath);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
                !file.commit())
                std::fprintf(stderr, "save: anchor write failed\n");
        });
    SaveTimes result{own.times, own.ownCpuMs};
    QFile saved(programPath);
    if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != bytes)
        std::fprintf(stderr, "save: the saved file is not the list\n");

    BenchWindow::close(form);
    QApplication::processEvents();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchWindow::preferOffscreen();
    QApplication app(argc, argv);
    BenchWindow::useWindowFont();
    QTemporaryDir folder;

    const SaveTimes small = measure(kSmallLines, folder);
    const SaveTimes large = measure(kLines, folder);
    Stats::printSeries("save_program_ms", large.times.programMs);
    Stats::printSeries("save_anchor_ms", large.times.anchorMs);
    Stats::print("save_ratio",
                 Stats::median(large.times.programMs) / Stats::median(large.times.anchorMs));
    Stats::printSeries("save_own_ms", large.ownMs);
    Stats::printSeries("save_own_small_ms", small.ownMs);
    // The own time per line at 100,000 lines against that at 10,000.
    const double smallOwn = Stats::median(small.ownMs);
    Stats::print("save_own_growth",
                 smallOwn > 0 ? (Stats::median(large.ownMs) / kLines) / (smallOwn / kSmallLines)
                              : 0);
    return 0;
}
