#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A launcher of the desktop (an XDG desktop entry, Type=Application).
struct DesktopEntry
{
    QString name;        // Name=
    QString program;     // absolute path of the program started
    QStringList arguments;
    QString workingDir;  // Path=; empty: none
    QString icon;        // Icon=; empty: none
};

// The user's desktop folder (XDG_DESKTOP_DIR, else ~/Desktop) and the
// folder of the user's launchers ($XDG_DATA_HOME/applications), each with a
// trailing '/'.
QString desktopFolder();
QString applicationsFolder();

// The Exec= value: the program and its arguments, each quoted as the
// desktop entry format asks.
QString desktopExecLine(const DesktopEntry &entry);

// Writes the entry to `file` (its folder created when missing), complete or
// not at all, executable by its owner as desktops require of launchers.
bool writeDesktopEntry(const QString &file, const DesktopEntry &entry);

} // namespace platform
