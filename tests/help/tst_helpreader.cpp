/*
 * Tests the help reader's parts on hand-built inputs, then the whole reader on the project's help
 * file and on damaged and hostile copies. SystemInfo::parse reads a 4-byte version followed by
 * records of a 2-byte code, a 2-byte length and the data, all least significant byte first, which
 * le and record build here. Sitemap::parse turns contents HTML into depth, name and local entries,
 * TextDecoding::decodeHtml chooses a charset, HelpBook::internalPath maps a Local link to a path
 * in the book, and PageGuard::renderable refuses pages nested too deep. HelpBook::open yields
 * nothing for a file it refuses, and text and object yield nothing for entries they cannot read.
 */
#include "ChmFile.h"
#include "HelpBook.h"
#include "HelpTestFiles.h"
#include "PageGuard.h"
#include "Sitemap.h"
#include "SystemInfo.h"
#include "TextDecoding.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Writes the low bytes of value, least significant first: le(3, 4) gives 03 00 00 00; bytes beyond
// the count are dropped.
QByteArray le(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// The length is taken from the data, so a record can only be made inconsistent by appending bytes
// by hand, as some rows do.
QByteArray record(quint16 code, const QByteArray &data)
{
    return le(code, 2) + le(quint16(data.size()), 2) + data;
}

// Every valid input starts with this version, which systemInfo checks reads back as 3.
const QByteArray kVersion = le(3, 4);
// A record with code 4 holding a 4-byte locale id and 32 bytes after it that the parser has to
// step over by the record's length.
const QByteArray kFrench = record(4, le(0x40C, 4) + QByteArray(32, '\0'));

} // namespace

// Each _data slot feeds the slot of the same name; the test runs without widgets.
class TestHelpReader : public QObject
{
    Q_OBJECT

private slots:
    void systemInfo_data();
    void systemInfo();
    void systemInfoNeedsItsVersion();
    void sitemap_data();
    void sitemap();
    void decoding_data();
    void decoding();
    void internalPath_data();
    void internalPath();
    void pageGuard_data();
    void pageGuard();
    void ourHelpFile();
    void ourHelpFilePagesAndPictures();
    void objectNamesAreGuarded();
    void damagedFile_data();
    void damagedFile();
    void hostileFile_data();
    void hostileFile();
};

void TestHelpReader::systemInfo_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("defaultTopic");
    QTest::addColumn<QString>("contents");
    QTest::addColumn<uint>("locale");

    const QByteArray title = record(3, "Aide \xE9t\xE9\0"_qba);
    const QByteArray topic = record(2, "accueil.htm\0"_qba);
    const QByteArray contents = record(0, "Sillonet.hhc\0"_qba);

    // Records may come in any order; with this locale the title bytes read as Aide été.
    QTest::newRow("all records") << kVersion + kFrench + topic + title + contents << u"Aide été"_s
                                 << u"accueil.htm"_s << u"Sillonet.hhc"_s << 0x40Cu;
    // The title is in the locale's code page even when the locale comes later.
    QTest::newRow("locale last") << kVersion + title + topic + kFrench << u"Aide été"_s
                                 << u"accueil.htm"_s << QString() << 0x40Cu;
    // Without a terminating NUL the record's length alone ends the string.
    QTest::newRow("no terminating NUL") << kVersion + kFrench + record(3, "Titre") << u"Titre"_s
                                        << QString() << QString() << 0x40Cu;
    // This record's length of 200 runs past the end, so parsing stops there: the topic read before
    // it is kept, the title is not.
    QTest::newRow("record past the end keeps the earlier ones")
        << kVersion + kFrench + topic + (le(3, 2) + le(200, 2) + "Aide") << QString()
        << u"accueil.htm"_s << QString() << 0x40Cu;
    // Only the code of a record header fits at the end; the records before it are kept.
    QTest::newRow("cut inside a record header")
        << kVersion + kFrench + topic + le(3, 2) << QString() << u"accueil.htm"_s << QString()
        << 0x40Cu;
    // Empty records give empty strings, and no locale record leaves localeId at 0.
    QTest::newRow("empty records")
        << kVersion + record(3, {}) + record(2, {}) << QString() << QString() << QString() << 0u;
    // A 2-byte locale record is too short for the 4-byte id, so the locale stays 0, yet the title
    // still reads as Aide été.
    QTest::newRow("locale record too short") << kVersion + record(4, le(0x40C, 2)) + title
                                             << u"Aide été"_s << QString() << QString() << 0u;
    // Codes the parser does not use are skipped by their length, even one of 300 bytes, and the
    // topic after them is still found.
    QTest::newRow("unknown records skipped")
        << kVersion + record(9, "HHA Version 4.74") + record(0x0D, QByteArray(300, '\x7F')) + topic
        << QString() << u"accueil.htm"_s << QString() << 0u;
    // A locale we do not map: UTF-8 when valid.
    QTest::newRow("utf-8 title, unknown locale")
        << kVersion + record(4, le(0x411, 4)) + record(3, "Aide \xC3\xA9t\xC3\xA9\0"_qba)
        << u"Aide été"_s << QString() << QString() << 0x411u;
}

