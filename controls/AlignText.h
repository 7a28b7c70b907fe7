#pragma once

#include <QString>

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
    // Takes the paragraphs as now shown, after an edit of the user's.
    void followShown(const QString &shown);

    // The paragraphs a text is shown as.
    static QString paragraphsOf(const QString &text);
    // Where the text stands after the given number of shown characters.
    static qsizetype textIndex(const QString &text, qsizetype shown);
    // Lines joined with nothing between them: each CR goes together with
    // the character after it, normally its LF; an LF without a CR stays.
    static QString withoutLineBreaks(QString text);

private:
    QString m_text;
    QString m_shown;
};
