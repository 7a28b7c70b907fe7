#include "HtmlHelp.h"

#include "HelpWindow.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace {

bool g_loaded = false;
QList<QPointer<HelpWindow>> g_windows;

// Windows close themselves when the user closes them; forget those.
void prune()
{
    g_windows.removeIf([](const QPointer<HelpWindow> &w) { return w.isNull(); });
}

QString keyOf(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

quintptr displayTopic(const char *file)
{
    const QString path = QString::fromLocal8Bit(file ? file : "");
    const QString key = keyOf(path);
    prune();
    for (const QPointer<HelpWindow> &window : std::as_const(g_windows)) {
        // A window the user has just closed is on its way out: open a new one.
        if (window->isVisible() && keyOf(window->filePath()) == key) {
            window->showNormal();
            window->raise();
            window->activateWindow();
            return static_cast<quintptr>(window->winId());
        }
    }
    auto *window = new HelpWindow(path);
    g_windows.append(window);
    window->show();
    window->raise();
    window->activateWindow();
    return static_cast<quintptr>(window->winId());
}

void closeAll()
{
    // Deleted at once: at shut-down no event loop is left to delete them later.
    const QList<QPointer<HelpWindow>> windows = std::exchange(g_windows, {});
    for (const QPointer<HelpWindow> &window : windows) {
        if (window) {
            window->close();
            delete window.data();
        }
    }
}

} // namespace

quintptr HtmlHelpA(quintptr ownerWindow, const char *file, unsigned command, quintptr data)
{
    Q_UNUSED(ownerWindow);
    Q_UNUSED(data);
    if (!g_loaded)
        return 0;
    switch (command) {
    case HH_DISPLAY_TOPIC:
        return displayTopic(file);
    case HH_CLOSE_ALL:
        closeAll();
        return 0;
    default:
        return 0;
    }
}

void HelpEngine::load()
{
    g_loaded = true;
}

void HelpEngine::unload()
{
    // Widgets cannot outlive the application object; had it gone first, its
    // windows are left alone rather than deleted too late.
    if (QCoreApplication::instance())
        closeAll();
    else
        g_windows.clear();
    g_loaded = false;
}

bool HelpEngine::isLoaded()
{
    return g_loaded;
}

QList<HelpWindow *> HelpEngine::windows()
{
    prune();
    QList<HelpWindow *> open;
    for (const QPointer<HelpWindow> &window : std::as_const(g_windows))
        open.append(window.data());
    return open;
}
