// One write of the recovery copy from the real window, as after an entry step
// or on SIGTERM: the window's state read, encoded and written whole, at 100 and
// 100,000 lines, beside a bare QSaveFile write of the same bytes. The own time
// is processor time, run by run: on a shared machine the wall clock mostly
// measures the neighbours and the disk.
#include "Alternate.h"
#include "BenchWindow.h"
#include "ListMemo.h"
#include "MainWindow.h"
#include "Stats.h"
#include "TitleEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <ctime>

namespace {

constexpr int kRounds = 15;

QString list(int lines)
{
    QString text;
    for (int i = 1; i <= lines; ++i)
        text +=
            QStringLiteral("%1. Titre de la piste numéro %1.mp3\r\n").arg(i, 2, 10, QChar(u'0'));
    return text;
}

void run(int lines, const QString &state)
{
    auto *form = BenchWindow::showActive();
    auto *edTitre = form->findChild<TTitleEdit *>(QStringLiteral("edTitre"));
    auto *memListe = form->findChild<TListMemo *>(QStringLiteral("memListe"));
    edTitre->setFocus();
    QTest::keyClick(edTitre, Qt::Key_X);
    QTest::keyClick(edTitre, Qt::Key_Tab);
    QGuiApplication::clipboard()->setText(list(lines));
    QTest::keyClick(memListe, Qt::Key_V, Qt::ControlModifier);

    form->endWithoutQuestion();
    const QDir folder(state + QStringLiteral("/sillonet"));
    const QStringList copies = folder.entryList({QStringLiteral("*.copy")}, QDir::Files);
    QByteArray bytes;
    if (QFile copy(folder.filePath(copies.value(0))); copy.open(QIODevice::ReadOnly))
        bytes = copy.readAll();
    if (copies.size() != 1 || bytes.isEmpty())
        std::fprintf(stderr, "recovery: no copy written\n");
    const QString anchorPath = state + QStringLiteral("/ancre");
    const OwnTimes own = alternateOwn(
        kRounds, [&] { form->endWithoutQuestion(); },
        [&] {
            QSaveFile file(anchorPath);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
                !file.commit())
                std::fprintf(stderr, "recovery: anchor write failed\n");
        });
    const AlternateTimes &times = own.times;
    const std::vector<double> &ownCpu = own.ownCpuMs;
    std::printf("recovery: %d lines, %lld bytes: %.3f ms (QSaveFile %.3f ms), own processor "
                "time %.3f ms\n",
                lines, static_cast<long long>(bytes.size()), Stats::median(times.programMs),
                Stats::median(times.anchorMs), Stats::median(ownCpu));
    const std::string key = "recovery_" + std::to_string(lines);
    Stats::printSeries(key + "_program_ms", times.programMs);
    Stats::printSeries(key + "_anchor_ms", times.anchorMs);
    Stats::printSeries(key + "_own_cpu_ms", ownCpu);

    form->fileHost().confirm = [](const QString &, FileCommands::Buttons) {
        return FileCommands::Answer::Non;
    };
    form->close();
    QApplication::processEvents();
    if (!folder.entryList({QStringLiteral("*.copy")}, QDir::Files).isEmpty())
        std::fprintf(stderr, "recovery: the copy outlived a clean end\n");
}

} // namespace

int main(int argc, char *argv[])
{
    // A folder of its own, whoever starts it: the user's copies stay untouched.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    BenchWindow::preferOffscreen();
    QApplication app(argc, argv);
    BenchWindow::useWindowFont();
    for (const int lines : {100, 100000})
        run(lines, state.path());
    return 0;
}
