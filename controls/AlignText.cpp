#include "AlignText.h"

void AlignText::setText(const QString &text)
{
    m_text = text;
    m_shown = paragraphsOf(text);
}

QString AlignText::paragraphsOf(const QString &text)
{
    QString paragraphs = text;
    paragraphs.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    paragraphs.replace(u'\r', u'\n');
    return paragraphs;
}

qsizetype AlignText::textIndex(const QString &text, qsizetype shown)
{
    qsizetype at = 0;
    for (; shown > 0 && at < text.size(); --shown) {
        const bool pair = text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n';
        at += pair ? 2 : 1;
    }
    return at;
}

QString AlignText::withoutLineBreaks(QString text)
{
    for (qsizetype at = text.indexOf(u'\r'); at >= 0; at = text.indexOf(u'\r'))
        text.remove(at, 2);
    return text;
}

void AlignText::followShown(const QString &shown)
{
    if (shown == m_shown)
        return;
    // Only the stretch between the unchanged start and end was edited; the
    // line breaks around it keep their kind.
    const qsizetype common = qMin(shown.size(), m_shown.size());
    qsizetype prefix = 0;
    while (prefix < common && shown[prefix] == m_shown[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < common - prefix &&
           shown[shown.size() - 1 - suffix] == m_shown[m_shown.size() - 1 - suffix])
        ++suffix;
    const qsizetype from = textIndex(m_text, prefix);
    const qsizetype to = textIndex(m_text, m_shown.size() - suffix);
    QString inserted = shown.mid(prefix, shown.size() - prefix - suffix);
    inserted.replace(u'\n', QStringLiteral("\r\n"));
    m_text = m_text.left(from) + inserted + m_text.mid(to);
    m_shown = shown;
}
