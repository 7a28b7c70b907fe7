#include "HelpBrowser.h"

#include "HelpBook.h"

#include <QDesktopServices>
#include <QImage>
#include <QTextDocument>

namespace {

const QString kScheme = QStringLiteral("chm");

HelpBrowser::ExternalOpener &externalOpener()
{
    static HelpBrowser::ExternalOpener opener = [](const QUrl &url) {
        QDesktopServices::openUrl(url);
    };
    return opener;
}

} // namespace

HelpBrowser::HelpBrowser(QWidget *parent) : QTextBrowser(parent)
{
    // Links are ours to route: inside the file, out to the desktop, or nowhere.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

void HelpBrowser::setBook(std::shared_ptr<const HelpBook> book)
{
    m_book = std::move(book);
}

QUrl HelpBrowser::urlOf(const QString &internalPath)
{
    QUrl url(kScheme + u':' + internalPath);
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url;
}

bool HelpBrowser::isExternal(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

void HelpBrowser::setExternalOpener(ExternalOpener opener)
{
    externalOpener() = std::move(opener);
}

void HelpBrowser::followLink(const QUrl &link)
{
    const QUrl url = source().resolved(link);
    if (url.scheme() == kScheme)
        setSource(url, QTextDocument::HtmlResource);
    else if (isExternal(url))
        externalOpener()(url);
    // Anything else (file:, other help files, scripts) goes nowhere.
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name)
{
    // Qt resolves against the document's base, the folder of the page.
    const QUrl base = document()->baseUrl().isEmpty() ? source() : document()->baseUrl();
    const QUrl url = base.resolved(name);
    if (url.scheme() != kScheme || !m_book)
        return {};
    const QString path = url.path();
    switch (type) {
    case QTextDocument::HtmlResource:
        if (auto page = m_book->text(path))
            return *page;
        return missingTopicPage(path);
    case QTextDocument::StyleSheetResource:
        if (auto sheet = m_book->text(path))
            return *sheet;
        return {};
    case QTextDocument::ImageResource:
        if (auto bytes = m_book->object(path)) {
            QImage image = QImage::fromData(*bytes);
            if (!image.isNull())
                return image;
        }
        return {};
    default:
        return {};
    }
}

QString HelpBrowser::missingTopicPage(const QString &path) const
{
    const QString text =
        tr("La rubrique « %1 » est introuvable dans le fichier d'aide.").arg(path.mid(1));
    return QStringLiteral("<html><body><p>%1</p></body></html>").arg(text.toHtmlEscaped());
}
