/*
 * Starts child programs, waited for or detached, and inspects and ends processes through /proc and
 * signals. runAndWait and startDetached share configure, so both give the child the same
 * directory, environment and empty input. Listing, the running test and terminateProcess rest on
 * readStat, which counts a process that has ended but is not yet reaped as gone.
 * splitWindowsCommandLine stands apart and turns one command text into an argument list.
 */
#include "platform/Process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <climits>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

// Wait after a forced end, in milliseconds; runAndWait also grants it after the polite request.
constexpr int KillWaitMs = 2000;

void configure(QProcess &proc, const QString &program, const QStringList &args, const SpawnOptions &options)
{
    proc.setProgram(program);
    proc.setArguments(args);
    if (!options.workingDir.isEmpty())
        proc.setWorkingDirectory(options.workingDir);
    if (!options.env.isEmpty()) {
        // The given variables are laid over the inherited ones, replacing those of the same name;
        // the child keeps the rest, such as PATH.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QStringList keys = options.env.keys();
        for (const QString &key : keys)
            env.insert(key, options.env.value(key));
        proc.setProcessEnvironment(env);
    }
    // The child reads end of file at once instead of waiting for input.
    proc.setStandardInputFile(QProcess::nullDevice());
}

// Reads /proc/<pid>/stat: the state letter and the kernel's short name.
bool readStat(qint64 pid, char *state, QString *comm)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = f.readAll();
    // The name sits in parentheses and may itself hold ')'.
    const qsizetype open = line.indexOf('(');
    const qsizetype close = line.lastIndexOf(')');
    if (open < 0 || close < open || close + 2 >= line.size())
        return false;
    if (comm)
        *comm = QString::fromUtf8(line.mid(open + 1, close - open - 1));
    if (state)
        *state = line.at(close + 2);
    return true;
}

QString readExeLink(qint64 pid)
{
    const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid));
    char buf[PATH_MAX + 1];
    const ssize_t n = ::readlink(link.constData(), buf, PATH_MAX);
    if (n <= 0)
        return {};
    QString path = QFile::decodeName(QByteArray(buf, n));
    // The kernel adds this suffix when the program file was removed or replaced while running, as
    // in an update; without it the path still compares equal.
    static const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path;
}

// The arguments are separated by zero bytes, so the first ends at the first one. The process can
// set this text itself, and it need not be a full path.
QString readArgv0(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    const qsizetype nul = all.indexOf('\0');
    return QFile::decodeName(nul < 0 ? all : all.left(nul));
}

// Polls, since the process need not be a child of this one. It blocks the thread, and even with ms
// 0 the state is checked once.
bool waitGone(qint64 pid, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (isProcessRunning(pid)) {
        if (clock.elapsed() >= ms)
            return false;
        QThread::msleep(10);
    }
    return true;
}

} // namespace

