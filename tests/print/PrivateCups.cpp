/*
 * Runs a CUPS scheduler inside this object's temporary folder. start writes cupsd.conf and
 * cups-files.conf there, points this process's CUPS environment at the folder's socket, launches
 * cupsd in the foreground and polls the socket until it accepts a connection. Queue changes and
 * queries then run the administration tools through tool, and those child processes inherit the
 * environment start set. jobDocuments reads the spool directly. stop, which the destructor also
 * calls, terminates the daemon and kills it if it outlives ten seconds.
 */
#include "PrivateCups.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    // Succeeds only when the file opens and every UTF-8 byte is written; a failed write returns
    // -1, which never equals the size.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

// `lpstat -r` exits with 0 even when nothing listens, so readiness is a
// connection that the scheduler's socket accepts.
bool acceptsConnections(const QString &socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    // sun_path also needs room for the terminating zero, so a path filling the whole array is
    // rejected rather than cut short; the zeroed address supplies the terminator after the copy.
    if (size_t(path.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::copy(path.cbegin(), path.cend(), address.sun_path);
    // SOCK_CLOEXEC keeps this probe's descriptor out of any child process started at the same
    // moment.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    // Only the outcome of connect matters, so the descriptor is closed at once either way.
    close(fd);
    return connected;
}

} // namespace

PrivateCups::PrivateCups() = default;

PrivateCups::~PrivateCups()
{
    // stop returns at once when no daemon runs, so destroying an object that never started is
    // harmless.
    stop();
}

bool PrivateCups::installed()
{
    // cupsd is checked at one fixed path, and lpadmin only in /usr/sbin and /usr/bin.
    return QFile::exists(QStringLiteral("/usr/sbin/cupsd")) &&
           !QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {"/usr/sbin", "/usr/bin"})
                .isEmpty();
}

bool PrivateCups::writeConfiguration()
{
    const QString root = m_dir.path();
    // The scheduler's job processes run as lp and must reach the spool.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::ExeOther);
    // mkpath also succeeds on folders that already exist; "client" becomes the client settings
    // root and HOME in start.
    for (const char *sub : {"spool", "tmp", "cache", "state", "log", "client"}) {
        if (!QDir(root).mkpath(QString::fromLatin1(sub)))
            return false;
    }
    // cupsd refuses to run its jobs as root; lp owns the spool as on a real system.
    QString account;
    // Changing owners takes root; otherwise no User or Group lines are written and the folders
    // keep the current owner.
    if (geteuid() == 0) {
        const passwd *lp = getpwnam("lp");
        const group *lpGroup = getgrnam("lp");
        if (!lp || !lpGroup) {
            m_error = QStringLiteral("no lp account to run the scheduler's jobs");
            return false;
        }
        for (const char *sub : {"spool", "tmp"}) {
            // A failed chown leaves m_error empty, so start reports the generic "cannot prepare"
            // message with the folder's path.
            if (chown(QFile::encodeName(root + "/" + sub).constData(), lp->pw_uid,
                      lpGroup->gr_gid) != 0)
                return false;
        }
        account = QStringLiteral("User lp\nGroup lp\nSystemGroup root\n");
    }
    // The scheduler listens only on a socket inside the folder, with no browsing and no web
    // interface. It keeps job files and history so documents stay in the spool after printing, and
    // every request is allowed without authentication.
    const QString daemon = QStringLiteral("Listen %1/cups.sock\n"
                                          "LogLevel warn\n"
                                          "Browsing No\n"
                                          "BrowseLocalProtocols none\n"
                                          "DefaultAuthType None\n"
                                          "WebInterface No\n"
                                          "PreserveJobFiles Yes\n"
                                          "PreserveJobHistory Yes\n"
                                          "<Location />\n  Order allow,deny\n  Allow all\n"
                                          "</Location>\n"
                                          "<Policy default>\n  <Limit All>\n"
                                          "    Order deny,allow\n    Allow all\n"
                                          "  </Limit>\n</Policy>\n")
                               .arg(root);
    const QString files = QStringLiteral("ServerRoot %1\n"
                                         "RequestRoot %1/spool\n"
                                         "TempDir %1/tmp\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "AccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "FileDevice Yes\n")
                              .arg(root) +
                          account;
    // cups-files.conf is written only if cupsd.conf was.
    return writeFile(root + "/cupsd.conf", daemon) && writeFile(root + "/cups-files.conf", files);
}

