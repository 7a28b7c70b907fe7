#include "TrackEntry.h"

#include "AppError.h"

#include <QObject>

#include <limits>

QString TrackEntry::extensionFor(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral(".mp3");
    case 1:
        return QStringLiteral(".wma");
    case 2:
        return QStringLiteral(".wav");
    default:
        return QString();
    }
}

QString TrackEntry::trackLine(const QString &numberText, const QString &title,
                              const QString &extension)
{
    return numberText + QStringLiteral(". ") + title + extension + QStringLiteral("\r\n");
}

qint64 TrackEntry::convertNumber(const QString &numberText)
{
    // Only an optional sign and ASCII digits; 64 bits so that no number the
    // field can reach wraps around.
    bool ok = false;
    const QString &text = numberText;
    bool wellFormed = !text.isEmpty();
    for (qsizetype i = 0; i < text.size() && wellFormed; ++i) {
        const QChar c = text[i];
        const bool sign = i == 0 && (c == u'-' || c == u'+') && text.size() > 1;
        wellFormed = sign || (c >= u'0' && c <= u'9');
    }
    const qint64 n = wellFormed ? text.toLongLong(&ok, 10) : 0;
    if (!ok)
        throw EConvertError(
            QObject::tr("'%1' n'est pas une valeur entière correcte").arg(numberText));
    return n;
}

QString TrackEntry::nextNumberText(qint64 n)
{
    // The largest 64-bit number still has a successor in text; converting that
    // text next time fails like any other number too large for the field.
    if (n == std::numeric_limits<qint64>::max())
        return QStringLiteral("9223372036854775808");
    const qint64 m = n + 1;
    if (m >= 1 && m <= 9)
        return QStringLiteral("0") + QString::number(m);
    return QString::number(m);
}

QString TrackEntry::statusText(int count)
{
    if (count == 1)
        return QObject::tr("Playlist : %1 titre").arg(count);
    return QObject::tr("Playlist : %1 titres").arg(count);
}

char TrackEntry::filterKey(char c)
{
    if (c == 8 || (c >= '0' && c <= '9'))
        return c;
    return 15;
}

TrackEntry::StepResult TrackEntry::enterTitle()
{
    const QString extension = extensionFor(m_extensionIndex);

    if (m_titleText == kEscapeTitle) {
        m_titleText.clear();
        m_listReadOnly = false;
        return {StepKind::Escaped, QString(), Focus::List};
    }

    // On purpose, a bad number adds no line: converted first, it leaves the list untouched.
    const qint64 n = convertNumber(m_numberText);
    m_pendingNumberText = nextNumberText(n);
    return {StepKind::Appended, trackLine(m_numberText, m_titleText, extension), Focus::Title};
}

void TrackEntry::lineAppended(int displayLines)
{
    // The appended line leaves the list non-empty, so it counts as modified.
    m_modified = true;
    m_verticalScrollBar = displayLines >= kScrollBarThreshold;
    m_numberText = m_pendingNumberText;
    m_titleText.clear();
    m_status = statusText(displayLines);
    m_listReadOnly = true;
}

bool TrackEntry::clearPlaylist(bool listEmpty)
{
    m_numberText = QStringLiteral("01");
    m_titleText.clear();
    // An empty list is not replaced, so its mark stays as it was.
    if (!listEmpty)
        m_modified = false;
    m_listReadOnly = true;
    m_verticalScrollBar = false;
    m_status = statusText(0);
    return !listEmpty;
}

void TrackEntry::playlistOpened(const QString &nextNumberText, int displayLines)
{
    // What the file holds is saved already: only a change made after it counts.
    m_modified = false;
    m_verticalScrollBar = displayLines >= kScrollBarThreshold;
    m_numberText = nextNumberText;
    m_titleText.clear();
    m_status = statusText(displayLines);
    m_listReadOnly = true;
}

void TrackEntry::listEditedByUser()
{
    // Also when the edit emptied the list: what was there is gone unsaved.
    m_modified = true;
}

void TrackEntry::restoreView(bool listReadOnly, bool verticalScrollBar, const QString &status)
{
    m_listReadOnly = listReadOnly;
    m_verticalScrollBar = verticalScrollBar;
    m_status = status;
}
