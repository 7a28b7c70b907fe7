#include "MainWindow.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QTest>

// What printing needs stays out of the program until a print: every start
// would otherwise load and relocate the spooler's library and all it brings.
class TestStartupLibs : public QObject
{
    Q_OBJECT

private slots:
    void executableNeedsNoSpoolerLibrary();
    void spoolerLibraryWaitsForFirstPrint();
};

namespace {

bool mapsSpoolerLibrary()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("/libcups.so");
}

} // namespace

void TestStartupLibs::executableNeedsNoSpoolerLibrary()
{
    // The loader lists every library the program needs, directly or through
    // another one, and stops before running it.
    QProcess loader;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    loader.setProcessEnvironment(environment);
    loader.start(QStringLiteral(SILLONET_EXECUTABLE), {});
    QVERIFY(loader.waitForFinished());
    const QByteArray libraries = loader.readAllStandardOutput();
    QVERIFY2(libraries.contains("libQt6Widgets.so"), libraries.constData());
    QVERIFY2(!libraries.contains("libcups"), libraries.constData());
}

void TestStartupLibs::spoolerLibraryWaitsForFirstPrint()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(!mapsSpoolerLibrary());

    // The first print makes the program's printer, and Qt's spooler plugin
    // with it; the check must be able to see the library once it is there.
    QPrinter printer;
    if (!mapsSpoolerLibrary())
        QSKIP("Qt's CUPS plugin is not installed here");
}

QTEST_MAIN(TestStartupLibs)
#include "tst_startuplibs.moc"