void TestHelpReader::systemInfo()
{
    QFETCH(QByteArray, data);
    const std::optional<SystemInfo> info = SystemInfo::parse(data);
    QVERIFY(info);
    QCOMPARE(info->version, 3u);
    QTEST(info->title, "title");
    QTEST(info->defaultTopic, "defaultTopic");
    QTEST(info->contentsFile, "contents");
    QTEST(uint(info->localeId), "locale");
}

void TestHelpReader::systemInfoNeedsItsVersion()
{
    // Empty and 3-byte inputs are too short for the 4-byte version; the version alone is enough to
    // parse.
    QVERIFY(!SystemInfo::parse(QByteArray()));
    QVERIFY(!SystemInfo::parse(QByteArray("\3\0\0", 3)));
    QVERIFY(SystemInfo::parse(kVersion));
}

void TestHelpReader::sitemap_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("entries"); // "depth|name|local"

    // Builds one list item holding a text/sitemap object with a Name and a Local parameter.
    const auto item = [](const char *name, const char *local) {
        return u"<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\""_s +
               QString::fromUtf8(name) + u"\"><param name=\"Local\" value=\""_s +
               QString::fromUtf8(local) + u"\"></OBJECT>"_s;
    };
    // Depth counts list levels from 0: B inside the inner UL is 1, C after it closes is back to 0.
    QTest::newRow("nested") << u"<UL>"_s + item("A", "a.htm") + u"<UL>"_s + item("B", "b.htm") +
                                   u"</UL>"_s + item("C", "c.htm") + u"</UL>"_s
                            << QStringList{u"0|A|a.htm"_s, u"1|B|b.htm"_s, u"0|C|c.htm"_s};
    // Three UL before A still give 0 and two more give B only 1: depth rises by one level per
    // entry, not per tag.
    QTest::newRow("skipped levels are closed up")
        << u"<UL><UL><UL>"_s + item("A", "a.htm") + u"<UL><UL>"_s + item("B", "b.htm")
        << QStringList{u"0|A|a.htm"_s, u"1|B|b.htm"_s};
    // Closing tags with no open list keep depth at 0, and closing tags are matched in any case.
    QTest::newRow("stray closing lists")
        << u"</UL></UL>"_s + item("A", "a.htm") + u"</ul>"_s + item("B", "b.htm")
        << QStringList{u"0|A|a.htm"_s, u"0|B|b.htm"_s};
    // Tag and attribute names in any case, single-quoted or unquoted values, and named, decimal
    // and hex entities are all read.
    QTest::newRow("entities, quotes and case")
        << uR"(<ul><li><object TYPE='text/Sitemap'><PARAM NAME=name VALUE="Num&eacute;ro &amp; &#233;&#xE8;">)"
           uR"(<param name="local" value=a.htm></object></ul>)"_s
        << QStringList{u"0|Numéro & éè|a.htm"_s};
    // Tags inside a comment are not parsed, and objects of another type give no entry.
    QTest::newRow("comments and properties ignored")
        << u"<!-- <UL><OBJECT type=\"text/sitemap\"> --><OBJECT type=\"text/site properties\">"
           u"<param name=\"Name\" value=\"X\"></OBJECT><UL>"_s +
               item("A", "a.htm") + u"</UL>"_s
        << QStringList{u"0|A|a.htm"_s};
    // When Name repeats, the first value is kept; an entry with no Local has an empty local.
    QTest::newRow("first name wins, no local")
        << u"<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Dossier\">"
           u"<param name=\"Name\" value=\"Autre\"></OBJECT></UL>"_s
        << QStringList{u"0|Dossier|"_s};
    // An object cut off by the end of the input gives no entry.
    QTest::newRow("unfinished object dropped")
        << u"<UL>"_s + item("A", "a.htm") + u"<LI><OBJECT type=\"text/sitemap\"><param name="_s
        << QStringList{u"0|A|a.htm"_s};
    // An ampersand that starts no known entity, and &#0;, are kept as written.
    QTest::newRow("lone ampersand and unknown entity")
        << u"<UL>"_s + item("Pile & face &nope; &#0;", "a.htm")
        << QStringList{u"0|Pile & face &nope; &#0;|a.htm"_s};
    // Each lone '&' is looked at once, not scanned to the end of the value.
    const QString ampersands(100000, u'&');
    QTest::newRow("a long run of lone ampersands")
        << u"<UL>"_s + item(ampersands.toUtf8().constData(), "a.htm")
        << QStringList{u"0|"_s + ampersands + u"|a.htm"_s};
    QTest::newRow("empty") << QString() << QStringList();
}

