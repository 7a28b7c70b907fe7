#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGHUP, the ends a session or systemd sends, turned into a Qt
// signal on the user-interface thread. The signal handler only writes one byte
// to a pipe; everything else happens in the event loop.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
