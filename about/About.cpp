#include "About.h"

#include "AppInfo.h"
#include "Beep.h"
#include "FAbout.h"

#include <QApplication>
#include <QPointer>

#include <exception>

namespace {

// The first characters of a text; a character outside the BMP counts once and
// is never split in two.
QString firstCharacters(const QString &text, int count)
{
    qsizetype end = 0;
    for (int kept = 0; kept < count && end < text.size(); ++kept) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() &&
                          text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

} // namespace

TAboutBox::TAboutBox(QObject *owner) : QObject(owner)
{
    setCopyright(AppInfo::copyrightLine());
}

void TAboutBox::setProductName(const QString &value)
{
    m_productName = firstCharacters(value, kMaxLength);
}

void TAboutBox::setVersion(const QString &value)
{
    m_version = firstCharacters(value, kMaxLength);
}

void TAboutBox::setCopyright(const QString &value)
{
    m_copyright = firstCharacters(value, kMaxLength);
}

bool TAboutBox::Execute()
{
    std::unique_ptr<TFAbout> dialog;
    try {
        QWidget *parent = QApplication::activeWindow();
        dialog = m_dialogFactory ? m_dialogFactory(parent) : std::make_unique<TFAbout>(parent);
    } catch (const std::exception &) {
        dialog.reset();
    }
    if (!dialog) {
        // The user gets no dialog and no message: only the beep.
        Beep::beep();
        return false;
    }

    dialog->setTexts(m_productName, m_version, m_copyright);

    // The owner window may go while the dialog runs, and take the dialog with it.
    const QPointer<TFAbout> alive(dialog.get());
    dialog->exec();
    if (!alive)
        (void)dialog.release();
    return false;
}
