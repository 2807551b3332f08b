#pragma once

#include "platform/Process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <functional>

namespace platformtest {

inline QString childProgram()
{
    return QStringLiteral(Q_PLATFORM_CHILD);
}

// Processes events until pred holds or ms pass; the last value of pred.
inline bool waitUntil(const std::function<bool()> &pred, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// What the child's "record" mode wrote: cwd, the test variable, then the arguments.
inline QStringList readRecord(const QString &file, int expectedFields)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    if (all.count('\0') < expectedFields)
        return {};
    QStringList out;
    for (const QByteArray &part : all.split('\0'))
        out.append(QString::fromUtf8(part));
    out.removeLast();   // after the last NUL
    return out;
}

// Ends a detached child when the test leaves, also after a failed assertion
// (a child left running would hold the test's output open).
class ChildGuard
{
public:
    explicit ChildGuard(qint64 pid) : m_pid(pid) {}
    ~ChildGuard()
    {
        if (m_pid > 0 && platform::isProcessRunning(m_pid))
            platform::terminateProcess(m_pid, {200, false});
    }
    ChildGuard(const ChildGuard &) = delete;
    ChildGuard &operator=(const ChildGuard &) = delete;

private:
    qint64 m_pid;
};

} // namespace platformtest
