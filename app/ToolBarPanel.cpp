/*
 * Gives the tool panel and the separator the roles a screen reader announces by installing an
 * accessibility factory that Qt consults per object; either constructor installs it.
 */
#include "ToolBarPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

QAccessibleInterface *toolBarAccessible(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1StringView(ToolBarPanel::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::ToolBar);
    if (className == QLatin1StringView(ToolSeparator::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    return nullptr;
}

void installAccessibleFactory()
{
    // The static local runs the lambda only once, however many panels or separators are built, so
    // the factory is installed a single time.
    static const bool installed = [] {
        QAccessible::installFactory(toolBarAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

ToolBarPanel::ToolBarPanel(QWidget *parent) : QWidget(parent)
{
    installAccessibleFactory();
}

ToolSeparator::ToolSeparator(QWidget *parent) : QFrame(parent)
{
    installAccessibleFactory();
}