void TestHelpReader::sitemap()
{
    QFETCH(QString, html);
    QStringList got;
    // Each entry is flattened to depth|name|local so one list comparison checks them all.
    for (const SitemapEntry &entry : Sitemap::parse(html))
        got << QString::number(entry.depth) + u'|' + entry.name + u'|' + entry.local;
    QTEST(got, "entries");
}

void TestHelpReader::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // A declared charset is used as given.
    QTest::newRow("declared utf-8") << "<meta charset=\"utf-8\"><p>Num\xC3\xA9ro</p>"_qba
                                    << u"<meta charset=\"utf-8\"><p>Numéro</p>"_s;
    // Without a charset, bytes that are not valid UTF-8 are read as Windows-1252, where the
    // expected text shows € and œ.
    QTest::newRow("no charset, not utf-8: Windows-1252")
        << "<p>Num\xE9ro \x80 \x9C</p>"_qba << u"<p>Numéro € œ</p>"_s;
    QTest::newRow("no charset, valid utf-8")
        << "<p>\xC3\xA0 \xE2\x82\xAC</p>"_qba << u"<p>à €</p>"_s;
    // An ISO-8859-1 label is read as Windows-1252, so the byte before é still gives €.
    QTest::newRow("latin-1 label read as Windows-1252")
        << "<meta content='text/html; charset = iso-8859-1'>\x80\xE9"_qba
        << u"<meta content='text/html; charset = iso-8859-1'>€é"_s;
    // A declared charset wins over bytes that would be valid UTF-8.
    QTest::newRow("declared windows-1252 with utf-8 bytes")
        << "<meta charset=windows-1252>\xC3\xA9"_qba << u"<meta charset=windows-1252>Ã©"_s;
    // The byte-order mark is dropped from the text.
    QTest::newRow("utf-8 byte-order mark") << "\xEF\xBB\xBF\xC3\xA9"_qba << u"é"_s;
    // An unknown label falls back to the same guess as no label at all.
    QTest::newRow("unknown charset falls back")
        << "<meta charset=x-nonsense>\xE9"_qba << u"<meta charset=x-nonsense>é"_s;
    // Codes Windows-1252 leaves undefined map to the code points of the same value.
    QTest::newRow("undefined Windows-1252 codes") << "\x81\x8D\x90"_qba << u"\u0081\u008D\u0090"_s;
}

void TestHelpReader::decoding()
{
    QFETCH(QByteArray, bytes);
    QTEST(TextDecoding::decodeHtml(bytes), "text");
}

void TestHelpReader::internalPath_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("path");
    // Results start with a slash and use forward slashes; an ms-its link keeps only what follows
    // the double colon; empty stays empty.
    QTest::newRow("relative") << u"a.htm"_s << u"/a.htm"_s;
    QTest::newRow("absolute") << u"/a.htm"_s << u"/a.htm"_s;
    QTest::newRow("ms-its") << u"ms-its:Sillonet.chm::/sous/a.htm"_s << u"/sous/a.htm"_s;
    QTest::newRow("backslashes") << u"sous\\a.htm"_s << u"/sous/a.htm"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestHelpReader::internalPath()
{
    QFETCH(QString, local);
    QTEST(HelpBook::internalPath(local), "path");
}

