#include "HelpBrowser.h"

#include "HelpBook.h"
#include "PageGuard.h"

#include <QDesktopServices>
#include <QImage>
#include <QPalette>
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

const char *imageFormat(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "PNG";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "GIF";
    if (bytes.startsWith("\xff\xd8\xff"))
        return "JPEG";
    if (bytes.startsWith("BM"))
        return "BMP";
    return nullptr;
}

} // namespace

HelpBrowser::HelpBrowser(QWidget *parent) : QTextBrowser(parent)
{
    // Links are ours to route: inside the file, out to the desktop, or nowhere.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // The file's pages bring their own text colours, chosen for a light page
    // as in any browser; under a dark theme the theme's page would sink them.
    QPalette page = palette();
    page.setColor(QPalette::Base, Qt::white);
    page.setColor(QPalette::Text, Qt::black);
    page.setColor(QPalette::Link, QColor(0x00, 0x00, 0xee));
    page.setColor(QPalette::LinkVisited, QColor(0x55, 0x1a, 0x8b));
    setPalette(page);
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
        if (auto page = m_book->text(path)) {
            if (PageGuard::renderable(*page))
                return *page;
            return noticePage(
                tr("La rubrique « %1 » est trop complexe pour être affichée.").arg(path.mid(1)));
        }
        return missingTopicPage(path);
    case QTextDocument::StyleSheetResource:
        if (auto sheet = m_book->text(path))
            return *sheet;
        return {};
    case QTextDocument::ImageResource:
        if (auto bytes = m_book->object(path)) {
            // Only the formats help files use, told by their signature: a
            // hostile file's bytes never reach the other image plugins.
            if (const char *format = imageFormat(*bytes)) {
                QImage image = QImage::fromData(*bytes, format);
                if (!image.isNull())
                    return image;
            }
        }
        return {};
    default:
        return {};
    }
}

QString HelpBrowser::missingTopicPage(const QString &path) const
{
    return noticePage(
        tr("La rubrique « %1 » est introuvable dans le fichier d'aide.").arg(path.mid(1)));
}

QString HelpBrowser::noticePage(const QString &text)
{
    return QStringLiteral("<html><body><p>%1</p></body></html>").arg(text.toHtmlEscaped());
}
