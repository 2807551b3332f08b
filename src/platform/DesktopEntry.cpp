/*
 * Composes the text of a launcher from a DesktopEntry and saves it as one file. Escaping happens
 * in two layers: argumento quotes each part of the command line, then valor escapes the finished
 * line again as a string value. The order matters, because a reader undoes the layers in reverse.
 */
#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

QString comBarra(QString p)
{
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}

// A value of a string key: line breaks, tabs and backslashes escaped.
QString valor(QString v)
{
    // Backslashes go first; done later, this step would double the ones that the other
    // replacements insert.
    v.replace(u'\\', QStringLiteral("\\\\"));
    v.replace(u'\n', QStringLiteral("\\n"));
    v.replace(u'\r', QStringLiteral("\\r"));
    v.replace(u'\t', QStringLiteral("\\t"));
    return v;
}

// Inside the quotes, a backslash shields the characters that stay special there, and % is doubled
// because a single one starts a field code: 50% becomes "50%%".
QString argumento(const QString &a)
{
    QString q;
    for (const QChar c : a) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            q += u'\\';
        if (c == u'%')
            q += u'%';
        q += c;
    }
    return u'"' + q + u'"';
}

} // namespace

QString desktopFolder()
{
    return comBarra(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString applicationsFolder()
{
    return comBarra(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
}

QString desktopExecLine(const DesktopEntry &entry)
{
    QStringList partes{argumento(entry.program)};
    for (const QString &a : entry.arguments)
        partes << argumento(a);
    return partes.join(u' ');
}

bool writeDesktopEntry(const QString &file, const DesktopEntry &entry)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    // In Exec, the argument a$b is "a\$b" after argumento and "a\\$b" after valor.
    QString texto = QStringLiteral("[Desktop Entry]\nType=Application\nName=") + valor(entry.name)
                    + QStringLiteral("\nExec=") + valor(desktopExecLine(entry)) + u'\n';
    if (!entry.workingDir.isEmpty())
        texto += QStringLiteral("Path=") + valor(entry.workingDir) + u'\n';
    if (!entry.icon.isEmpty())
        texto += QStringLiteral("Icon=") + valor(entry.icon) + u'\n';
    texto += QStringLiteral("Terminal=false\n");
    // QSaveFile writes to a temporary file and replaces the target in commit, so an early return
    // leaves an existing launcher as it was.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0)
        return false;
    // Set before commit, so the launcher never appears under its final name without the execute
    // bit.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                     | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return f.commit();
}

} // namespace platform
