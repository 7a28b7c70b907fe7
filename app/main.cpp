#include "AppFonts.h"
#include "CommandLine.h"
#include "ErrorBox.h"
#include "HtmlHelp.h"
#include "MainWindow.h"
#include "QtTranslation.h"
#include "SchemeContrast.h"
#include "TerminationSignals.h"

#include <QApplication>
#include <QPointer>
#include <QSessionManager>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts when it cannot reach a display; the user gets a sentence instead.
void startupMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr,
                     "Sillonet : impossible d'ouvrir l'affichage graphique, le programme "
                     "s'arrête.\n(%s)\n",
                     qPrintable(message));
        std::_Exit(1);
    }
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char *argv[])
{
    const QtMessageHandler previous = qInstallMessageHandler(startupMessages);
    QApplication application(argc, argv);
    qInstallMessageHandler(previous);
    QApplication::setApplicationName(QStringLiteral("Sillonet"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setOrganizationName(QStringLiteral("Atelier du Sillon"));
    // Lets the desktop match the window with its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.sillonet.Sillonet"));
    installQtTranslation(application);
    // The program keeps no settings; Qt's file dialog would otherwise keep its
    // history in the user's configuration folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null/"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null/"));
    AppFonts::registerWindowFont();
    QApplication::setFont(AppFonts::windowFont());
    SchemeContrast::followScheme();
    // The icon as drawn for each size the window system asks for: from the
    // scalable drawing, Qt would render it at several sizes at every start.
    // The desktop's menus take the scalable one through the desktop file.
    QIcon icon;
    for (const int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/icons/sillonet-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    // The help engine is ready before any window and gone after the last one.
    HelpEngineLoader helpEngine;
    QPointer<TForm1> form = new TForm1;
    // Nothing is kept from one run to the next, so the session has nothing to
    // bring back: an empty window at the next login would only be in the way.
    QObject::connect(
        &application, &QGuiApplication::saveStateRequest, &application,
        [](QSessionManager &manager) { manager.setRestartHint(QSessionManager::RestartNever); });
    // The end a session or systemd sends: the work waits in the recovery copy
    // for the next start, since no question can be answered now.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, form, [form] {
        form->endWithoutQuestion();
        QCoreApplication::exit(0);
    });
    form->show();

    // A playlist named on the command line (or by the file manager) opens
    // once the window is up, so that its error box has the window behind it.
    const CommandLine commandLine(QCoreApplication::arguments());
    if (const QString note = commandLine.ignoredNote(); !note.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(note));
    if (!commandLine.playlist().isEmpty()) {
        QMetaObject::invokeMethod(
            form,
            [form, path = commandLine.playlist()] {
                ErrorBox::guard([&] { form->openPlaylist(path); });
            },
            Qt::QueuedConnection);
    } else {
        // The window first, then the question about work a killed program
        // left behind; asked from inside the loop, so that an end signal
        // meeting the question still ends the program. A file named on the
        // command line wins: the question waits for a start without one.
        QTimer::singleShot(0, form, &TForm1::offerRecovery);
    }
    application.exec();
    // The window frees itself when it closes; if the loop ended another way,
    // destroy it now so that its help windows close while the engine lives.
    delete form.data();
    return 0;
}
