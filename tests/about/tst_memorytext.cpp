/*
 * Tests the memory lines of the about dialog and the length limit of TAboutBox's texts. MemoryText
 * rounds the total to KiB and groups it with a thousands separator, taken from the locale or from
 * a setting. It also formats the free percentage, parses meminfo text into figures and derives the
 * free share from them. Rows feed fixed figures, so only machineFigures depends on the machine.
 * Runs without a GUI.
 */
#include "About.h"
#include "AppInfo.h"
#include "MemoryText.h"

#include <QTest>

#include <clocale>
#include <cstdlib>

using MemoryText::Figures;

class TestMemoryText : public QObject
{
    Q_OBJECT

private slots:
    void totalLine_data();
    void totalLine();
    void percentLine_data();
    void percentLine();
    void separator_data();
    void separator();
    void localeSeparator_data();
    void localeSeparator();
    void freeShare_data();
    void freeShare();
    void meminfo();
    void machineFigures();

    void aboutBoxDefaults();
    void aboutBoxCut_data();
    void aboutBoxCut();
};

namespace {
// Narrow no-break space, the separator the French locale rows expect.
const QString kNarrow = QStringLiteral("\u202f");
// The label before the total. physResLine pads its own label so that both colons fall at index 24.
const QString kPrefix = QStringLiteral("Mémoire physique totale : ");
} // namespace

void TestMemoryText::totalLine_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("count");

    // Bytes round to the nearest KiB: 511 gives 0, shown as an empty count, 512 and 1535 give 1,
    // and 1536 gives 2.
    QTest::newRow("zero") << quint64(0) << " "
                          << "";
    QTest::newRow("511 bytes") << quint64(511) << " "
                               << "";
    QTest::newRow("512 bytes") << quint64(512) << " "
                               << "1";
    QTest::newRow("1535 bytes") << quint64(1535) << " "
                                << "1";
    QTest::newRow("1536 bytes") << quint64(1536) << " "
                                << "2";
    QTest::newRow("below 1000") << quint64(999 * 1024) << " "
                                << "999";
    QTest::newRow("thousand") << quint64(1000 * 1024) << " "
                              << "1 000";
    // 536330240 bytes are exactly 523760 KiB.
    QTest::newRow("example") << quint64(536330240) << " "
                             << "523 760";
    // 4294967295 bytes are 4194303.999 KiB, rounded up to 4194304.
    QTest::newRow("largest 32-bit") << quint64(4294967295u) << " "
                                    << "4 194 304";
    QTest::newRow("narrow no-break")
        << quint64(4294967295u) << kNarrow << "4" + kNarrow + "194" + kNarrow + "304";
    QTest::newRow("no separator") << quint64(4294967295u) << ""
                                  << "4194304";
    // 24 GiB are 25165824 KiB.
    QTest::newRow("24 GiB") << quint64(24) * 1024 * 1024 * 1024 << " "
                            << "25 165 824";
    // The largest 64-bit count rounds up to 2^54 KiB, 18014398509481984, so the rounding must not
    // overflow.
    QTest::newRow("largest 64-bit") << ~quint64(0) << "."
                                    << "18.014.398.509.481.984";
}

void TestMemoryText::totalLine()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, separator);
    QFETCH(QString, count);
    QCOMPARE(MemoryText::physMemLine(bytes, separator), kPrefix + count + " Ko");
}

void TestMemoryText::percentLine_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0%";
    QTest::newRow("37") << 37 << "37%";
    QTest::newRow("100") << 100 << "100%";
}

void TestMemoryText::percentLine()
{
    QFETCH(int, percent);
    QFETCH(QString, text);
    const QString line = MemoryText::physResLine(percent);
    QCOMPARE(line, QStringLiteral("Ressources système      : ") + text + " libre.");
    // Both colons are at index 24, so the two lines align when stacked.
    QCOMPARE(line.indexOf(':'), kPrefix.indexOf(':'));
}