ProcessResult runAndWait(const QString &program, const QStringList &args, const SpawnOptions &options, int timeoutMs)
{
    ProcessResult result;
    QProcess proc;
    configure(proc, program, args, options);
    // The child's output goes straight to this program's own streams, so the result carries none
    // of it.
    proc.setProcessChannelMode(QProcess::ForwardedChannels);
    proc.start();
    if (!proc.waitForStarted(-1)) {
        result.error = proc.errorString();
        return result;
    }
    result.started = true;

    bool timedOut = false;
    // With an application object, an event loop keeps timers and repaints going during the wait;
    // without one, a blocking wait does. A negative timeoutMs means no limit in either case.
    if (QCoreApplication::instance()) {
        QEventLoop loop;
        QObject::connect(&proc, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        if (timeoutMs >= 0)
            limit.start(timeoutMs);
        // An application quitting also ends nested loops: keep waiting.
        // User input waits until the child is done, so a click cannot start
        // something else meanwhile.
        while (proc.state() != QProcess::NotRunning && !timedOut)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else if (!proc.waitForFinished(timeoutMs < 0 ? -1 : timeoutMs)) {
        // waitForFinished also returns false when the child had already ended, so the state
        // decides whether this was a timeout.
        timedOut = proc.state() != QProcess::NotRunning;
    }

    // Handled before the crash test, because a child ended here by a signal would otherwise be
    // reported as crashed. The two waits can add about 4 seconds to the limit.
    if (timedOut) {
        proc.terminate();
        if (!proc.waitForFinished(KillWaitMs)) {
            proc.kill();
            proc.waitForFinished(KillWaitMs);
        }
        result.timedOut = true;
        result.exitCode = -1;
        result.error = QStringLiteral("timed out after %1 ms").arg(timeoutMs);
        return result;
    }
    if (proc.exitStatus() == QProcess::CrashExit) {
        result.crashed = true;
        // On Unix, QProcess holds the signal number in exitCode after a crash.
        result.signal = proc.exitCode();
        result.exitCode = -1;
        result.error = QStringLiteral("ended by signal %1").arg(result.signal);
        return result;
    }
    result.exitCode = proc.exitCode();
    return result;
}

// Reports only whether the child was started; how it ends is not followed. The process id, or -1.
qint64 startDetached(const QString &program, const QStringList &args, const SpawnOptions &options)
{
    QProcess proc;
    configure(proc, program, args, options);
    qint64 pid = -1;
    if (!proc.startDetached(&pid))
        return -1;
    return pid;
}

QList<ProcessInfo> listProcesses()
{
    QList<ProcessInfo> list;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        char state = 0;
        QString comm;
        // A process may end between the listing and this read; it is then skipped.
        if (!readStat(pid, &state, &comm) || state == 'Z' || state == 'X')
            continue;
        ProcessInfo info;
        info.pid = pid;
        info.exePath = readExeLink(pid);
        // The exe link of another user's process is often unreadable, and kernel threads have
        // neither link nor arguments, so the path falls back to argv[0] and then to the kernel's
        // short name.
        if (info.exePath.isEmpty())
            info.exePath = readArgv0(pid);
        if (info.exePath.isEmpty())
            info.exePath = comm;
        if (info.exePath.isEmpty())
            continue;
        // Without a '/', lastIndexOf gives -1 and the whole text becomes the name.
        info.exeName = info.exePath.mid(info.exePath.lastIndexOf(QLatin1Char('/')) + 1);
        if (info.exeName.isEmpty())
            info.exeName = info.exePath;
        list.append(info);
    }
    return list;
}

QList<ProcessInfo> findProcesses(const QString &nameOrPath)
{
    QList<ProcessInfo> found;
    if (nameOrPath.isEmpty())
        return found;
    const QList<ProcessInfo> all = listProcesses();
    for (const ProcessInfo &p : all) {
        // Compared exactly, case included; a name matches every process running a program so
        // called.
        if (p.exeName == nameOrPath || p.exePath == nameOrPath)
            found.append(p);
    }
    return found;
}

qint64 currentPid()
{
    return ::getpid();
}

bool isProcessRunning(qint64 pid)
{
    char state = 0;
    if (pid <= 0 || !readStat(pid, &state, nullptr))
        return false;
    return state != 'Z' && state != 'X';
}

bool terminateProcess(qint64 pid, const TerminateOptions &options)
{
    // kill treats 0 and negative ids as groups of processes, and a larger id would be cut by the
    // cast: 4294967297 would become 1.
    if (pid <= 0 || pid > INT_MAX)
        return false;
    if (pid == currentPid() && !options.allowSelf)
        return false;
    if (!isProcessRunning(pid))
        return false;
    if (::kill(static_cast<pid_t>(pid), SIGTERM) != 0)
        return false;
    if (waitGone(pid, options.graceMs))
        return true;
    // ESRCH means the process ended just after the wait ran out, which is the wanted outcome.
    if (::kill(static_cast<pid_t>(pid), SIGKILL) != 0 && errno != ESRCH)
        return false;
    return waitGone(pid, KillWaitMs);
}

// Splits at spaces and tabs outside quotes. A quote left open runs to the end of the text, and its
// argument is still returned.
QStringList splitWindowsCommandLine(QStringView text)
{
    QStringList out;
    QString cur;
    bool inArg = false;
    bool inQuotes = false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if ((c == QLatin1Char(' ') || c == QLatin1Char('\t')) && !inQuotes) {
            if (inArg) {
                out.append(cur);
                cur.clear();
                inArg = false;
            }
            ++i;
            continue;
        }
        // Set before the character is examined, so a bare pair of quotes yields an empty argument.
        inArg = true;
        if (c == QLatin1Char('\\')) {
            qsizetype j = i;
            while (j < n && text[j] == QLatin1Char('\\'))
                ++j;
            const qsizetype count = j - i;
            if (j < n && text[j] == QLatin1Char('"')) {
                cur.append(QString(count / 2, QLatin1Char('\\')));
                if (count % 2) {
                    cur.append(QLatin1Char('"'));
                    ++j;
                }
            } else {
                cur.append(QString(count, QLatin1Char('\\')));
            }
            i = j;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // A doubled quote inside a quoted part is one literal quote and the part goes on:
            // "a""b" gives a"b.
            if (inQuotes && i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                cur.append(QLatin1Char('"'));
                i += 2;
                continue;
            }
            inQuotes = !inQuotes;
            ++i;
            continue;
        }
        cur.append(c);
        ++i;
    }
    if (inArg)
        out.append(cur);
    return out;
}

} // namespace platform
