/*
 * Maps file names and paths written the Windows way onto a case-sensitive file system, and lists,
 * resolves and deletes what is found there. findFileCaseInsensitive and toNative both walk a path
 * from the top, asking matchEntry for the real spelling of each component; the first gives up at a
 * missing one, the second keeps the rest as written. Relative paths in toNative start at
 * programFolder, which is worked out once per process unless an override, guarded by folderMutex,
 * is set.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace platform {

namespace {

// An empty name just adds the trailing '/', which the program folder code uses.
QString join(const QString &dir, const QString &name)
{
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

// Names equal but for case are ordered by code point, "A" before "a", so the outcome of a sort
// does not depend on the order in which the directory lists them.
bool nameLess(const QString &a, const QString &b)
{
    const int c = QString::compare(a.toCaseFolded(), b.toCaseFolded(), Qt::CaseSensitive);
    return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// exists() follows links and is false for a dangling one; the second test lets such a link count
// as an entry.
bool present(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() || fi.isSymLink();
}

// The entry of dir named component, exactly or else without regard to case; empty when none.
QString matchEntry(const QString &dir, const QString &component)
{
    if (present(join(dir, component)))
        return component;
    const QString folded = component.toCaseFolded();
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::NoSort);
    std::sort(names.begin(), names.end(), nameLess);
    for (const QString &n : names) {
        if (n.toCaseFolded() == folded)
            return n;
    }
    return {};
}

// Matches without recursion by remembering the last '*' and where its run ends. For "accd" and
// "*cd", the first c matches, the second fails against d, so the run grows to "ac" and "cd" then
// matches. Case is not folded here; the caller does it.
bool wildMatch(QStringView s, QStringView p)
{
    qsizetype si = 0, pi = 0, star = -1, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == QLatin1Char('?') || p[pi] == s[si])) {
            ++si;
            ++pi;
        } else if (pi < p.size() && p[pi] == QLatin1Char('*')) {
            star = pi++;
            mark = si;
        } else if (star >= 0) {
            // Mismatch after a '*': let the star take one more character and retry the mask from
            // just behind it. Going back to the latest star is enough.
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    // Stars left over at the end match an empty run.
    while (pi < p.size() && p[pi] == QLatin1Char('*'))
        ++pi;
    return pi == p.size();
}

// Canonical paths come without a trailing '/', so the one the caller wrote is put back.
QString keepTrailingSlash(const QString &original, QString result)
{
    if (original.endsWith(QLatin1Char('/')) && !result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

QMutex folderMutex;
QString folderOverride;

QString realProgramFolder()
{
    // Worked out on the first call and kept, so a later change of the current directory does not
    // alter it.
    static const QString folder = [] {
        char buf[PATH_MAX + 1];
        const ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
        QString dir;
        // readlink does not end the text with a zero, hence the explicit length.
        if (n > 0)
            dir = QFileInfo(QFile::decodeName(QByteArray(buf, n))).absolutePath();
        else if (QCoreApplication::instance())
            dir = QCoreApplication::applicationDirPath();
        else
            dir = QDir::currentPath();
        const QString canonical = QFileInfo(dir).canonicalFilePath();
        return join(canonical.isEmpty() ? dir : canonical, QString());
    }();
    return folder;
}

} // namespace

QString findFileCaseInsensitive(const QString &folder, const QString &name)
{
    QString rel = name;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (rel.isEmpty())
        return {};
    // A name starting with a separator is looked up from the root and folder is ignored. An empty
    // folder means the current directory here, while toNative uses the program folder.
    const QString base = rel.startsWith(QLatin1Char('/')) ? QStringLiteral("/")
                         : folder.isEmpty()                ? QDir::currentPath()
                                                           : folder;
    const QFileInfo baseInfo(base);
    if (!baseInfo.isDir())
        return {};
    QString cur = QDir::cleanPath(baseInfo.absoluteFilePath());
    const QStringList parts = rel.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String("."))
            continue;
        // The step up is taken only after the components before it were found: "missing/../x"
        // gives empty here, whereas toNative folds it to "x" first.
        if (part == QLatin1String("..")) {
            cur = QDir::cleanPath(join(cur, part));
            continue;
        }
        const QString match = matchEntry(cur, part);
        if (match.isEmpty())
            return {};
        cur = join(cur, match);
    }
    return cur;
}

bool matchesWindowsMask(const QString &fileName, const QString &mask)
{
    if (mask.isEmpty() || fileName.isEmpty())
        return false;
    const QString n = fileName.toCaseFolded();
    const QString m = mask.toCaseFolded();
    if (wildMatch(n, m))
        return true;
    // Chopping the ".*" turns "readme.*" into "readme", which matches the bare name README.
    return m.endsWith(QLatin1String(".*")) && wildMatch(n, QStringView(m).chopped(2));
}

QStringList listFiles(const QString &folder, const QString &mask)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    QStringList names;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    // The mask is applied here and not by QDir, whose filters do not know the ".*" rule.
    for (const QString &e : entries) {
        if (matchesWindowsMask(e, mask))
            names.append(e);
    }
    std::sort(names.begin(), names.end(), nameLess);
    const QString abs = QDir::cleanPath(dir.absolutePath());
    for (QString &n : names)
        n = join(abs, n);
    return names;
}

QString shortPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return {};
    return keepTrailingSlash(path, canonical);
}

QString longPath(const QString &path)
{
    const QString s = shortPath(path);
    return s.isEmpty() ? path : s;
}

QString toNative(const QString &windowsPath, const QString &baseFolder)
{
    if (windowsPath.isEmpty())
        return {};
    QString p = windowsPath;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Noted now because cleanPath below drops a trailing separator.
    const bool trailing = p.endsWith(QLatin1Char('/'));
    bool absolute = p.startsWith(QLatin1Char('/'));
    // The added '/' also roots a path with no separator after the drive: "C:data" becomes "/data".
    // "C:\Q" briefly becomes "//Q", which the collapse below repairs.
    if (p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).unicode() < 128 && p.at(0).isLetter()) {
        p = QLatin1Char('/') + p.mid(2);
        absolute = true;
    }
    if (!absolute) {
        const QString base = baseFolder.isEmpty() ? programFolder() : baseFolder;
        p = join(QFileInfo(base).absoluteFilePath(), p);
    }
    // Collapse repeated separators first: on this platform a leading "//" is
    // not a network name.
    while (p.contains(QLatin1String("//")))
        p.replace(QLatin1String("//"), QLatin1String("/"));
    p = QDir::cleanPath(p);

    QString cur = QStringLiteral("/");
    // Below a missing component nothing can exist, so the search stops there. With only /q
    // present, "/Q/New/DB" gives "/q/New/DB".
    bool matching = true;
    const QStringList parts = p.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QString entry;
        if (matching) {
            entry = matchEntry(cur, part);
            if (entry.isEmpty())
                matching = false;
        }
        cur = join(cur, entry.isEmpty() ? part : entry);
    }
    if (trailing && !cur.endsWith(QLatin1Char('/')))
        cur += QLatin1Char('/');
    return cur;
}

QString toWindows(const QString &nativePath)
{
    QString p = nativePath;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return p;
}

QString programFolder()
{
    {
        // The lock covers copying the override and is released before the real folder is worked
        // out.
        QMutexLocker lock(&folderMutex);
        if (!folderOverride.isEmpty())
            return folderOverride;
    }
    return realProgramFolder();
}

void setProgramFolderForTests(const QString &folder)
{
    QMutexLocker lock(&folderMutex);
    folderOverride = folder.isEmpty() ? QString() : join(folder, QString());
}

bool removeTree(const QString &folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    // Cleaning comes before the root test so that "/a/.." is refused too. It also drops a trailing
    // '/', which would make the link test below look at the target instead of the link.
    const QString clean = QDir::cleanPath(folder);
    if (clean == QLatin1String("/"))
        return false;
    const QFileInfo fi(clean);
    if (!fi.exists() && !fi.isSymLink())
        return true;
    // isDir follows links: a link to a folder goes on to the next test, while a dangling link or
    // one to a file is refused.
    if (!fi.isDir())
        return false;
    if (fi.isSymLink())
        return QFile::remove(clean);
    return QDir(clean).removeRecursively();
}

} // namespace platform