void TestMemoryText::separator_data()
{
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("used");
    // A single character is used as given, even one outside the BMP that takes two UTF-16 units;
    // an empty setting means no separator.
    QTest::newRow("blank") << true << " "
                           << " ";
    QTest::newRow("narrow no-break") << true << kNarrow << kNarrow;
    QTest::newRow("full stop") << true << "."
                               << ".";
    QTest::newRow("outside the BMP")
        << true << QStringLiteral("\U0001F3B5") << QStringLiteral("\U0001F3B5");
    QTest::newRow("empty") << true << ""
                           << "";
    // A setting longer than one character, or one that could not be read, falls back to a comma.
    QTest::newRow("long") << true << "ab"
                          << ",";
    QTest::newRow("unreadable") << false << ""
                                << ",";
}

void TestMemoryText::separator()
{
    QFETCH(bool, readable);
    QFETCH(QString, setting);
    QFETCH(QString, used);
    const std::optional<QString> given = readable ? std::optional(setting) : std::nullopt;
    QCOMPARE(MemoryText::separatorFromSetting(given), used);
}

void TestMemoryText::localeSeparator_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcNumeric");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("used");
    // LC_ALL outranks LC_NUMERIC, which outranks LANG. An unknown locale gives a comma, and C or
    // nothing set gives no separator.
    QTest::newRow("French") << QByteArray("fr_FR.UTF-8") << QByteArray() << QByteArray() << kNarrow;
    QTest::newRow("C") << QByteArray("C") << QByteArray() << QByteArray() << "";
    QTest::newRow("unknown") << QByteArray("xx_XX.nowhere") << QByteArray() << QByteArray() << ",";
    // Numbers in French under an ASCII session: the separator's own code set.
    QTest::newRow("French numbers only")
        << QByteArray() << QByteArray("fr_FR.UTF-8") << QByteArray("C") << kNarrow;
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << "";
}

void TestMemoryText::localeSeparator()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcNumeric);
    QFETCH(QByteArray, lang);
    QFETCH(QString, used);

    // The process's numeric locale is saved to show that thousandsSeparator leaves it untouched.
    const QByteArray numeric(std::setlocale(LC_NUMERIC, nullptr));
    const QList<QPair<const char *, QByteArray>> settings{
        {"LC_ALL", lcAll}, {"LC_NUMERIC", lcNumeric}, {"LANG", lang}};
    QList<QByteArray> saved;
    // Each variable is saved and replaced, and all are put back before any check, so a failing
    // comparison leaves the environment as it was.
    for (const auto &[variable, value] : settings) {
        saved << qgetenv(variable);
        qputenv(variable, value);
    }
    const QString separator = MemoryText::thousandsSeparator();
    for (qsizetype i = 0; i < settings.size(); ++i)
        qputenv(settings[i].first, saved[i]);
    QCOMPARE(separator, used);
    // The process locale, which Qt and printf rely on, is left as it was.
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), numeric);
}

void TestMemoryText::freeShare_data()
{
    QTest::addColumn<quint64>("total");
    QTest::addColumn<quint64>("available");
    QTest::addColumn<int>("percent");
    const quint64 gib = quint64(1) << 30;
    // A total of 0 gives 0 percent.
    QTest::newRow("unknown total") << quint64(0) << quint64(0) << 0;
    QTest::newRow("all free") << 1000 * quint64(1024) << 1000 * quint64(1024) << 100;
    QTest::newRow("none free") << 1000 * quint64(1024) << quint64(0) << 0;
    QTest::newRow("37 free") << 1000 * quint64(1024) << 370 * quint64(1024) << 37;
    // 374 of 1000 KiB free leaves 626 in use, 62.6 percent, rounded to 63; the free share is 100
    // minus that, 37.
    QTest::newRow("rounds the share in use") << 1000 * quint64(1024) << 374 * quint64(1024) << 37;
    // More available than the total is capped at 100.
    QTest::newRow("more available than total") << gib << 2 * gib << 100;
    // 23 of 24 GiB free is 95.8 percent, shown as 96.
    QTest::newRow("24 GiB, 23 available") << 24 * gib << 23 * gib << 96;
}

