#include "About.h"

#include "AppInfo.h"
#include "Beep.h"
#include "FAbout.h"

#include <QApplication>

namespace {

TAboutBox::DialogFactory &factory()
{
    static TAboutBox::DialogFactory f;
    return f;
}

QString cut(const QString &text)
{
    return text.left(TAboutBox::kMaxLength);
}

} // namespace

TAboutBox::TAboutBox(QObject *owner) : QObject(owner), m_copyright(AppInfo::copyrightLine())
{
}

void TAboutBox::setProductName(const QString &text)
{
    m_productName = cut(text);
}

void TAboutBox::setVersion(const QString &text)
{
    m_version = cut(text);
}

void TAboutBox::setCopyright(const QString &text)
{
    m_copyright = cut(text);
}

void TAboutBox::setDialogFactory(DialogFactory f)
{
    factory() = std::move(f);
}

bool TAboutBox::Execute()
{
    std::unique_ptr<TFAbout> dialog;
    try {
        dialog = factory() ? factory()() : std::make_unique<TFAbout>(QApplication::activeWindow());
    } catch (const std::exception &) {
        dialog.reset();
    }
    if (!dialog) {
        Beep::beep();
        return false;
    }
    dialog->setTexts(m_productName, m_version, m_copyright);
    dialog->exec();
    return false;
}
