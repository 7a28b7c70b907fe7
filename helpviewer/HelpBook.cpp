/*
 * Opens a help file as a book. ChmFile refuses files that fail the pre-check, and the /#SYSTEM
 * object gives the title, locale and the names of the contents, index and default topic. The
 * sitemaps it names are read as text and parsed. Afterwards pages are read through object() for
 * raw bytes, or through text(), which decodes them with TextDecoding.
 */
#include "HelpBook.h"

#include "TextDecoding.h"

#include <algorithm>

HelpBook::HelpBook(std::unique_ptr<ChmFile> file) : m_file(std::move(file))
{
}

std::unique_ptr<HelpBook> HelpBook::open(const QString &path)
{
    // ChmFile runs the pre-check; a refused file is simply not open.
    auto file = std::make_unique<ChmFile>(path);
    if (!file->isOpen())
        return nullptr;
    const std::optional<QByteArray> system = file->read(QStringLiteral("/#SYSTEM"));
    if (!system)
        return nullptr;
    const std::optional<SystemInfo> info = SystemInfo::parse(*system);
    if (!info)
        return nullptr;

    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<HelpBook> book(new HelpBook(std::move(file)));
    book->m_title = info->title;
    book->m_localeId = info->localeId;
    if (!info->contentsFile.isEmpty()) {
        // A missing or unreadable sitemap leaves the list empty without failing the open.
        if (const auto sitemap = book->text(internalPath(info->contentsFile)))
            book->m_contents = Sitemap::parse(*sitemap);
    }
    if (!info->indexFile.isEmpty()) {
        if (const auto sitemap = book->text(internalPath(info->indexFile)))
            book->m_index = Sitemap::parse(*sitemap);
        // Stable, so entries with equal names keep their file order.
        std::stable_sort(book->m_index.begin(), book->m_index.end(),
                         [](const SitemapEntry &a, const SitemapEntry &b) {
                             return QString::localeAwareCompare(a.name, b.name) < 0;
                         });
    }
    if (!info->defaultTopic.isEmpty())
        book->m_defaultTopic = internalPath(info->defaultTopic);
    // Takes the first contents entry whose path is not empty, then falls back to /index.htm.
    for (qsizetype i = 0; book->m_defaultTopic.isEmpty() && i < book->m_contents.size(); ++i)
        book->m_defaultTopic = internalPath(book->m_contents[i].local);
    if (book->m_defaultTopic.isEmpty())
        book->m_defaultTopic = QStringLiteral("/index.htm");
    return book;
}

std::optional<QByteArray> HelpBook::object(const QString &internalPath) const
{
    return m_file->read(internalPath);
}

std::optional<QString> HelpBook::text(const QString &internalPath) const
{
    const std::optional<QByteArray> bytes = object(internalPath);
    if (!bytes)
        return std::nullopt;
    return TextDecoding::decodeHtml(*bytes);
}

QString HelpBook::internalPath(const QString &local)
{
    // "ms-its:x.chm::\a.htm" keeps "\a.htm" after the separator, which becomes "/a.htm".
    QString path = local.trimmed();
    const qsizetype separator = path.indexOf(QStringLiteral("::"));
    if (separator >= 0)
        path = path.mid(separator + 2);
    path.replace(u'\\', u'/');
    // An empty name stays empty rather than becoming "/", so the callers above can tell it is
    // unset.
    if (path.isEmpty())
        return path;
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    return path;
}
