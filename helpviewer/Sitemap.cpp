/*
 * Reads sitemap HTML with a small tag scanner rather than a full parser. parse walks the text tag
 * by tag through readTag, which returns a lower-cased name and decoded attributes; UL tags track
 * the list depth, an OBJECT of type text/sitemap starts an entry, its PARAM tags fill it, and the
 * closing OBJECT appends it. decodeEntities serves both attribute values and outside callers,
 * turning known named and numeric references into characters and leaving everything else as
 * written.
 */
#include "Sitemap.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace Sitemap {

namespace {

struct Tag
{
    QString name;                       // lower case, with a leading '/' for a closing tag
    QHash<QString, QString> attributes; // names in lower case
};

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Reads the tag that starts at text[at] == '<' and leaves at past its '>'.
Tag readTag(QStringView text, qsizetype &at)
{
    Tag tag;
    const qsizetype end = text.size();
    qsizetype i = at + 1;
    const qsizetype nameStart = i;
    // The name runs to the first space or '>', so a tag written as <br/> gets the name br/.
    while (i < end && !isSpace(text[i]) && text[i] != u'>')
        ++i;
    tag.name = text.sliced(nameStart, i - nameStart).toString().toLower();
    // Each pass either reads a key, reads a value after a stray '=' and discards it under an empty
    // key, or reaches '>', so the loop always advances.
    while (i < end && text[i] != u'>') {
        while (i < end && (isSpace(text[i]) || text[i] == u'/'))
            ++i;
        const qsizetype keyStart = i;
        while (i < end && !isSpace(text[i]) && text[i] != u'=' && text[i] != u'>')
            ++i;
        const QString key = text.sliced(keyStart, i - keyStart).toString().toLower();
        while (i < end && isSpace(text[i]))
            ++i;
        QString value;
        if (i < end && text[i] == u'=') {
            ++i;
            while (i < end && isSpace(text[i]))
                ++i;
            if (i < end && (text[i] == u'"' || text[i] == u'\'')) {
                const QChar quote = text[i++];
                const qsizetype valueStart = i;
                while (i < end && text[i] != quote)
                    ++i;
                // A quote left open takes the rest of the text as the value.
                value = decodeEntities(text.sliced(valueStart, i - valueStart));
                if (i < end)
                    ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < end && !isSpace(text[i]) && text[i] != u'>')
                    ++i;
                value = decodeEntities(text.sliced(valueStart, i - valueStart));
            }
        }
        // When an attribute is repeated, its first value is kept.
        if (!key.isEmpty() && !tag.attributes.contains(key))
            tag.attributes.insert(key, value);
    }
    // A tag with no '>' ends the scan at the end of the text.
    at = i < end ? i + 1 : end;
    return tag;
}

char32_t namedEntity(QStringView name)
{
    static const QHash<QString, char32_t> names = {
        {u"amp"_s, U'&'},    {u"lt"_s, U'<'},     {u"gt"_s, U'>'},     {u"quot"_s, U'"'},
        {u"apos"_s, U'\''},  {u"nbsp"_s, 0xA0},   {u"laquo"_s, 0xAB},  {u"raquo"_s, 0xBB},
        {u"copy"_s, 0xA9},   {u"agrave"_s, 0xE0}, {u"acirc"_s, 0xE2},  {u"ccedil"_s, 0xE7},
        {u"egrave"_s, 0xE8}, {u"eacute"_s, 0xE9}, {u"ecirc"_s, 0xEA},  {u"euml"_s, 0xEB},
        {u"icirc"_s, 0xEE},  {u"iuml"_s, 0xEF},   {u"ocirc"_s, 0xF4},  {u"ugrave"_s, 0xF9},
        {u"ucirc"_s, 0xFB},  {u"Agrave"_s, 0xC0}, {u"Eacute"_s, 0xC9}, {u"Egrave"_s, 0xC8},
        {u"Ccedil"_s, 0xC7}, {u"oelig"_s, 0x153}, {u"euro"_s, 0x20AC},
    };
    // Lookup is case-sensitive, so agrave and Agrave are different letters; an unknown name gives
    // 0, which decodeEntities treats as no reference.
    return names.value(name.toString(), 0);
}

} // namespace

QString decodeEntities(QStringView text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // Real references are short, so the search for their end is too: a
        // value of many lone '&' would otherwise be scanned again for each.
        const qsizetype semicolon =
            text[i] == u'&' ? text.first(qMin(text.size(), i + 11)).indexOf(u';', i) : -1;
        // A lone '&' stays as it is.
        if (semicolon < 0 || semicolon - i > 10) {
            out.append(text[i++]);
            continue;
        }
        // The search window ends 11 characters past the '&', so the body between '&' and ';' holds
        // at most 9 characters; for &eacute; it is eacute.
        const QStringView body = text.sliced(i + 1, semicolon - i - 1);
        char32_t code = 0;
        if (body.startsWith(u'#')) {
            bool ok = false;
            const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
            // &#233; reads 233 in decimal and &#x20AC; reads 20AC in hex; an empty number, zero, a
            // surrogate or a value past 0x10FFFF leaves the reference as written.
            const uint value = body.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (ok && value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF))
                code = value;
        } else {
            code = namedEntity(body);
        }
        // Only the '&' is copied here; the rest of the failed reference is copied character by
        // character on later passes.
        if (code == 0) {
            out.append(text[i++]);
            continue;
        }
        out.append(QString::fromUcs4(&code, 1));
        i = semicolon + 1;
    }
    return out;
}

QList<SitemapEntry> parse(QStringView html)
{
    QList<SitemapEntry> entries;
    int listDepth = 0;
    bool inObject = false;
    SitemapEntry current;
    qsizetype at = 0;
    // Once the entry cap is reached, the rest of the text is not read.
    while (entries.size() < kMaxEntries) {
        at = html.indexOf(u'<', at);
        if (at < 0)
            break;
        if (html.sliced(at).startsWith(u"<!--")) {
            const qsizetype close = html.indexOf(u"-->", at + 4);
            // A comment that is never closed ends the scan.
            at = close < 0 ? html.size() : close + 3;
            continue;
        }
        const Tag tag = readTag(html, at);
        if (tag.name == u"ul") {
            ++listDepth;
        } else if (tag.name == u"/ul") {
            listDepth = qMax(0, listDepth - 1);
        } else if (tag.name == u"object") {
            // An OBJECT of any other type turns off reading until the next OBJECT, so its PARAM
            // tags are not read.
            inObject =
                tag.attributes.value(u"type"_s).compare(u"text/sitemap", Qt::CaseInsensitive) == 0;
            current = {};
        } else if (tag.name == u"param" && inObject) {
            // readTag lower-cases only attribute names, so the value of name is lower-cased here
            // to match Name and Local however they are spelled.
            const QString key = tag.attributes.value(u"name"_s).toLower();
            const QString value = tag.attributes.value(u"value"_s);
            // Merged sitemaps repeat Name and Local; the first pair is the entry.
            if (key == u"name" && current.name.isEmpty())
                current.name = value;
            else if (key == u"local" && current.local.isEmpty())
                current.local = value;
        } else if (tag.name == u"/object" && inObject) {
            inObject = false;
            const int deepest = entries.isEmpty() ? 0 : entries.constLast().depth + 1;
            // The depth is one less than the list depth, at least 0, at most one deeper than the
            // previous entry and never past kMaxDepth; at list depth 5 after an entry of depth 1
            // it becomes 2.
            current.depth = qBound(0, listDepth - 1, qMin(deepest, kMaxDepth));
            entries.append(current);
        }
    }
    return entries;
}

} // namespace Sitemap
