#pragma once

class QSessionManager;

// What the window asks of the session manager when the desktop session ends.
// Qt's own manager cannot be made outside a real session, so the window talks
// to it through this, and a test can stand in for it.
class SessionEnd
{
public:
    virtual ~SessionEnd() = default;
    // May the program ask the user now? Asking may wait for the manager's turn.
    virtual bool allowsInteraction() = 0;
    // The program has finished asking and lets the session end.
    virtual void release() = 0;
    // The user refused: the session should not end.
    virtual void cancel() = 0;
};

// The desktop's session manager, as Qt hands it over.
class QtSessionEnd : public SessionEnd
{
public:
    explicit QtSessionEnd(QSessionManager &manager) : m_manager(manager) {}
    bool allowsInteraction() override;
    void release() override;
    void cancel() override;

private:
    QSessionManager &m_manager;
};
