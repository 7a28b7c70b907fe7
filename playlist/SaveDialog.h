#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QWidget;

// The save dialog the main window keeps for its life: Qt's own file dialog, so
// that it looks and speaks the same (French) everywhere. It proposes a name,
// completes a bare name with the selected type's extension and remembers the
// type of the last confirmed save.
class SaveDialog
{
    Q_DECLARE_TR_FUNCTIONS(SaveDialog)

public:
    // The file types, in their order, as the user reads them and as Qt's filters;
    // the first is selected until a save is confirmed with another.
    static QStringList typeNames();
    static QStringList nameFilters();

    // The proposed name: a full path opens its folder with its name in the name
    // field, or, when that folder does not exist, the nearest folder that does
    // with the whole path in the name field; an empty one opens the current
    // folder with an empty name.
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // After a confirmed dialog, the full path chosen.
    QString fileName() const { return m_fileName; }

    // The selected type: 1 for the playlist, 2 for plain text, 3 for the UTF-8
    // playlist.
    int filterIndex() const { return m_filterIndex; }
    // A playlist taken back from a file: the next showing starts with that
    // file's type, as after a confirmed save of it.
    void setFilterIndex(int index) { m_filterIndex = index; }

    // Shows the dialog, modal, and returns whether the user confirmed it.
    bool execute(QWidget *parent);

private:
    QString m_fileName;
    int m_filterIndex = 1;
};