void TestHelpReader::ourHelpFile()
{
    const auto book = HelpBook::open(HelpTestFiles::helpFile());
    QVERIFY(book);
    QCOMPARE(book->title(), u"Aide de Sillonet"_s);
    QCOMPARE(book->defaultTopic(), u"/accueil.htm"_s);
    // The locale id read from the help file's #SYSTEM data.
    QCOMPARE(book->localeId(), 0x40Cu);

    QStringList entries;
    for (const SitemapEntry &entry : book->contents())
        entries << QString::number(entry.depth) + u'|' + entry.name + u'|' + entry.local;
    // Only a lower bound on the entries, so adding topics to the help file keeps the test passing.
    QVERIFY(entries.size() >= 8);
    QCOMPARE(entries.first(), u"0|Bienvenue dans Sillonet|accueil.htm"_s);
    // The contents file is in Windows-1252, as help compilers expect.
    QVERIFY(entries.contains(u"0|Écrire la playlist|"_s));
    QVERIFY(entries.contains(u"1|Modifier la liste à la main|edition.htm"_s));
    // Every entry with a Local must name an object the book can read.
    for (const SitemapEntry &entry : book->contents()) {
        if (!entry.local.isEmpty())
            QVERIFY2(book->object(HelpBook::internalPath(entry.local)), qPrintable(entry.local));
    }
}

void TestHelpReader::pageGuard_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("renderable");
    // nested(open, close, 3) gives open three times, then x, then close three times.
    const auto nested = [](const QString &open, const QString &close, int depth) {
        return open.repeated(depth) + u"x"_s + close.repeated(depth);
    };
    QTest::newRow("plain page") << u"<html><body><h1>Titre</h1><p>Texte</p></body></html>"_s
                                << true;
    // Eight nested tables pass and nine fail, so the limit lies between; tag names count in any
    // case.
    QTest::newRow("tables eight deep")
        << nested(u"<table><tr><td>"_s, u"</td></tr></table>"_s, 8) << true;
    QTest::newRow("tables nine deep")
        << nested(u"<TABLE><tr><td>"_s, u"</td></tr></TABLE>"_s, 9) << false;
    // Tables never closed still count as nested.
    QTest::newRow("unclosed tables") << u"<table>"_s.repeated(3000) << false;
    // Twenty thousand nested blocks are refused while as many side by side pass: the guard counts
    // depth, not tags.
    QTest::newRow("blocks too deep") << nested(u"<div>"_s, u"</div>"_s, 20000) << false;
    QTest::newRow("many blocks side by side") << u"<div>a</div>"_s.repeated(20000) << true;
    // Paragraphs and list items close one another without end tags.
    QTest::newRow("sloppy lists") << u"<ul>"_s + u"<li>a<p>b"_s.repeated(500) + u"</ul>"_s << true;
    // Tags inside a comment add no depth.
    QTest::newRow("tags in a comment") << u"<!--"_s + u"<table>"_s.repeated(50) + u"-->"_s << true;
    // Self-closing tags open nothing, so they add no depth.
    QTest::newRow("self-closing") << u"<div/>"_s.repeated(500) << true;
}

void TestHelpReader::pageGuard()
{
    QFETCH(QString, html);
    QTEST(PageGuard::renderable(html), "renderable");
}

void TestHelpReader::ourHelpFilePagesAndPictures()
{
    const auto book = HelpBook::open(HelpTestFiles::helpFile());
    QVERIFY(book);
    // Every page the contents lead to must pass the guard.
    for (const SitemapEntry &entry : book->contents()) {
        if (const auto topic = book->text(HelpBook::internalPath(entry.local)))
            QVERIFY2(PageGuard::renderable(*topic), qPrintable(entry.local));
    }
    const std::optional<QString> page = book->text(u"/saisie.htm"_s);
    QVERIFY(page);
    QVERIFY(page->contains(u"Le champ « Numéro : » commence à"_s));
    QVERIFY(page->contains(u"aide.css"_s));

    // The path is given without a leading slash and the picture is still found.
    const std::optional<QByteArray> picture = book->object(u"images/fenetre.png"_s);
    QVERIFY(picture);
    QVERIFY(!QImage::fromData(*picture).isNull());
    QVERIFY(book->text(u"/aide.css"_s));
    // A missing entry gives nothing instead of an empty page.
    QVERIFY(!book->object(u"/absente.htm"_s));

    // A page without any charset, in Windows-1252.
    const auto fixture = HelpBook::open(HelpTestFiles::fixtureFile());
    QVERIFY(fixture);
    QVERIFY(fixture->text(u"latin.htm"_s)->contains(u"Numéro à l’œuvre"_s));
}

void TestHelpReader::objectNamesAreGuarded()
{
    ChmFile file(HelpTestFiles::helpFile());
    QVERIFY(file.isOpen());
    QVERIFY(file.read(u"accueil.htm"_s));
    // A name of 601 characters is refused.
    QVERIFY(!file.read(u"/"_s + QString(600, u'a')));
    // A name with a NUL inside is refused instead of being read as the part before the NUL.
    QVERIFY(!file.read(u"/accueil.htm\0x"_s));
    // Internal names gain a leading slash and are encoded as UTF-8.
    QCOMPARE(ChmFile::internalName(u"images/é.png"_s), "/images/\xC3\xA9.png"_qba);
}

