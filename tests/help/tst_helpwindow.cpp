/*
 * Tests the help window that the HtmlHelpA entry point opens. Each test opens a help file with
 * HH_DISPLAY_TOPIC, then takes the single HelpWindow that HelpEngine::windows reports. It then
 * drives that window's browser, contents tree, index tab and toolbar actions with simulated clicks
 * and keys. init loads the engine and cleanup unloads it and requires that no window survives, so
 * every test starts with no window open. Outside links reach an opener installed once in
 * initTestCase that only appends to m_opened, so tests can check what was handed over without
 * anything being opened.
 */
#include "HelpBrowser.h"
#include "HelpTestFiles.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Asks the engine to show the file's default topic and returns its handle, which the tests expect
// to be nonzero when a window is shown and zero when the engine is not loaded. The path is
// converted to the local 8-bit encoding, and the QByteArray is held in a named variable so
// constData stays valid for the whole call.
quintptr display(const QString &path)
{
    const QByteArray file = path.toLocal8Bit();
    return HtmlHelpA(0, file.constData(), HH_DISPLAY_TOPIC, 0);
}

HelpWindow *onlyWindow()
{
    // Returns null unless exactly one help window is open, so a test that expects one window fails
    // on a stray second one instead of silently picking either.
    const QList<HelpWindow *> windows = HelpEngine::windows();
    return windows.size() == 1 ? windows.first() : nullptr;
}

// Clicks the middle of the link that points at href, as a user would.
bool clickLink(HelpBrowser *browser, const QString &href)
{
    QTextDocument *document = browser->document();
    // Walks every fragment of every block and compares the anchor's href as written in the page,
    // not as a resolved URL, so callers must pass it literally, for example "../depart.htm".
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != href)
                continue;
            QTextCursor cursor(document);
            // Aims at the fragment's middle so the click lands inside the link rather than on its
            // border with the neighbouring text.
            cursor.setPosition(fragment.position() + fragment.length() / 2);
            browser->setTextCursor(cursor);
            // The link is scrolled into view before its rectangle is taken, because cursorRect is
            // in viewport coordinates and a click outside the visible area would hit nothing.
            browser->ensureCursorVisible();
            const QPoint point = browser->cursorRect(cursor).center();
            QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
            return true;
        }
    }
    // False lets the caller fail on QVERIFY instead of clicking blank space when no link with that
    // href exists.
    return false;
}

