#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace platform {

// Exit statuses travel in 8 bits on Linux: a child's code above 255 arrives
// modulo 256. Programs that must report larger codes write them to a file.
struct ProcessResult
{
    bool started = false;   // false: the program could not be started
    int exitCode = 0;       // valid when exited normally; 0 when not started, -1 after a crash or timeout
    bool crashed = false;   // ended by a signal it did not handle (also a kill by someone else)
    bool timedOut = false;  // still running at the time limit: it was terminated
    int signal = 0;         // the signal that ended a crashed process, when known
    QString error;          // why it could not be started, or how it ended abnormally

    bool exitedNormally() const { return started && !crashed && !timedOut; }
};

struct SpawnOptions
{
    QString workingDir;           // empty: the current folder
    QProcessEnvironment env;      // variables added to (or replacing) the inherited ones; empty: inherit as is
    bool newConsole = false;      // no meaning on Linux; kept so callers can say what they asked for
};

// Starts program with an argument vector (never through a shell) and waits
// for it while Qt events other than user input keep being processed. timeoutMs < 0 waits without
// limit; at the limit the child gets SIGTERM, then SIGKILL, and the result
// says timedOut. Standard input is /dev/null; output goes to ours.
ProcessResult runAndWait(const QString &program, const QStringList &args,
                         const SpawnOptions &options = {}, int timeoutMs = -1);

// Starts program detached (it outlives us); its pid, or -1 when it could not start.
qint64 startDetached(const QString &program, const QStringList &args, const SpawnOptions &options = {});

struct ProcessInfo
{
    qint64 pid = 0;
    QString exePath;   // full path of the executable; when unreadable, argv[0] or the kernel's name
    QString exeName;   // file name of exePath
};

// Running processes (zombies excluded), this one included, read from /proc.
// exePath and exeName are never empty.
QList<ProcessInfo> listProcesses();

// Processes whose exeName or exePath equals nameOrPath exactly (case-sensitive).
QList<ProcessInfo> findProcesses(const QString &nameOrPath);

qint64 currentPid();

// true while pid names a running (non-zombie) process.
bool isProcessRunning(qint64 pid);

struct TerminateOptions
{
    int graceMs = 2000;       // time allowed after SIGTERM before SIGKILL
    bool allowSelf = false;   // our own pid is refused unless this is set
};

// SIGTERM, then SIGKILL when the process is still there after the grace
// period. true when the process is gone at the end; false for pid <= 0, a
// pid that does not exist, our own pid (unless allowed), or a refusal by the system.
bool terminateProcess(qint64 pid, const TerminateOptions &options = {});

// Splits a Windows parameter text into arguments the way Windows programs
// do: blanks and tabs separate, double quotes group ("" inside quotes is a
// quote), 2n backslashes before a quote give n and the quote counts, 2n+1
// give n and a literal quote; other backslashes are literal.
QStringList splitWindowsCommandLine(QStringView text);

} // namespace platform