void TestHelpReader::damagedFile_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("mustRefuse");
    // Rows pair with the kinds of HelpTestFiles::damaged; kind 5 has no case there and gives an
    // empty file.
    QTest::newRow("garbage") << 0 << true;
    QTest::newRow("cut in the header") << 1 << true;
    // Only damage in the first bytes must be refused; for these rows opening may succeed or fail.
    QTest::newRow("cut in the directory") << 2 << false;
    QTest::newRow("cut in the content") << 3 << false;
    QTest::newRow("overwritten") << 4 << false;
    QTest::newRow("empty file") << 5 << true;
}

void TestHelpReader::damagedFile()
{
    QFETCH(int, kind);
    QFETCH(bool, mustRefuse);
    QTemporaryDir dir;
    const QString path = HelpTestFiles::write(
        dir, u"Sillonet.chm"_s,
        HelpTestFiles::damaged(HelpTestFiles::readAll(HelpTestFiles::helpFile()), kind));
    // An empty path means the damaged copy could not be written.
    QVERIFY(!path.isEmpty());
    const auto book = HelpBook::open(path);
    if (mustRefuse)
        QVERIFY(!book);
    // Refused files, and rows allowed to open that did not, end the test here.
    if (!book)
        return;
    // What was opened must still read safely, whatever it holds.
    for (const SitemapEntry &entry : book->contents())
        (void)book->text(HelpBook::internalPath(entry.local));
    (void)book->text(book->defaultTopic());
    (void)book->object(u"/images/fenetre.png"_s);
}

// Files that once brought chmlib down: divisions by sizes of the compressed
// section (while reading, and while opening, also through control data in an
// unknown section), a directory block of 4 GiB, a directory index that leads
// back to itself (chmlib follows it for ever).
void TestHelpReader::hostileFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("defaultPageReads");

    // What the reader makes of each file that once broke it: refused whole, or
    // opened with what it can trust. A new file in the folder needs its row.
    struct Outcome
    {
        QString name;
        bool opens;
        QString title;
        bool defaultPageReads;
    };
    // Each known file in the folder with what the reader should make of it.
    const Outcome outcomes[] = {
        {u"control-data-section.chm"_s, false, {}, false},
        {u"control-data-window.chm"_s, false, {}, false},
        // The directory and #SYSTEM are sound, the compressed section is not.
        {u"decompression-division.chm"_s, true, u"Aide de Sillonet"_s, false},
        {u"huge-directory-block.chm"_s, false, {}, false},
        {u"index-loop.chm"_s, false, {}, false},
    };
    const QDir dir(QStringLiteral(SILLONET_TEST_REGRESSIONS_DIR));
    // Sorted by name so a failure lists the files in a steady order.
    QStringList unlisted = dir.entryList({u"*.chm"_s}, QDir::Files, QDir::Name);
    for (const Outcome &outcome : outcomes) {
        // A listed name with no file in the folder fails here.
        QVERIFY2(unlisted.removeOne(outcome.name), qPrintable(outcome.name + u" is missing"_s));
        QTest::newRow(qPrintable(outcome.name)) << dir.filePath(outcome.name) << outcome.opens
                                                << outcome.title << outcome.defaultPageReads;
    }
    // A file in the folder without a listed outcome fails here, so every file gets tested.
    QVERIFY2(unlisted.isEmpty(),
             qPrintable(u"no expected outcome for "_s + unlisted.join(u", "_s)));
}

void TestHelpReader::hostileFile()
{
    QFETCH(QString, path);
    QFETCH(bool, opens);
    QFETCH(QString, title);
    QFETCH(bool, defaultPageReads);
    const auto book = HelpBook::open(path);
    // The book opens or is refused exactly as listed.
    QCOMPARE(bool(book), opens);
    if (!book)
        return;
    QCOMPARE(book->title(), title);
    // Reading every object must return, whatever each read yields.
    for (const SitemapEntry &entry : book->contents())
        (void)book->object(HelpBook::internalPath(entry.local));
    // Only the default page's readability is compared: it reads for none of the listed files that
    // open.
    QCOMPARE(book->text(book->defaultTopic()).has_value(), defaultPageReads);
}

// Runs with a QCoreApplication, since nothing here needs widgets.
QTEST_GUILESS_MAIN(TestHelpReader)
#include "tst_helpreader.moc"
