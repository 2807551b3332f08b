#pragma once

#include <QString>
#include <QStringList>

namespace Utils {

// A running process matches `name` (compared in upper case) when its file
// name or full path equals it, when `name` contains its full path, or when
// `name` is a path whose last component is its file name.
bool FindTask(const QString &name);
int FindCountTask(const QString &name);
// Terminates every matching process but our own; the result of the last
// termination, false when none matched.
bool KillTask(const QString &name);

// Runs the program with its folder as working folder and waits (pumping
// events) for its end. False, with exitCode 0, when it could not start.
// `showMode` has no meaning here and is ignored.
bool ExecAndWait(const QString &program, const QStringList &arguments, int showMode, int &exitCode);
// The same with the arguments in one text, split like a command line:
// blanks separate, double quotes group (QProcess::splitCommand). No shell.
bool ExecAndWait(const QString &program, const QString &parameters, int showMode, int &exitCode);

} // namespace Utils
