#pragma once

#include <QString>

#include <functional>

// The playlist's entry state and the rules that turn a typed title into a
// numbered track line. The main window shows this state; nothing here needs a
// window, so the rules can be driven directly.
class TrackEntry
{
public:
    enum class Focus
    {
        Unchanged,
        Title,
        List
    };

    // What the last entry step did, so the window can update only what changed.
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

    // Shows the appended line and counts the display lines of the whole list
    // text (a wrapped line counts once per display line).
    using LineCounter = std::function<int(const QString &listText, const QString &appendedLine)>;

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
    // an integer.
    StepResult enterTitle(const LineCounter &countDisplayLines);

    // The New command's reset. Returns true when the list text was emptied
    // (an empty list is not replaced).
    bool clearPlaylist();

    // A change the user typed into the unlocked list.
    void setListTextFromUser(const QString &text);

    int extensionIndex() const { return m_extensionIndex; }
    void setExtensionIndex(int index) { m_extensionIndex = index; }
    const QString &numberText() const { return m_numberText; }
    void setNumberText(const QString &text) { m_numberText = text; }
    const QString &titleText() const { return m_titleText; }
    void setTitleText(const QString &text) { m_titleText = text; }
    const QString &listText() const { return m_listText; }
    bool listReadOnly() const { return m_listReadOnly; }
    bool modified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }
    bool verticalScrollBar() const { return m_verticalScrollBar; }
    const QString &status() const { return m_status; }

    // The change rule, run after every change of the list text: a non-empty
    // list is marked modified.
    void listChanged();

private:
    int m_extensionIndex = 0;
    QString m_numberText = QStringLiteral("01");
    QString m_titleText;
    QString m_listText;
    bool m_listReadOnly = true;
    bool m_modified = false;
    bool m_verticalScrollBar = false;
    QString m_status = statusText(0);
};