void TestMemoryText::freeShare()
{
    QFETCH(quint64, total);
    QFETCH(quint64, available);
    QFETCH(int, percent);
    QCOMPARE(MemoryText::freePercent(Figures{total, available}), percent);
}

void TestMemoryText::meminfo()
{
    // MemTotal and MemAvailable are in kB and multiplied by 1024 into bytes. MemFree and Buffers
    // do not count when MemAvailable is present.
    const QByteArray text = "MemTotal:       25165824 kB\n"
                            "MemFree:        20000000 kB\n"
                            "MemAvailable:   24117248 kB\n"
                            "Buffers:           12345 kB\n";
    const auto figures = MemoryText::parseMeminfo(text);
    QVERIFY(figures);
    QCOMPARE(figures->totalBytes, quint64(25165824) * 1024);
    QCOMPARE(figures->availableBytes, quint64(24117248) * 1024);
    QCOMPARE(MemoryText::freePercent(*figures), 96);

    // Without MemTotal, or with a MemTotal that isn't a number, there are no figures. MemTotal
    // alone gives 0 available.
    QVERIFY(!MemoryText::parseMeminfo("MemFree: 10 kB\n"));
    QVERIFY(!MemoryText::parseMeminfo("MemTotal: lots kB\n"));
    QCOMPARE(MemoryText::parseMeminfo("MemTotal: 10 kB\n")->availableBytes, quint64(0));
    // Without MemAvailable, free memory and the caches stand in for it.
    const auto older = MemoryText::parseMeminfo("MemTotal: 1000 kB\nMemFree: 100 kB\n"
                                                "Buffers: 20 kB\nCached: 250 kB\n");
    QVERIFY(older);
    // 100 free, 20 in buffers and 250 cached make 370 KiB of 1000, 37 percent.
    QCOMPARE(older->availableBytes, quint64(370) * 1024);
    QCOMPARE(MemoryText::freePercent(*older), 37);
}

void TestMemoryText::machineFigures()
{
    // Reads the real machine, so only the bounds are checked.
    const Figures figures = MemoryText::readFigures();
    QVERIFY(figures.totalBytes > 0);
    QVERIFY(figures.availableBytes <= figures.totalBytes);
}

void TestMemoryText::aboutBoxDefaults()
{
    TAboutBox box;
    QVERIFY(box.ProductName().isEmpty());
    QVERIFY(box.Version().isEmpty());
    QCOMPARE(box.Copyright(), AppInfo::copyrightLine());
    QCOMPARE(box.property("Copyright").toString(), AppInfo::copyrightLine());
}

void TestMemoryText::aboutBoxCut_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored");
    // Each of the three texts is cut to 100 characters.
    const QString hundred(100, u'a');
    const QString note = QStringLiteral("\U0001F3B5");
    QTest::newRow("150 characters") << QString(150, u'b') << QString(100, u'b');
    QTest::newRow("exactly 100") << hundred << hundred;
    QTest::newRow("shorter") << "Sillonet"
                             << "Sillonet";
    QTest::newRow("empty") << ""
                           << "";
    // 99 a's, then a surrogate pair. The pair is kept whole, giving 101 UTF-16 units, and only the
    // b is dropped.
    QTest::newRow("pair not split") << QString(99, u'a') + note + "b" << QString(99, u'a') + note;
}

void TestMemoryText::aboutBoxCut()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);
    TAboutBox box;
    box.setProductName(value);
    box.setVersion(value);
    box.setCopyright(value);
    QCOMPARE(box.ProductName(), stored);
    QCOMPARE(box.Version(), stored);
    QCOMPARE(box.Copyright(), stored);
}

QTEST_GUILESS_MAIN(TestMemoryText)
#include "tst_memorytext.moc"
