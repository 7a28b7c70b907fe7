#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The playlist named on the command line (Qt has taken its own options out).
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    // arguments as QCoreApplication::arguments() gives them, the program first.
    explicit CommandLine(const QStringList &arguments);

    // The file to open, as a full path; empty when none is named.
    const QString &playlist() const { return m_playlist; }
    // A line for standard error about names given beyond the first; empty
    // when there are none.
    QString ignoredNote() const;

private:
    QString m_playlist;
    QStringList m_ignored;
};
