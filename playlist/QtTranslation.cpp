#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <array>
#include <cstring>

namespace {

// Qt 6 moved the file type texts of its file dialog into a context that the
// French catalogue of Qt 6.4 does not carry yet, so the dialog's type column
// read "Folder" among French labels. This fills that gap only; everything the
// catalogue knows still comes from it.
class QtCatalogueGaps : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        struct Gap
        {
            const char *context;
            const char *source;
            const char16_t *french;
        };
        static constexpr std::array gaps{
            Gap{"QAbstractFileIconProvider", "Folder", u"Dossier"},
            Gap{"QAbstractFileIconProvider", "File Folder", u"Dossier"},
            Gap{"QAbstractFileIconProvider", "Drive", u"Lecteur"},
            Gap{"QAbstractFileIconProvider", "Shortcut", u"Raccourci"},
        };
        if (!context || !sourceText)
            return {};
        for (const Gap &gap : gaps) {
            if (std::strcmp(context, gap.context) == 0 && std::strcmp(sourceText, gap.source) == 0)
                return QString::fromUtf16(gap.french);
        }
        return {};
    }

    bool isEmpty() const override { return false; }
};

} // namespace

void installQtTranslation(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    // Translators installed later are asked first; the gaps never shadow the
    // catalogue since they answer only for texts it lacks.
    QCoreApplication::installTranslator(translator);
    QCoreApplication::installTranslator(new QtCatalogueGaps(&application));
}
