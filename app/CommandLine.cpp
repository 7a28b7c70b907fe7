#include "CommandLine.h"

#include <QFileInfo>

CommandLine::CommandLine(const QStringList &arguments)
{
    QStringList names = arguments.mid(1);
    // An empty argument names nothing: as a path it would be the current folder.
    names.removeAll(QString());
    if (names.isEmpty())
        return;
    m_playlist = QFileInfo(names.takeFirst()).absoluteFilePath();
    m_ignored = names;
}

QString CommandLine::ignoredNote() const
{
    if (m_ignored.isEmpty())
        return {};
    return tr("Sillonet : un seul fichier s'ouvre à la fois ; ignoré : %1")
        .arg(m_ignored.join(QStringLiteral(", ")));
}
