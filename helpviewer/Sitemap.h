#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// One entry of a contents sitemap (.hhc). Entries come in document order;
// depth 0 is the top level and an entry is a child of the nearest earlier
// entry one level up.
struct SitemapEntry
{
    QString name;
    QString local;
    int depth = 0;

    bool operator==(const SitemapEntry &) const = default;
};

namespace Sitemap {

// Deeper nesting is shown at this depth; more entries are dropped. Both keep a
// hostile file from costing more than a real one ever would.
inline constexpr int kMaxDepth = 32;
inline constexpr qsizetype kMaxEntries = 10000;

// Reads the <OBJECT type="text/sitemap"> entries of a sitemap, tolerating the
// loose HTML that help compilers accept. Depths never skip a level.
QList<SitemapEntry> parse(QStringView html);

// The text with HTML character references replaced.
QString decodeEntities(QStringView text);

} // namespace Sitemap
