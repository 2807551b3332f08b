/*
 * Turns paths written by the server into local ones and keeps them inside a fixed set of folders.
 * setRoots() must come first, since without roots nothing resolves; resolve() then makes a path
 * canonical before isInside() compares it as text, so links and ".." are settled by then.
 * openRegularFile() stands apart: it opens the path it is given without asking the jail.
 */
#include "commclient/PathJail.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace commclient {

void PathJail::setRoots(const QStringList &folders)
{
    m_roots.clear();
    for (const QString &f : folders) {
        if (f.isEmpty())
            continue;
        const QFileInfo fi(f);
        if (!fi.isDir())
            continue;
        const QString c = fi.canonicalFilePath();
        if (!c.isEmpty() && !m_roots.contains(c))
            m_roots << c;
    }
}

bool PathJail::isInside(const QString &p) const
{
    if (p.isEmpty())
        return false;
    for (const QString &r : m_roots) {
        // The slash after the root keeps "/data/x1" from counting as inside "/data/x". The root
        // "/" is a case of its own, since adding a slash would give "//".
        if (p == r || r == u"/" || p.startsWith(r + u'/'))
            return true;
    }
    return false;
}

QString PathJail::toLocal(const QString &serverPath, const QString &base)
{
    if (serverPath.isEmpty())
        return {};
    QString p = serverPath;
    p.replace(u'/', u'\\');
    while (p.contains(QLatin1String("\\\\")))
        p.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    return platform::toNative(p, base);
}

std::optional<QString> PathJail::resolve(const QString &serverPath, const QString &base) const
{
    const QString local = toLocal(serverPath, base);
    if (local.isEmpty() || !local.startsWith(u'/'))
        return std::nullopt;
    const QFileInfo fi(local);
    if (fi.exists()) {
        const QString c = fi.canonicalFilePath();
        if (!isInside(c))
            return std::nullopt;
        return c;
    }
    // Walk up to the nearest existing folder; the rest is created later.
    QStringList rest;
    QString anc = QDir::cleanPath(local);
    // With only /r present, /r/a/b leaves anc = /r and rest = a, b. exists() follows links, so a
    // link without a target looks missing and must be caught here, or the path could later be
    // created through it.
    while (!QFileInfo::exists(anc)) {
        if (QFileInfo(anc).isSymLink())
            return std::nullopt;   // a dangling link
        const qsizetype cut = anc.lastIndexOf(u'/');
        if (cut < 0)
            return std::nullopt;
        const QString comp = anc.mid(cut + 1);
        if (comp.isEmpty() || comp == u"." || comp == u"..")
            return std::nullopt;
        rest.prepend(comp);
        anc = cut == 0 ? QStringLiteral("/") : anc.left(cut);
    }
    const QFileInfo ai(anc);
    if (!ai.isDir())
        return std::nullopt;
    QString c = ai.canonicalFilePath();
    if (c.isEmpty())
        return std::nullopt;
    c = (c == u"/" ? QString() : c) + u'/' + rest.join(u'/');
    if (!isInside(c))
        return std::nullopt;
    return c;
}

QString PathJail::existing(const QString &serverPath, const QString &base) const
{
    const auto r = resolve(serverPath, base);
    if (!r || !QFileInfo::exists(*r))
        return {};
    return *r;
}

bool openRegularFile(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    int flags = O_CLOEXEC | O_NOFOLLOW;
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite)
        flags |= O_RDWR | O_CREAT;
    else if (mode & QIODevice::WriteOnly)
        flags |= O_WRONLY | O_CREAT | ((mode & QIODevice::Truncate) ? O_TRUNC : 0);
    else
        flags |= O_RDONLY | O_NONBLOCK;
    if ((mode & QIODevice::NewOnly) && (flags & O_CREAT))
        flags |= O_EXCL;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), flags, 0666);
    if (fd < 0)
        return false;
    // Tested on the open descriptor, so the answer is about the file actually opened. O_NONBLOCK
    // kept the read-only open from hanging on a FIFO without a writer and is cleared afterwards.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (flags & O_NONBLOCK)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // ::open() already applied Truncate and NewOnly, so they are taken off. On success the QFile
    // owns the descriptor; on failure it is closed here.
    if (!file.open(fd, mode & ~(QIODevice::Truncate | QIODevice::NewOnly), QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace commclient
