#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A CUPS scheduler of the test's own: configuration, spool and socket live in a
// temporary folder, so the machine's printing setup is never read or changed.
// Raw queues print to /dev/null and the spool keeps each job's document.
class PrivateCups
{
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    static bool installed();
    // Starts the scheduler and points this process's CUPS clients at it. On
    // failure, error() tells why.
    bool start();
    void stop();
    QString error() const { return m_error; }

    bool addQueue(const QString &name);
    bool removeQueue(const QString &name);
    bool setDefault(const QString &name);
    bool setAccepting(const QString &name, bool accepting);

    // Documents handed over so far, oldest first.
    QStringList jobDocuments() const;
    // Jobs sent to one queue, finished or not.
    int jobCount(const QString &queue) const;

private:
    bool tool(const QString &program, const QStringList &arguments,
              QString *output = nullptr) const;
    bool writeConfiguration();

    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_error;
};
