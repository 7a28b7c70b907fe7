#pragma once

#include <QList>
#include <QtGlobal>

class HelpWindow;

// Our stand-in for the HTML Help engine, reached through one entry point
// shaped as the platform's.
inline constexpr unsigned HH_DISPLAY_TOPIC = 0;
inline constexpr unsigned HH_CLOSE_ALL = 18;

// HH_DISPLAY_TOPIC opens the file at its default topic (or raises the window
// already showing it) and returns that window's handle; HH_CLOSE_ALL closes
// every help window. Any other command, and any call while the engine is not
// loaded, does nothing and returns 0. The owner window and data are unused:
// help windows belong to no other window.
quintptr HtmlHelpA(quintptr ownerWindow, const char *file, unsigned command, quintptr data);

class HelpEngine
{
public:
    // Loading touches nothing on disk: it only makes the entry point answer.
    static void load();
    // Closes what is still open; call it while the application object lives.
    static void unload();
    static bool isLoaded();

    // The help windows that are open now.
    static QList<HelpWindow *> windows();
};

// Holds the engine loaded for its own lifetime. main() keeps one after the
// application object and before the main window, so the engine outlives the
// main window and is gone before the application object.
class HelpEngineLoader
{
public:
    HelpEngineLoader() { HelpEngine::load(); }
    ~HelpEngineLoader() { HelpEngine::unload(); }
    HelpEngineLoader(const HelpEngineLoader &) = delete;
    HelpEngineLoader &operator=(const HelpEngineLoader &) = delete;
};
