#include "AppFonts.h"
#include "HtmlHelp.h"
#include "MainWindow.h"
#include "QtTranslation.h"
#include "SillonetResources.h"

#include <QApplication>
#include <QPointer>
#include <QSessionManager>

#include <clocale>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The help engine is ready before any window and gone after the last one.
    initSillonetResources();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sillonet"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setOrganizationName(QStringLiteral("Atelier du Sillon"));
    installQtTranslation(application);
    AppFonts::registerWindowFont();
    QApplication::setFont(AppFonts::windowFont());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/sillonet.svg")));

    HelpEngineLoader helpEngine;
    QPointer<TForm1> form = new TForm1;
    QObject::connect(&application, &QGuiApplication::commitDataRequest, form,
                     [form](QSessionManager &manager) { form->commitData(manager); });
    form->show();
    application.exec();
    // The window frees itself when it closes; if the loop ended another way,
    // destroy it now so that its help windows close while the engine lives.
    delete form.data();
    return 0;
}
