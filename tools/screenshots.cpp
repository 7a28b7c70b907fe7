// Takes pictures of the program's windows on a real X display (Xvfb with a
// window manager), frames included: the main window with three titles, the
// save dialog, the confirmation box, the about box and the help window.
#include "AppFonts.h"
#include "AppPaths.h"
#include "HelpBrowser.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "MainWindow.h"
#include "NextModal.h"
#include "QtTranslation.h"
#include "SchemeContrast.h"
#include "TitleEdit.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

QString g_outDir;

// Between two looks at something that takes its own time (the window
// manager's frame, a dialog filling itself in).
constexpr int kPollMs = 100;
constexpr int kPatienceMs = 15000;

// The frame the window manager drew around the window, in device pixels. Qt's
// own frame geometry is worked out once, and on a busy machine that can be
// while the manager's frame is still 1 by 1 pixel; the manager's own word on
// its borders (_NET_FRAME_EXTENTS) is read afresh instead.
std::optional<QRect> deviceFrame(QWidget *window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                          QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0)
        return std::nullopt;
    const QString answer = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    const qsizetype equals = answer.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    QList<int> extents; // left, right, top, bottom
    for (const QString &part : answer.mid(equals + 1).split(u',')) {
        bool ok = false;
        extents << part.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (extents.size() != 4)
        return std::nullopt;
    const qreal ratio = window->devicePixelRatioF();
    const QRect client(window->geometry().topLeft() * ratio, window->geometry().size() * ratio);
    return client.adjusted(-extents[0], -extents[2], extents[1], extents[3]);
}

// The window with its frame, cut from the screen once the window manager has
// placed and framed it and the picture holds still: the manager draws its frame
// in its own time, and a dialog may still be filling itself in (the save dialog
// reads its folder on a thread of its own).
void shoot(QWidget *window, const QString &name)
{
    if (!QTest::qWaitForWindowExposed(window))
        std::fprintf(stderr, "screenshots: %s was never shown\n", qPrintable(name));
    window->repaint();
    QScreen *screen = QGuiApplication::primaryScreen();
    const auto placed = [window, screen]() -> std::optional<QRect> {
        if (!window->isVisible())
            return std::nullopt;
        const std::optional<QRect> frame = deviceFrame(window);
        const qreal ratio = window->devicePixelRatioF();
        const QRect desktop(screen->geometry().topLeft() * ratio,
                            screen->geometry().size() * ratio);
        if (!frame || !desktop.contains(*frame))
            return std::nullopt;
        return frame;
    };
    QImage picture;
    int stillFor = 0;
    for (QDeadlineTimer patience(kPatienceMs); !patience.hasExpired() && stillFor < 2;) {
        QTest::qWait(kPollMs);
        const std::optional<QRect> frame = placed();
        const QImage root = screen->grabWindow(0).toImage();
        if (!frame || !root.rect().contains(*frame)) {
            stillFor = 0;
            continue;
        }
        const QImage now = root.copy(*frame);
        stillFor = now == picture ? stillFor + 1 : 0;
        picture = now;
    }
    const QString path = g_outDir + u'/' + name;
    if (stillFor < 2 || !picture.save(path)) {
        std::fprintf(stderr, "screenshots: could not take %s\n", qPrintable(path));
        return;
    }
    std::printf("screenshots: %s\n", qPrintable(path));
}

// Runs the command; once its modal window is up and active, photographs it and
// closes it.
void shootModal(const std::function<void()> &command, const QString &name)
{
    const auto answer = NextModal::answer(
        [name](QWidget *modal) {
            shoot(modal, name);
            QTest::keyClick(modal, Qt::Key_Escape);
        },
        NextModal::Wait::Keyboard, kPatienceMs);
    command();
    if (!answer.answered())
        std::fprintf(stderr, "screenshots: no dialog for %s\n", qPrintable(name));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    installQtTranslation(app);
    AppFonts::registerWindowFont();
    QApplication::setFont(AppFonts::windowFont());
    SchemeContrast::followScheme();
    g_outDir = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"))
                   .absolutePath();
    const QString suffix = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(g_outDir);

    HelpEngineLoader engine;
    auto *form = new TForm1;
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form))
        std::fprintf(stderr, "the window did not become active\n");
    auto *edTitre = form->findChild<TTitleEdit *>(QStringLiteral("edTitre"));
    edTitre->setFocus();
    for (const char *title : {"Ouverture", "Caf\xc3\xa9", "Finale"}) {
        edTitre->setText(QString::fromUtf8(title));
        QTest::keyClick(edTitre, Qt::Key_Tab);
    }
    edTitre->setText(QStringLiteral("Rappel"));
    shoot(form, QStringLiteral("main%1.png").arg(suffix));

    if (suffix.isEmpty()) {
        // The save dialog opens in the current folder: show it on a music
        // folder rather than wherever the tool was started.
        QTemporaryDir scratch;
        const QString music = scratch.filePath(QStringLiteral("Musique"));
        QDir().mkpath(music + QStringLiteral("/Archives"));
        for (const QString &name :
             {QStringLiteral("Concert du samedi.m3u"), QStringLiteral("Compilation été.m3u"),
              QStringLiteral("Démo.txt")}) {
            QFile file(music + u'/' + name);
            if (file.open(QIODevice::WriteOnly))
                file.write("01. Ouverture.mp3\r\n");
        }
        const QString started = QDir::currentPath();
        QDir::setCurrent(music);
        shootModal(
            [form] {
                form->findChild<QAction *>(QStringLiteral("Enregistrerplaylistsous1"))->trigger();
            },
            QStringLiteral("save.png"));
        QDir::setCurrent(started);
        shootModal(
            [form] { form->findChild<QAction *>(QStringLiteral("Nouvelleplaylist1"))->trigger(); },
            QStringLiteral("confirm.png"));
        shootModal([form] { form->findChild<QAction *>(QStringLiteral("Aproposde1"))->trigger(); },
                   QStringLiteral("about.png"));
        form->findChild<QAction *>(QStringLiteral("Rubriquesdelaide1"))->trigger();
        const auto helpShown = [] {
            const QList<HelpWindow *> windows = HelpEngine::windows();
            return !windows.isEmpty() && !windows.first()->browser()->toPlainText().isEmpty();
        };
        if (QTest::qWaitFor(helpShown, kPatienceMs))
            shoot(HelpEngine::windows().first(), QStringLiteral("help.png"));
        else
            std::fprintf(stderr, "screenshots: the help window did not show its page\n");
    }

    form->fileHost().confirm = [](const QString &, FileCommands::Buttons) {
        return FileCommands::Answer::Non;
    };
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
