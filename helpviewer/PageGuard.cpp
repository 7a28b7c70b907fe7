/*
 * Decides whether an HTML page is shallow enough for the rich text engine by scanning its tags
 * once, without building a tree. It counts the open elements of each container kind and their
 * total, and refuses the page as soon as either the total or the table count passes its limit.
 */
#include "PageGuard.h"

#include <array>

namespace PageGuard {

namespace {

// Elements that Qt nests as frames or blocks, tables first. Paragraphs and
// list items close one another implicitly, so they are not counted.
constexpr int kTable = 0;
constexpr std::array kContainers{u"table",  u"div",  u"blockquote", u"ul",  u"ol", u"dl", u"dd",
                                 u"center", u"span", u"font",       u"pre", u"td", u"th", u"tr"};

int containerIndex(QStringView name)
{
    for (std::size_t i = 0; i < kContainers.size(); ++i) {
        if (name.compare(QStringView(kContainers[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool isNameCharacter(QChar c)
{
    return c.isLetterOrNumber();
}

} // namespace

bool renderable(QStringView html)
{
    std::array<int, kContainers.size()> open{};
    int blocks = 0;
    qsizetype i = 0;
    while ((i = html.indexOf(u'<', i)) >= 0) {
        ++i;
        if (html.sliced(i).startsWith(u"!--")) {
            const qsizetype end = html.indexOf(u"-->", i + 3);
            if (end < 0)
                break;
            i = end + 3;
            continue;
        }
        const bool closing = i < html.size() && html[i] == u'/';
        if (closing)
            ++i;
        qsizetype end = i;
        while (end < html.size() && isNameCharacter(html[end]))
            ++end;
        const int index = containerIndex(html.sliced(i, end - i));
        i = end;
        if (index < 0)
            continue;
        const qsizetype close = html.indexOf(u'>', i);
        // A tag written as <div/> opens nothing.
        const bool selfClosing = close > 0 && html[close - 1] == u'/';
        if (closing) {
            // A closing tag with none of its kind open is ignored, so stray closers cannot drive
            // the counts below zero.
            if (open[index] > 0) {
                --open[index];
                --blocks;
            }
        } else if (!selfClosing) {
            ++open[index];
            ++blocks;
            // Tables also count toward blocks; a ninth nested table is refused even when the total
            // is small.
            if (blocks > kMaxBlockDepth || open[kTable] > kMaxTableDepth)
                return false;
        }
    }
    return true;
}

} // namespace PageGuard
