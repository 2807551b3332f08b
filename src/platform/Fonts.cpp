/*
 * Finds or creates the user's font folder from the environment and has fontconfig rescan a folder
 * by running fc-cache and waiting for it.
 */
#include "platform/Fonts.h"

#include "platform/Process.h"

#include <QDir>

namespace platform {

QString userFontFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset; used as it is, it would depend on the current
    // directory.
    if (data.isEmpty() || !QDir::isAbsolutePath(data)) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty() || !QDir::isAbsolutePath(home))
            return {};
        data = home + QStringLiteral("/.local/share");
    }
    const QString folder = QDir::cleanPath(data + QStringLiteral("/fonts"));
    if (!QDir().mkpath(folder))
        return {};
    return folder + u'/';
}

bool refreshFontCache(const QString &folder)
{
    // Also catches the empty result of a failed userFontFolder.
    if (folder.isEmpty())
        return false;
    const ProcessResult r = runAndWait(QStringLiteral("fc-cache"), {QDir(folder).absolutePath()}, {}, 120000);
    return r.exitedNormally() && r.exitCode == 0;
}

} // namespace platform
