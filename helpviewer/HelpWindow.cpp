/*
 * Builds a help window around one opened help book: a tabbed side panel with a contents tree and a
 * keyword index, beside a HelpBrowser that shows the pages. Both panels store each topic's
 * internal path on their items under kLocalRole, and clicking, activating or arrowing to an item
 * passes that path to showTopic, which sets the browser's source. The browser's sourceChanged
 * signal flows back through selectTopic to highlight the matching contents item. When the file
 * cannot be opened, m_book stays null and a notice replaces the page; showHome checks m_book, and
 * the two builders run only after a successful open.
 */
#include "HelpWindow.h"

#include "HelpBook.h"
#include "HelpBrowser.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data role holding a topic's internal path, shared by the contents tree and the index list;
// an item with no target has none, which reads back as an empty string that showTopic ignores.
constexpr int kLocalRole = Qt::UserRole;

} // namespace

HelpWindow::HelpWindow(const QString &filePath) : QMainWindow(nullptr), m_filePath(filePath)
{
    // The window frees itself when closed, and closing it is not counted as a reason to quit the
    // application.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setObjectName(QStringLiteral("HelpWindow"));

    m_contents = new QTreeWidget;
    m_contents->setObjectName(QStringLiteral("contents"));
    m_contents->setHeaderHidden(true);
    m_browser = new HelpBrowser;
    m_browser->setObjectName(QStringLiteral("page"));

    // The index: type the start of a keyword, the list follows.
    auto *indexPage = new QWidget;
    indexPage->setObjectName(QStringLiteral("indexPage"));
    auto *indexLayout = new QVBoxLayout(indexPage);
    auto *prompt = new QLabel(tr("&Tapez le mot-clé à rechercher :"));
    m_indexSearch = new QLineEdit;
    m_indexSearch->setObjectName(QStringLiteral("indexSearch"));
    prompt->setBuddy(m_indexSearch);
    m_index = new QListWidget;
    m_index->setObjectName(QStringLiteral("index"));
    indexLayout->addWidget(prompt);
    indexLayout->addWidget(m_indexSearch);
    indexLayout->addWidget(m_index);
    // Each edit moves the selection to the first matching keyword; Enter then opens whatever is
    // selected, which may be nothing, a case openKeyword checks.
    connect(m_indexSearch, &QLineEdit::textEdited, this, &HelpWindow::findKeyword);
    connect(m_indexSearch, &QLineEdit::returnPressed, this,
            [this] { openKeyword(m_index->currentItem()); });
    connect(m_index, &QListWidget::itemActivated, this, &HelpWindow::openKeyword);
    connect(m_index, &QListWidget::itemClicked, this, &HelpWindow::openKeyword);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(m_contents, tr("&Sommaire"));
    m_tabs->addTab(indexPage, tr("&Index"));

    auto *splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    // Only the page pane takes extra width when the window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 580});
    setCentralWidget(splitter);

    QToolBar *bar = addToolBar(tr("Navigation"));
    bar->setObjectName(QStringLiteral("navigation"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_back = bar->addAction(tr("Précédent"), m_browser, &QTextBrowser::backward);
    m_forward = bar->addAction(tr("Suivant"), m_browser, &QTextBrowser::forward);
    m_home = bar->addAction(tr("Accueil"), this, &HelpWindow::showHome);
    // Both stay disabled until the browser reports history through backwardAvailable and
    // forwardAvailable.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    // Keeps the contents tree in step with pages reached by links or history, not only by clicks
    // in the tree.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpWindow::selectTopic);
    connect(m_contents, &QTreeWidget::itemActivated, this, &HelpWindow::openItem);
    connect(m_contents, &QTreeWidget::itemClicked, this, &HelpWindow::openItem);
    // Moving through the contents with the arrow keys shows each topic.
    connect(m_contents, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { openItem(current); });

    resize(820, 560);

    // On failure the widgets stay built but empty, and the constructor returns before anything
    // reads m_book.
    std::unique_ptr<HelpBook> book = HelpBook::open(filePath);
    if (!book) {
        showNotice();
        return;
    }
    m_book = std::move(book);
    m_browser->setBook(m_book);
    setWindowTitle(m_book->title().isEmpty() ? tr("Aide") : m_book->title());
    // Both panels are filled before showHome, so its sourceChanged can already select the matching
    // tree item.
    buildContents();
    buildIndex();
    showHome();
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::showHome()
{
    if (m_book)
        m_browser->setSource(HelpBrowser::urlOf(m_book->defaultTopic()),
                             QTextDocument::HtmlResource);
}

void HelpWindow::buildContents()
{
    // parents[d] is the last item seen at depth d; depths never skip a level.
    QList<QTreeWidgetItem *> parents;
    for (const SitemapEntry &entry : m_book->contents()) {
        // Truncating to entry.depth leaves exactly this entry's ancestors, so constLast() is its
        // parent; with depths 0, 1, 2, 1 the last entry cuts the list to one item and hangs under
        // the depth-0 item.
        parents.resize(entry.depth);
        auto *item = entry.depth == 0 ? new QTreeWidgetItem(m_contents)
                                      : new QTreeWidgetItem(parents.constLast());
        item->setText(0, entry.name);
        if (!entry.local.isEmpty())
            item->setData(0, kLocalRole, HelpBook::internalPath(entry.local));
        parents.append(item);
    }
    m_contents->expandAll();
}

void HelpWindow::buildIndex()
{
    for (const SitemapEntry &entry : m_book->index()) {
        // A keyword without a target could open nothing, so it is left out.
        if (entry.local.isEmpty())
            continue;
        auto *item = new QListWidgetItem(entry.name, m_index);
        item->setData(kLocalRole, HelpBook::internalPath(entry.local));
    }
    // A file without an index shows its contents only.
    m_tabs->setTabVisible(1, m_index->count() > 0);
}

void HelpWindow::findKeyword(const QString &typed)
{
    // The first match in list order wins; an empty text matches row 0, since every string starts
    // with the empty string.
    for (int row = 0; row < m_index->count(); ++row) {
        if (m_index->item(row)->text().startsWith(typed, Qt::CaseInsensitive)) {
            m_index->setCurrentRow(row);
            m_index->scrollToItem(m_index->item(row), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void HelpWindow::openKeyword(QListWidgetItem *item)
{
    if (item)
        showTopic(item->data(kLocalRole).toString());
}

void HelpWindow::showNotice()
{
    // Everything that would need a book is switched off.
    m_home->setEnabled(false);
    m_contents->setEnabled(false);
    m_tabs->setTabVisible(1, false);
    setWindowTitle(tr("Aide"));
    const QString name = QFileInfo(m_filePath).fileName();
    const QString text =
        name.isEmpty() ? tr("Le fichier d'aide est introuvable ou illisible.")
                       : tr("Le fichier d'aide « %1 » est introuvable ou illisible.").arg(name);
    // The text is escaped because the file name may hold HTML special characters.
    m_browser->setHtml(QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()));
}

void HelpWindow::openItem(QTreeWidgetItem *item)
{
    if (item)
        showTopic(item->data(0, kLocalRole).toString());
}

void HelpWindow::showTopic(const QString &path)
{
    // Empty paths, from items without a target, are ignored, and the current page is not set
    // again.
    if (!path.isEmpty() && HelpBrowser::urlOf(path) != m_browser->source())
        m_browser->setSource(HelpBrowser::urlOf(path), QTextDocument::HtmlResource);
}

void HelpWindow::selectTopic(const QUrl &url)
{
    const QString current = url.path();
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        const QString path = (*it)->data(0, kLocalRole).toString();
        // Only the URL paths are compared, without regard to case, and the first match in tree
        // order is the one selected.
        if (HelpBrowser::urlOf(path).path().compare(current, Qt::CaseInsensitive) == 0) {
            // Blocks currentItemChanged, so selecting the item does not call openItem and set the
            // source again from inside sourceChanged.
            const QSignalBlocker blocker(m_contents);
            m_contents->setCurrentItem(*it);
            return;
        }
    }
}
