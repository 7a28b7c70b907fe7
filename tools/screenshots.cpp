// Takes pictures of the program's windows on a real X display (Xvfb with a
// window manager), frames included: the main window with three titles, the
// save dialog, the confirmation box, the about box and the help window.
#include "AppFonts.h"
#include "AppPaths.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "MainWindow.h"
#include "QtTranslation.h"
#include "SillonetResources.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

QString g_outDir;

void settle(int ms = 400)
{
    QTest::qWait(ms);
}

// The window's frame as the window manager drew it, cut from the screen.
void shoot(QWidget *window, const QString &name)
{
    settle();
    // The window manager may still be placing the window, and a busy machine
    // may take seconds to map it.
    const auto placed = [window] {
        const QRect frame = window->frameGeometry();
        return window->isVisible() && frame.width() >= window->width() &&
               frame.height() >= window->height() &&
               QGuiApplication::primaryScreen()->geometry().contains(frame.center());
    };
    for (int i = 0; i < 50 && !placed(); ++i)
        settle(200);
    // Now and then the frame that Qt reports stays empty (a window mapped
    // while the manager was busy): showing the window afresh settles it.
    if (!placed()) {
        window->hide();
        settle(200);
        window->show();
        window->activateWindow();
        for (int i = 0; i < 25 && !placed(); ++i)
            settle(200);
    }
    // On a busy machine the server may hand back a grab that is not yet the
    // whole screen: try again until the frame comes out at its full size.
    QScreen *screen = QGuiApplication::primaryScreen();
    QPixmap picture;
    QSize expected;
    for (int attempt = 0; attempt < 15; ++attempt) {
        const QPixmap root = screen->grabWindow(0);
        const QRect frame = window->frameGeometry();
        const qreal ratio = root.devicePixelRatio();
        const QRect scaled(frame.topLeft() * ratio, frame.size() * ratio);
        expected = scaled.size();
        if (placed() && !root.isNull() && root.rect().contains(scaled)) {
            picture = root.copy(scaled);
            break;
        }
        settle(300);
    }
    const QString path = g_outDir + u'/' + name;
    if (picture.isNull() || picture.size() != expected || !picture.save(path)) {
        const QRect frame = window->frameGeometry();
        std::fprintf(stderr, "screenshots: could not take %s (frame %d,%d %dx%d, window %dx%d)\n",
                     qPrintable(path), frame.x(), frame.y(), frame.width(), frame.height(),
                     window->width(), window->height());
        return;
    }
    std::printf("screenshots: %s\n", qPrintable(path));
}

// Runs the command; while its modal window is open, photographs it and closes it.
void shootModal(const std::function<void()> &command, const QString &name)
{
    // Waits for the command's modal window (a busy machine may take a while),
    // photographs it and closes it.
    auto *poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, name] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && ++*tries < 100)
            return;
        poll->stop();
        poll->deleteLater();
        if (!modal) {
            std::fprintf(stderr, "screenshots: no dialog for %s\n", qPrintable(name));
            return;
        }
        settle(600);
        shoot(modal, name);
        QTest::keyClick(modal, Qt::Key_Escape);
        if (modal->isVisible())
            modal->close();
    });
    poll->start(100);
    command();
}

} // namespace

int main(int argc, char *argv[])
{
    initSillonetResources();
    QApplication app(argc, argv);
    installQtTranslation(app);
    AppFonts::registerWindowFont();
    QApplication::setFont(AppFonts::windowFont());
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
    Ui::TForm1 *ui = form->form();
    ui->edTitre->setFocus();
    for (const char *title : {"Ouverture", "Caf\xc3\xa9", "Finale"}) {
        ui->edTitre->setText(QString::fromUtf8(title));
        QTest::keyClick(ui->edTitre, Qt::Key_Tab);
    }
    ui->edTitre->setText(QStringLiteral("Rappel"));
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
        shootModal([form] { form->tlbtnEnregistrerClick(); }, QStringLiteral("save.png"));
        QDir::setCurrent(started);
        shootModal([form] { form->tlbtnNouveauClick(); }, QStringLiteral("confirm.png"));
        shootModal([form] { form->Aproposde1Click(); }, QStringLiteral("about.png"));
        form->tlbtnAideClick();
        settle(800);
        const QList<HelpWindow *> windows = HelpEngine::windows();
        if (!windows.isEmpty())
            shoot(windows.first(), QStringLiteral("help.png"));
    }

    form->fileHost().confirm = [](const QString &, int) { return FileCommands::Answer::Non; };
    form->close();
    settle(100);
    return 0;
}
