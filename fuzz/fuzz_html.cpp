// Feeds arbitrary bytes to the help engine's text parsers as a page or a
// sitemap: the charset guess and decoding, the sitemap reader, the entity
// decoder and the nesting guard that decides whether a page is shown.

#include "PageGuard.h"
#include "Sitemap.h"
#include "TextDecoding.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString decoded = TextDecoding::decodeHtml(bytes);
    const QList<SitemapEntry> entries = Sitemap::parse(decoded);
    if (entries.size() > Sitemap::kMaxEntries)
        std::abort();
    int depth = -1;
    for (const SitemapEntry &entry : entries) {
        // Depths start at the top and never skip a level on the way down.
        if (entry.depth < 0 || entry.depth > Sitemap::kMaxDepth || entry.depth > depth + 1)
            std::abort();
        depth = entry.depth;
    }
    (void)Sitemap::decodeEntities(decoded);
    (void)PageGuard::renderable(decoded);
    return 0;
}
