/*
 * Hands an existing document to a configurable opener program. The path passes a suffix test, is
 * resolved through links and is tested again, and only the resolved path goes to the opener. The
 * program and its leading arguments are shared state behind one mutex, held just long enough to
 * copy or replace them.
 */
#include "platform/Shell.h"

#include "platform/Process.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace platform {

namespace {

QMutex openerMutex;
QString openerProgram = QStringLiteral("xdg-open");
QStringList openerArgs;

bool isDocumentName(const QString &path)
{
    static const char *const suffixes[] = {".html", ".htm", ".pdf", ".txt"};
    for (const char *s : suffixes) {
        if (path.endsWith(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool openDocument(const QString &path)
{
    if (path.isEmpty() || !isDocumentName(path))
        return false;
    const QFileInfo fi(path);
    if (!fi.isFile())
        return false;
    const QString target = fi.canonicalFilePath();
    // A link "notes.txt" pointing to "run.sh" passes the first test and is refused here; an empty
    // target means the file could not be resolved.
    if (target.isEmpty() || !isDocumentName(target))
        return false;

    QString program;
    QStringList args;
    {
        QMutexLocker lock(&openerMutex);
        program = openerProgram;
        args = openerArgs;
    }
    // The path checked above; being absolute, it never reads as an option.
    args.append(target);
    return startDetached(program, args) > 0;
}

void setDocumentOpener(const QString &program, const QStringList &leadingArgs)
{
    QMutexLocker lock(&openerMutex);
    openerProgram = program.isEmpty() ? QStringLiteral("xdg-open") : program;
    openerArgs = leadingArgs;
}

} // namespace platform
