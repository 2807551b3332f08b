/*
 * Finds running processes by name, to test for, count or end them, and starts programs and waits
 * for their end. FindTask, FindCountTask and KillTask all work on the list built by matching(), so
 * they agree on what counts as a match.
 */
#include "foundation/utils/Processes.h"

#include "platform/Process.h"

#include <QFileInfo>

#include <algorithm>

namespace Utils {

namespace {

QString lastComponent(const QString &path)
{
    // Accepts both separators, even mixed. With neither, both searches give -1 and the whole text
    // is returned.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

bool matches(const platform::ProcessInfo &p, const QString &upperName)
{
    const QString exeName = p.exeName.toUpper();
    const QString exePath = p.exePath.toUpper();
    // Every string contains the empty string, so without this test a process with no known path
    // would match any name.
    if (exeName.isEmpty() || exePath.isEmpty())
        return false;
    // The contains() test lets a name with arguments match: "C:\APP\X.EXE /S" contains the path
    // "C:\APP\X.EXE".
    return exeName == upperName || exePath == upperName || upperName.contains(exePath)
        || lastComponent(upperName) == exeName;
}

QList<platform::ProcessInfo> matching(const QString &name)
{
    QList<platform::ProcessInfo> found;
    const QString upperName = name.toUpper();
    if (upperName.isEmpty())
        return found;
    for (const platform::ProcessInfo &p : platform::listProcesses()) {
        if (matches(p, upperName))
            found << p;
    }
    return found;
}

} // namespace

bool FindTask(const QString &name)
{
    return !matching(name).isEmpty();
}

int FindCountTask(const QString &name)
{
    return int(matching(name).size());
}

bool KillTask(const QString &name)
{
    bool result = false;
    const qint64 self = platform::currentPid();
    for (const platform::ProcessInfo &p : matching(name)) {
        // Our own process is passed over, or a program looking for other copies of itself would
        // end itself first.
        if (p.pid != self)
            result = platform::terminateProcess(p.pid);
    }
    return result;
}

bool ExecAndWait(const QString &program, const QStringList &arguments, int showMode, int &exitCode)
{
    Q_UNUSED(showMode);
    platform::SpawnOptions options;
    options.workingDir = QFileInfo(program).absolutePath();
    options.newConsole = true;
    const platform::ProcessResult r = platform::runAndWait(program, arguments, options);
    if (!r.started) {
        exitCode = 0;
        return false;
    }
    exitCode = r.exitCode;
    return true;
}

bool ExecAndWait(const QString &program, const QString &parameters, int showMode, int &exitCode)
{
    return ExecAndWait(program, platform::splitWindowsCommandLine(parameters), showMode, exitCode);
}

} // namespace Utils
