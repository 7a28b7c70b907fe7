// The Save command writing a 100,000-line list through the program's own code
// (the real window, its dialog answered), against the same bytes written into
// the same folder with a bare QSaveFile: a save that, like the command's, goes
// through a temporary file, syncs it and renames it over the old one.
#include "Alternate.h"
#include "AppFonts.h"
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

namespace {

constexpr int kLines = 100000;
constexpr int kRounds = 15;

QString bigList()
{
    QString text;
    for (int i = 1; i <= kLines; ++i)
        text +=
            QStringLiteral("%1. Titre de la piste numéro %1.mp3\r\n").arg(i, 2, 10, QChar(u'0'));
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::registerWindowFont();
    QApplication::setFont(AppFonts::windowFont());
    QTemporaryDir folder;

    auto *form = new TForm1;
    form->show();
    QApplication::setActiveWindow(form);
    if (!QTest::qWaitForWindowActive(form))
        std::fprintf(stderr, "bench: the window did not become active\n");
    auto *edTitre = form->findChild<TTitleEdit *>(QStringLiteral("edTitre"));
    auto *memListe = form->findChild<TListMemo *>(QStringLiteral("memListe"));

    // The list comes in as a user would bring it: the escape title unlocks
    // the list, and the text is pasted into it.
    edTitre->setFocus();
    QTest::keyClick(edTitre, Qt::Key_X);
    QTest::keyClick(edTitre, Qt::Key_Tab);
    QGuiApplication::clipboard()->setText(bigList());
    QTest::keyClick(memListe, Qt::Key_V, Qt::ControlModifier);
    const QString list = memListe->listText();
    const QByteArray bytes = PlaylistWriter::bytes(list);
    std::printf("save: %lld characters, %lld bytes\n", static_cast<long long>(list.size()),
                static_cast<long long>(bytes.size()));

    const QString programPath = folder.filePath(QStringLiteral("programme.m3u"));
    const QString anchorPath = folder.filePath(QStringLiteral("ancre.m3u"));
    form->fileHost().chooseFile = [&](const QString &) -> std::optional<QString> {
        return programPath;
    };
    QAction *save = form->findChild<QAction *>(QStringLiteral("Enregistrerplaylistsous1"));
    const AlternateTimes times = alternate(
        kRounds, [save] { save->trigger(); },
        [&] {
            QSaveFile file(anchorPath);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
                !file.commit())
                std::fprintf(stderr, "save: anchor write failed\n");
        });
    QFile saved(programPath);
    if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != bytes)
        std::fprintf(stderr, "save: the saved file is not the list\n");

    Stats::printSeries("save_program_ms", times.programMs);
    Stats::printSeries("save_anchor_ms", times.anchorMs);
    Stats::print("save_ratio", Stats::median(times.programMs) / Stats::median(times.anchorMs));
    form->fileHost().confirm = [](const QString &, FileCommands::Buttons) {
        return FileCommands::Answer::Non;
    };
    form->close();
    QApplication::processEvents();
    return 0;
}
