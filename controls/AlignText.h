#pragma once

#include <QList>
#include <QString>

#include <optional>

// The text of an aligned edit exactly as written, beside the paragraphs a
// text widget shows it as. A lone CR, a lone LF and a CR LF each end one
// shown paragraph; edits of the shown paragraphs are followed into the kept
// text without touching the line breaks they leave alone.
class AlignText
{
public:
    const QString &text() const { return m_text; }
    // The paragraphs, separated by LF, that the text is shown as.
    const QString &shown() const { return m_shown; }

    void setText(const QString &text);

    // An edit of the shown paragraphs as a text widget reports it: `added`
    // characters from `position` took the place of `removed`, leaving
    // `shownLength` characters.
    struct Change
    {
        qsizetype position = 0;
        qsizetype removed = 0;
        qsizetype added = 0;
        bool operator==(const Change &) const = default;
    };
    // The reported edit made to agree with the shown text, or none when it
    // cannot be placed and the edit must be found by comparing.
    std::optional<Change> placed(Change reported, qsizetype shownLength) const;
    // An edit of the shown paragraphs: the `removed` shown characters from
    // `position` gave way to `inserted` (LF between paragraphs). It lands at
    // the same place in the kept text; a line break it adds is CR LF, except
    // that undoing a removal brings back the line breaks it took. False, and
    // nothing changes, when the range lies outside the shown text.
    bool replaceShown(qsizetype position, qsizetype removed, const QString &inserted,
                      bool undoing = false);
    // Takes the paragraphs as now shown, after an edit of the user's whose
    // place is not known: the changed stretch is found by comparing.
    void followShown(const QString &shown);

    // The paragraphs a text is shown as.
    static QString paragraphsOf(const QString &text);
    // Where the text stands after the given number of shown characters.
    static qsizetype textIndex(QStringView text, qsizetype shown);
    // Lines joined with nothing between them: each CR goes together with
    // the character after it, normally its LF; an LF without a CR stays.
    static QString withoutLineBreaks(QString text);

private:
    // A removal that an undo may bring back, with the line breaks it took.
    struct Removal
    {
        qsizetype position = 0;
        QString shown;
        QString text;
    };
    void remember(qsizetype position, const QString &shown, const QString &text);
    // The kept form of a span that came back turned around, as a piece
    // dragged within it leaves it; null when it did not.
    static QString moved(QStringView removedShown, QStringView removedText,
                         const QString &inserted);
    // The kept form of shown text that an undo puts back at a position.
    QString restored(qsizetype position, const QString &shown);

    QString m_text;
    QString m_shown;
    QList<Removal> m_removals;
};
