#include "AlignText.h"

namespace {
// Enough for the undo steps a user takes back in a row; older removals are
// put back with CR LF.
constexpr qsizetype kRemembered = 100;
} // namespace

void AlignText::setText(const QString &text)
{
    m_text = text;
    m_shown = paragraphsOf(text);
    m_removals.clear();
}

std::optional<AlignText::Change> AlignText::placed(Change reported, qsizetype shownLength) const
{
    // Qt may count the document's closing paragraph end on both sides.
    const qsizetype past = reported.position + reported.removed - m_shown.size();
    if (past > 0 && past <= reported.added) {
        reported.removed -= past;
        reported.added -= past;
    }
    if (shownLength != m_shown.size() - reported.removed + reported.added ||
        reported.position < 0 || reported.position + reported.added > shownLength)
        return std::nullopt;
    return reported;
}

bool AlignText::replaceShown(qsizetype position, qsizetype removed, const QString &inserted,
                             bool undoing)
{
    if (position < 0 || removed < 0 || position + removed > m_shown.size())
        return false;
    // Qt reports a change of format alone as a change of the same text.
    if (QStringView(m_shown).mid(position, removed) == inserted)
        return true;
    const qsizetype from = textIndex(m_text, position);
    const qsizetype to = from + textIndex(QStringView(m_text).mid(from), removed);
    QString kept = undoing ? restored(position, inserted) : QString();
    if (kept.isNull())
        kept = moved(QStringView(m_shown).mid(position, removed),
                     QStringView(m_text).mid(from, to - from), inserted);
    if (kept.isNull()) {
        kept = inserted;
        kept.replace(u'\n', QStringLiteral("\r\n"));
    }
    if (removed > 0)
        remember(position, m_shown.mid(position, removed), m_text.mid(from, to - from));
    m_text.replace(from, to - from, kept);
    m_shown.replace(position, removed, inserted);
    return true;
}

QString AlignText::moved(QStringView removedShown, QStringView removedText, const QString &inserted)
{
    // Qt reports a piece dragged within the text as one change that spans
    // both places: the span comes back turned around the piece, and its
    // line breaks go with it.
    if (removedShown.size() != inserted.size() || removedShown.size() < 2)
        return {};
    const QString twice = removedShown.toString().append(removedShown);
    const qsizetype turn = twice.indexOf(inserted, 1);
    if (turn <= 0 || turn >= removedShown.size())
        return {};
    const qsizetype split = textIndex(removedText, turn);
    return removedText.mid(split).toString().append(removedText.left(split));
}

void AlignText::remember(qsizetype position, const QString &shown, const QString &text)
{
    if (m_removals.size() == kRemembered)
        m_removals.removeFirst();
    m_removals.append({position, shown, text});
}

QString AlignText::restored(qsizetype position, const QString &shown)
{
    // Qt undoes a run of Backspace or Delete presses in one step: a run of
    // removals side by side, newest first, may make up what comes back.
    for (qsizetype newest = m_removals.size() - 1; newest >= 0; --newest) {
        Removal run = m_removals[newest];
        for (qsizetype oldest = newest;;) {
            if (run.position == position && run.shown == shown) {
                m_removals.remove(oldest, newest - oldest + 1);
                return run.text;
            }
            if (--oldest < 0 || run.shown.size() >= shown.size())
                break;
            const Removal &older = m_removals[oldest];
            if (older.position == run.position) {
                run.shown.prepend(older.shown);
                run.text.prepend(older.text);
            } else if (older.position == run.position + run.shown.size()) {
                run.shown.append(older.shown);
                run.text.append(older.text);
            } else {
                break;
            }
        }
    }
    return {};
}

QString AlignText::paragraphsOf(const QString &text)
{
    QString paragraphs = text;
    paragraphs.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    paragraphs.replace(u'\r', u'\n');
    return paragraphs;
}

qsizetype AlignText::textIndex(QStringView text, qsizetype shown)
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
    // Positions remembered before an edit of unknown place no longer hold.
    m_removals.clear();
}
