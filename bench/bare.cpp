// The start-up anchor: a bare Qt Widgets window of the main window's size with
// a menu bar, a tool bar, a text edit and a status bar, started and painted the
// plain way.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Fenêtre nue"));
    window.menuBar()->addMenu(QStringLiteral("&Fichier"))->addAction(QStringLiteral("&Quitter"));
    window.addToolBar(QStringLiteral("Outils"))->addAction(QStringLiteral("Quitter"));
    window.setCentralWidget(new QTextEdit(&window));
    window.statusBar()->showMessage(QStringLiteral("Prêt"));
    window.setFixedSize(545, 458);
    window.show();
    return application.exec();
}
