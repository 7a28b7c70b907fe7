#pragma once

#include <QString>

// The playlist's entry state and the rules that turn a typed title into a
// numbered track line. The list text itself lives in the list that shows it;
// the rules need only the line to append and the list's display-line count,
// so they can be driven without a window.
class TrackEntry
{
public:
    enum class Focus
    {
        Title,
        List
    };

    // What the entry step asks of the window. An appended step is done in two
    // halves: the window appends the line and counts the list's display
    // lines, and lineAppended() takes that count for the rest of the rules.
    enum class StepKind
    {
        Appended,
        Escaped
    };
    struct StepResult
    {
        StepKind kind = StepKind::Appended;
        QString appendedLine; // the track line with its CR LF, when appended
        Focus focus = Focus::Title;
    };

    static constexpr int kScrollBarThreshold = 18;
    static inline const QString kEscapeTitle = QStringLiteral("x");

    static QString extensionFor(int index);
    static QString trackLine(const QString &numberText, const QString &title,
                             const QString &extension);
    // Throws EConvertError with "'%s' n'est pas une valeur entière correcte".
    static qint64 convertNumber(const QString &numberText);
    // The number text that follows n: a leading zero for 1 to 9 only.
    static QString nextNumberText(qint64 n);
    static QString statusText(int count);
    // The number field's key filter: digits and backspace pass, all else becomes 15.
    static char filterKey(char c);

    // The entry step, run each time the title field is left. Throws
    // EConvertError, before anything has changed, when the number text is not
    // an integer. Nothing but the escape changes the state here: an appended
    // step waits for lineAppended().
    StepResult enterTitle();
    // The rest of an appended step, once its line is at the end of the list
    // and the list counts displayLines: the mark, the scroll bar, the next
    // number, the emptied title, the status and the lock.
    void lineAppended(int displayLines);

    // The New command's reset. Returns true when the list text is to be
    // emptied (an empty list is not replaced, so its mark stays).
    bool clearPlaylist(bool listEmpty);

    // A playlist read back from a file now fills the list, which counts
    // displayLines: the given next number, an empty title, no modified mark,
    // the lock, and the scroll bar and status as an entry step sets them.
    void playlistOpened(const QString &nextNumberText, int displayLines);

    // A change the user typed into the unlocked list.
    void listEditedByUser();

    int extensionIndex() const { return m_extensionIndex; }
    void setExtensionIndex(int index) { m_extensionIndex = index; }
    const QString &numberText() const { return m_numberText; }
    void setNumberText(const QString &text) { m_numberText = text; }
    const QString &titleText() const { return m_titleText; }
    void setTitleText(const QString &text) { m_titleText = text; }
    bool listReadOnly() const { return m_listReadOnly; }
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    bool verticalScrollBar() const { return m_verticalScrollBar; }
    const QString &status() const { return m_status; }
    // What the list showed when a recovery copy was written.
    void restoreView(bool listReadOnly, bool verticalScrollBar, const QString &status);

private:
    int m_extensionIndex = 0;
    QString m_numberText = QStringLiteral("01");
    QString m_titleText;
    // The number that follows the one converted by the pending appended step.
    QString m_pendingNumberText;
    bool m_listReadOnly = true;
    bool m_modified = false;
    bool m_verticalScrollBar = false;
    QString m_status = statusText(0);
};