QAction *action(HelpWindow *window, const QString &text)
{
    // Only the first toolbar found is searched, and captions must match exactly, accents included;
    // null means no such action.
    for (QAction *a : window->findChild<QToolBar *>()->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

QTreeWidgetItem *item(QTreeWidget *tree, const QString &text)
{
    // MatchRecursive searches nested items too; with duplicates the first match wins, and null
    // means none.
    const QList<QTreeWidgetItem *> found =
        tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void notLoadedDoesNothing();
    void opensTheDefaultTopic();
    void secondCallRaisesTheSameWindow();
    void contentsAndNavigation();
    void indexFindsAKeyword_data();
    void indexFindsAKeyword();
    void linksInsideAreFollowed();
    void linksOutsideAreNotFetched_data();
    void linksOutsideAreNotFetched();
    void closeAllClosesEveryWindow();
    void aClosedWindowGoesAway();
    void unreadableFileShowsANotice_data();
    void unreadableFileShowsANotice();
    void pageStaysLightUnderADarkTheme();

private:
    // URLs that the browser handed to the external opener during the current test; init empties
    // it.
    QList<QUrl> m_opened;
};

void TestHelpWindow::initTestCase()
{
    // Installed once for the whole run, so every outside link clicked in any test is recorded
    // here.
    HelpBrowser::setExternalOpener([this](const QUrl &url) { m_opened.append(url); });
}

void TestHelpWindow::init()
{
    m_opened.clear();
    // Loaded before each test so the first display call succeeds; notLoadedDoesNothing unloads it
    // again to test the unloaded case.
    HelpEngine::load();
}

void TestHelpWindow::cleanup()
{
    HelpEngine::unload();
    // Unloading must close every window, so a window leaked by a test or by the engine fails here.
    QVERIFY(HelpEngine::windows().isEmpty());
}

void TestHelpWindow::notLoadedDoesNothing()
{
    // Undoes the load from init so both calls below meet an unloaded engine.
    HelpEngine::unload();
    QCOMPARE(display(HelpTestFiles::helpFile()), quintptr(0));
    QCOMPARE(HtmlHelpA(0, nullptr, HH_CLOSE_ALL, 0), quintptr(0));
    QVERIFY(HelpEngine::windows().isEmpty());
    // No top-level widget at all, not even a hidden one, may be created while unloaded.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestHelpWindow::opensTheDefaultTopic()
{
    QVERIFY(display(HelpTestFiles::helpFile()) != 0);
    HelpWindow *window = onlyWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // The help window is its own top-level window, with no parent.
    QVERIFY(!window->parentWidget());
    // With WA_QuitOnClose off, closing the help window never counts toward quitting the
    // application.
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
    QCOMPARE(window->windowTitle(), u"Aide de Sillonet"_s);
    QCOMPARE(window->browser()->source().path(), u"/accueil.htm"_s);
    QVERIFY(window->browser()->toPlainText().contains(u"Sillonet vous aide à écrire"_s));
    // The page's stylesheet and picture come from the file.
    const QTextBlock heading = window->browser()->document()->begin();
    QCOMPARE(heading.text(), u"Bienvenue dans Sillonet"_s);
    // The heading colour comes from the stylesheet inside the help file; only the first fragment
    // of the first block is checked.
    QCOMPARE(heading.begin().fragment().charFormat().foreground().color(), QColor(0x1f4e79));
    // loadResource is called directly with the relative name the page uses, and the result is
    // compared by size with the image kept in the source tree.
    const QVariant picture = window->browser()->loadResource(QTextDocument::ImageResource,
                                                             QUrl(u"images/fenetre.png"_s));
    // The picture of the window as the help file carries it.
    QCOMPARE(picture.value<QImage>().size(),
             QImage(QStringLiteral(SILLONET_SOURCE_DIR "/help/images/fenetre.png")).size());
    QVERIFY(item(window->contents(), u"Enregistrer la playlist"_s));
    // On opening, the contents tree selects the entry of the default topic.
    QVERIFY(window->contents()->currentItem());
    QCOMPARE(window->contents()->currentItem()->text(0), u"Bienvenue dans Sillonet"_s);
    // QVERIFY2 prints the caption of whichever navigation action is missing.
    for (const QString &caption : {u"Précédent"_s, u"Suivant"_s, u"Accueil"_s})
        QVERIFY2(action(window, caption), qPrintable(caption));
}

void TestHelpWindow::secondCallRaisesTheSameWindow()
{
    const quintptr first = display(HelpTestFiles::helpFile());
    HelpWindow *window = onlyWindow();
    QVERIFY(window);
    // Minimised first so the second call's effect can be seen: it must restore the window, not
    // just leave it shown.
    window->showMinimized();
    // The same file yields the same handle and no second window.
    QCOMPARE(display(HelpTestFiles::helpFile()), first);
    QCOMPARE(onlyWindow(), window);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());

    // Another file gets a window of its own.
    QVERIFY(display(HelpTestFiles::fixtureFile()) != first);
    QCOMPARE(HelpEngine::windows().size(), 2);
}

void TestHelpWindow::contentsAndNavigation()
{
    display(HelpTestFiles::helpFile());
    HelpWindow *window = onlyWindow();
    QVERIFY(window);
    HelpBrowser *browser = window->browser();
    QAction *back = action(window, u"Précédent"_s);
    QAction *forward = action(window, u"Suivant"_s);
    // No history yet, so Back starts disabled.
    QVERIFY(!back->isEnabled());

    QTreeWidgetItem *topic = item(window->contents(), u"Modifier la liste à la main"_s);
    QVERIFY(topic);
    // Clicked at the centre of the item's visible rectangle, as a user would.
    const QRect rect = window->contents()->visualItemRect(topic);
    QTest::mouseClick(window->contents()->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(browser->source().path(), u"/edition.htm"_s);
    QVERIFY(browser->toPlainText().contains(u"tapez la seule lettre x"_s));
    QVERIFY(back->isEnabled());

    back->trigger();
    QCOMPARE(browser->source().path(), u"/accueil.htm"_s);
    QVERIFY(forward->isEnabled());
    forward->trigger();
    QCOMPARE(browser->source().path(), u"/edition.htm"_s);
    // After Forward the tree follows the browser back to the topic's entry.
    QCOMPARE(window->contents()->currentItem(), topic);
    action(window, u"Accueil"_s)->trigger();
    QCOMPARE(browser->source().path(), u"/accueil.htm"_s);

    // The arrow keys show each topic; a heading without a page shows none.
    QTest::keyClick(window->contents(), Qt::Key_Down);
    // From the default topic the first Down stays on /accueil.htm; the second reaches /saisie.htm.
    QCOMPARE(browser->source().path(), u"/accueil.htm"_s);
    QTest::keyClick(window->contents(), Qt::Key_Down);
    QCOMPARE(browser->source().path(), u"/saisie.htm"_s);
}

// Each row gives the text typed into the search field, the keyword that must become current, and
// the page that Return must show. "M3U" must pick m3u, not m3u8, which also begins with those
// letters.
void TestHelpWindow::indexFindsAKeyword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("page");
    QTest::newRow("start of a word") << u"imp"_s << u"imprimer"_s << u"/imprimer.htm"_s;
    QTest::newRow("any case") << u"M3U"_s << u"m3u"_s << u"/enregistrer.htm"_s;
    QTest::newRow("utf-8 playlist") << u"m3u8"_s << u"m3u8"_s << u"/enregistrer.htm"_s;
    QTest::newRow("taking a playlist back") << u"repr"_s << u"reprendre"_s << u"/reprendre.htm"_s;
}

void TestHelpWindow::indexFindsAKeyword()
{
    QFETCH(QString, typed);
    QFETCH(QString, keyword);
    QFETCH(QString, page);
    display(HelpTestFiles::helpFile());
    HelpWindow *window = onlyWindow();
    QVERIFY(window);
    // Tab 1 is the index; it is shown only for a file that has one, as linksInsideAreFollowed
    // checks the other way.
    QVERIFY(window->tabs()->isTabVisible(1));
    QCOMPARE(window->tabs()->tabText(1), u"&Index"_s);
    // In alphabetical order.
    QStringList keywords;
    for (int row = 0; row < window->index()->count(); ++row)
        keywords << window->index()->item(row)->text();
    // More than three keywords, so the order check below proves something.
    QVERIFY(keywords.size() > 3);
    QStringList sorted = keywords;
    // localeAwareCompare is the order expected, so accented keywords sort as the locale orders
    // them rather than by code point.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
    QCOMPARE(keywords, sorted);

    window->tabs()->setCurrentIndex(1);
    // The field gets focus so keyClicks go through it as typed keys.
    window->indexSearch()->setFocus();
    QTest::keyClicks(window->indexSearch(), typed);
    QVERIFY(window->index()->currentItem());
    QCOMPARE(window->index()->currentItem()->text(), keyword);
    // Return opens the page of the current keyword.
    QTest::keyClick(window->indexSearch(), Qt::Key_Return);
    QCOMPARE(window->browser()->source().path(), page);
}

void TestHelpWindow::linksInsideAreFollowed()
{
    display(HelpTestFiles::fixtureFile());
    HelpWindow *window = onlyWindow();
    QVERIFY(window);
    HelpBrowser *browser = window->browser();
    QCOMPARE(window->windowTitle(), u"Liens d'essai"_s);
    // A file without an index shows its contents only.
    QVERIFY(!window->tabs()->isTabVisible(1));

    // A relative link from the root page resolves inside the file to /sous/autre.htm.
    QVERIFY(clickLink(browser, u"sous/autre.htm"_s));
    QCOMPARE(browser->source().path(), u"/sous/autre.htm"_s);
    QVERIFY(browser->toPlainText().contains(u"Une autre page."_s));
    // Relative to the page's own folder.
    const QImage point = browser->document()
                             ->resource(QTextDocument::ImageResource, QUrl(u"../point.png"_s))
                             .value<QImage>();
    // The 7 by 5 size identifies the picture in the file's root, reached by "../point.png" from
    // the subfolder page.
    QCOMPARE(point.size(), QSize(7, 5));

    QVERIFY(clickLink(browser, u"../depart.htm"_s));
    QCOMPARE(browser->source().path(), u"/depart.htm"_s);

    // A topic absent from the file gives a notice naming it instead of a failed load.
    QVERIFY(clickLink(browser, u"absente.htm"_s));
    QVERIFY(browser->toPlainText().contains(
        u"La rubrique « absente.htm » est introuvable dans le fichier d'aide."_s));
    // None of these links inside the file reached the external opener.
    QVERIFY(m_opened.isEmpty());

    // A page nested past reason is not laid out: the window stays responsive.
    browser->backward();
    // The test expects Back from the notice to land on /depart.htm.
    QCOMPARE(browser->source().path(), u"/depart.htm"_s);
    QVERIFY(clickLink(browser, u"profond.htm"_s));
    QVERIFY(browser->toPlainText().contains(
        u"La rubrique « profond.htm » est trop complexe pour être affichée."_s));
}

void TestHelpWindow::linksOutsideAreNotFetched_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("web") << u"https://example.org/sillonet"_s << true;
    QTest::newRow("mail") << u"mailto:atelier@example.org"_s << true;
    // Web and mail links go to the external opener; a file: link goes to nobody.
    QTest::newRow("local file") << u"file:///etc/passwd"_s << false;
}

void TestHelpWindow::linksOutsideAreNotFetched()
{
    QFETCH(QString, href);
    QFETCH(bool, handedOver);
    display(HelpTestFiles::fixtureFile());
    HelpWindow *window = onlyWindow();
    QVERIFY(window);
    HelpBrowser *browser = window->browser();

    QVERIFY(clickLink(browser, href));
    // Whatever the scheme, the browser stays on its page.
    QCOMPARE(browser->source().path(), u"/depart.htm"_s);
    QCOMPARE(m_opened, handedOver ? QList<QUrl>{QUrl(href)} : QList<QUrl>{});
    // loadResource itself returns nothing for outside URLs, pages and images alike, so laying out
    // a page cannot fetch from outside the file.
    QVERIFY(browser->loadResource(QTextDocument::HtmlResource, QUrl(href)).isNull());
    QVERIFY(
        browser
            ->loadResource(QTextDocument::ImageResource, QUrl(u"https://example.org/espion.png"_s))
            .isNull());
}

void TestHelpWindow::closeAllClosesEveryWindow()
{
    display(HelpTestFiles::helpFile());
    display(HelpTestFiles::fixtureFile());
    const QList<HelpWindow *> open = HelpEngine::windows();
    QCOMPARE(open.size(), 2);
    // QPointer turns null when its window is deleted, which a plain pointer could not show.
    QPointer<HelpWindow> first = open[0];
    QPointer<HelpWindow> second = open[1];

    // HH_CLOSE_ALL returns zero and must delete both windows before returning, with no event loop
    // run in between.
    QCOMPARE(HtmlHelpA(0, nullptr, HH_CLOSE_ALL, 0), quintptr(0));
    QVERIFY(first.isNull());
    QVERIFY(second.isNull());
    QVERIFY(HelpEngine::windows().isEmpty());
}

void TestHelpWindow::aClosedWindowGoesAway()
{
    display(HelpTestFiles::helpFile());
    QPointer<HelpWindow> window = onlyWindow();
    QVERIFY(window);
    // close leaves the object alive until deferred deletion runs at the sendPostedEvents call
    // below.
    window->close();
    // A reopening before the window is deleted gets a fresh one.
    display(HelpTestFiles::helpFile());
    // A reopening must not hand back the window that is being closed.
    QVERIFY(onlyWindow() != window.data());
    // Runs the pending deferred deletions now, so the old window is destroyed and only the new one
    // remains listed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window.isNull());
    QCOMPARE(HelpEngine::windows().size(), 1);
}

void TestHelpWindow::unreadableFileShowsANotice_data()
{
    // Non-negative values are passed as they are to HelpTestFiles::damaged along with the good
    // file's bytes.
    QTest::addColumn<int>("damage"); // -1: no such file, -2: no name at all
    QTest::newRow("missing") << -1;
    QTest::newRow("no file name") << -2;
    QTest::newRow("garbage") << 0;
    QTest::newRow("cut in the header") << 1;
    QTest::newRow("empty") << 5;
}

void TestHelpWindow::unreadableFileShowsANotice()
{
    QFETCH(int, damage);
    QTemporaryDir dir;
    QString path = dir.filePath(u"Sillonet.chm"_s);
    // Only non-negative damage writes a file; for -1 the path names a file never created in the
    // empty temporary folder.
    if (damage >= 0) {
        path = HelpTestFiles::write(
            dir, u"Sillonet.chm"_s,
            HelpTestFiles::damaged(HelpTestFiles::readAll(HelpTestFiles::helpFile()), damage));
    }
    // -2 passes a null file name straight to the entry point.
    if (damage == -2)
        QVERIFY(HtmlHelpA(0, nullptr, HH_DISPLAY_TOPIC, 0) != 0);
    else
        QVERIFY(display(path) != 0);

    HelpWindow *window = onlyWindow();
    QVERIFY(window);
    QVERIFY(!window->hasBook());
    QVERIFY(window->isVisible());
    const QString expected =
        damage == -2 ? u"Le fichier d'aide est introuvable ou illisible."_s
                     : u"Le fichier d'aide « Sillonet.chm » est introuvable ou illisible."_s;
    QCOMPARE(window->browser()->toPlainText(), expected);
    // An unreadable file leaves the contents tree empty.
    QCOMPARE(window->contents()->topLevelItemCount(), 0);
    // The program itself says nothing: no other window appears.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!w->isVisible() || qobject_cast<HelpWindow *>(w));
}

void TestHelpWindow::pageStaysLightUnderADarkTheme()
{
    // A page's own dark text, under a theme whose pages are dark.
    const QPalette before = QApplication::palette();
    // Dark button colour with a dark Base and light Text and Link roles, as a dark desktop theme
    // would set.
    QPalette dark(QColor(0x31363b));
    dark.setColor(QPalette::Base, QColor(0x1b1e20));
    dark.setColor(QPalette::Text, QColor(0xfcfcfc));
    dark.setColor(QPalette::Link, QColor(0x1d99f3));
    QApplication::setPalette(dark);
    {
        // Scoped so the browser is destroyed before the palette is restored.
        HelpBrowser browser;
        browser.resize(300, 120);
        browser.setHtml(QStringLiteral("<p style=\"color: #202020\">Texte de la page</p>"
                                       "<p><a href=\"autre.htm\">Une autre page</a></p>"));
        const QImage page =
            browser.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The bottom-right corner, away from any text, must be white: the page background ignores
        // the dark Base.
        QCOMPARE(QColor(page.pixel(page.width() - 2, page.height() - 2)), QColor(Qt::white));
        int darkest = 255;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                darkest = std::min(darkest, QColor(page.pixel(x, y)).lightness());
        // A darkest lightness under 64 shows the page's own dark text was drawn dark rather than
        // lightened to suit the theme.
        QVERIFY2(darkest < 64, qPrintable(QString::number(darkest)));
        // Links and plain text, which the page leaves to the viewer, are dark too.
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::Link, QPalette::LinkVisited})
            QVERIFY(browser.palette().color(role).lightness() < 128);
    }
    // Restores the application palette for whatever runs afterwards.
    QApplication::setPalette(before);
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
