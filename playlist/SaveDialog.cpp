#include "SaveDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// The extension a bare name gets, by type (index from 0).
QString suffixOf(int index)
{
    static const QString suffixes[] = {QStringLiteral("m3u"), QStringLiteral("txt"),
                                       QStringLiteral("m3u8")};
    return suffixes[index >= 0 && index < 3 ? index : 0];
}

// The type a filter names. With the patterns hidden, Qt reports the filter by
// its visible name alone.
int typeOf(const QString &filter)
{
    const QStringList filters = SaveDialog::nameFilters();
    for (int i = 0; i < filters.size(); ++i) {
        if (filter == filters.at(i) || filter == SaveDialog::typeNames().at(i))
            return i;
    }
    return -1;
}

QString nearestExistingFolder(QString path)
{
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            break;
        path = parent;
    }
    return path;
}

} // namespace

QStringList SaveDialog::typeNames()
{
    return {tr("Fichier PlayList (.m3u)"), tr("Fichier Texte (.txt)"),
            tr("Fichier PlayList UTF-8 (.m3u8)")};
}

QStringList SaveDialog::nameFilters()
{
    const QStringList names = typeNames();
    return {names.at(0) + QStringLiteral(" (*.m3u)"), names.at(1) + QStringLiteral(" (*.txt)"),
            names.at(2) + QStringLiteral(" (*.m3u8)")};
}

bool SaveDialog::execute(QWidget *parent)
{
    QFileDialog dialog(parent, tr("Sauver la Playlist..."));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);

    const QStringList filters = nameFilters();
    int index = qBound(0, m_filterIndex - 1, int(filters.size()) - 1);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.at(index));
    dialog.setDefaultSuffix(suffixOf(index));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &index](const QString &filter) {
                         const int selected = typeOf(filter);
                         if (selected < 0)
                             return;
                         index = selected;
                         dialog.setDefaultSuffix(suffixOf(index));
                     });

    const QFileInfo proposed(m_fileName);
    if (m_fileName.isEmpty()) {
        // A launcher may start the program in a folder the user cannot write
        // to, such as the root: the home folder is then the better start.
        const QString current = QDir::currentPath();
        dialog.setDirectory(QFileInfo(current).isWritable() ? current : QDir::homePath());
    } else if (proposed.absoluteDir().exists()) {
        dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    } else {
        // The name that failed for want of its folder: shown whole, from the
        // nearest folder that exists, so that Enter tries that same path
        // again rather than the bare name in a folder the user never saw.
        dialog.setDirectory(nearestExistingFolder(proposed.absolutePath()));
        if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(QDir::toNativeSeparators(proposed.absoluteFilePath()));
    }

    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    m_fileName = chosen.first();
    m_filterIndex = index + 1;
    return true;
}