bool PrivateCups::start()
{
    if (!m_dir.isValid() || !writeConfiguration()) {
        // A message already set by writeConfiguration, such as a missing lp account, is kept.
        if (m_error.isEmpty())
            m_error = QStringLiteral("cannot prepare %1").arg(m_dir.path());
        return false;
    }
    const QString root = m_dir.path();
    // Every CUPS client of this process, Qt's included, talks to this scheduler
    // only and reads no client settings of the machine's.
    qputenv("CUPS_SERVER", QFile::encodeName(root + "/cups.sock"));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(root + "/client"));
    qputenv("HOME", QFile::encodeName(root + "/client"));
    // With these unset, a default printer comes only from the private scheduler. None of these
    // variables is restored, not even by stop.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");

    // The scheduler must not outlive a test that crashes.
    m_daemon.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Merging the channels lets the failure message below show both output streams of the daemon.
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground, so the process QProcess tracks is the scheduler itself; -c
    // and -s name the two files just written.
    m_daemon.start(QStringLiteral("/usr/sbin/cupsd"),
                   {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    if (!m_daemon.waitForStarted()) {
        m_error = QStringLiteral("cupsd does not start");
        return false;
    }
    // Up to 200 tries 50 ms apart, about ten seconds, and the loop ends early once the daemon has
    // exited.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (m_daemon.state() != QProcess::Running)
            break;
        if (acceptsConnections(root + "/cups.sock"))
            return true;
        QThread::msleep(50);
    }
    QFile log(root + "/log/error_log");
    // If the log cannot be opened, readAll yields nothing and the message carries only the
    // daemon's output.
    log.open(QIODevice::ReadOnly);
    m_error =
        QStringLiteral("cupsd is not answering: %1 %2")
            .arg(QString::fromLocal8Bit(m_daemon.readAll()), QString::fromLocal8Bit(log.readAll()));
    stop();
    return false;
}

void PrivateCups::stop()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    // SIGTERM first; after ten seconds SIGKILL, then a second wait with QProcess's default
    // timeout.
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(10000)) {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
}

bool PrivateCups::tool(const QString &program, const QStringList &arguments, QString *output) const
{
    const QString path =
        QStandardPaths::findExecutable(program, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
    if (path.isEmpty())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, arguments);
    // After a 30-second timeout output stays untouched. A process that finishes fills it even when
    // it fails, which lets addQueue quote lpadmin's complaint.
    if (!process.waitForFinished(30000))
        return false;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PrivateCups::addQueue(const QString &name)
{
    QString output;
    // -E enables the queue and makes it accept jobs; its device writes to /dev/null, so only the
    // spool copy remains.
    if (tool(QStringLiteral("lpadmin"), {"-p", name, "-E", "-v", "file:///dev/null", "-m", "raw"},
             &output))
        return true;
    m_error = QStringLiteral("lpadmin refused the queue %1: %2").arg(name, output.trimmed());
    return false;
}

bool PrivateCups::removeQueue(const QString &name)
{
    // Unlike addQueue, this and the next two calls leave m_error unchanged on failure.
    return tool(QStringLiteral("lpadmin"), {"-x", name});
}

bool PrivateCups::setDefault(const QString &name)
{
    return tool(QStringLiteral("lpadmin"), {"-d", name});
}

bool PrivateCups::setAccepting(const QString &name, bool accepting)
{
    return tool(accepting ? QStringLiteral("cupsaccept") : QStringLiteral("cupsreject"), {name});
}

QStringList PrivateCups::jobDocuments() const
{
    const QDir spool(m_dir.filePath(QStringLiteral("spool")));
    QStringList documents;
    // The d*-001 pattern matches the first document file of each job, sorted by file name.
    for (const QString &name : spool.entryList({"d*-001"}, QDir::Files, QDir::Name))
        documents << spool.filePath(name);
    return documents;
}

int PrivateCups::jobCount(const QString &queue) const
{
    QString output;
    // -W all counts finished and pending jobs alike. One non-empty line of output is one job, and
    // a failed lpstat gives -1.
    if (!tool(QStringLiteral("lpstat"), {"-W", "all", "-o", queue}, &output))
        return -1;
    return int(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
}
