/*
 * Moves Windows-1252 text between disk and Qt strings, and holds the POSIX write path under the
 * text output. Reading decodes the whole file at once and then splits it; whole-file output is
 * joined in memory and replaces the target by a rename, while appending writes to the target
 * itself and so is not all-or-nothing. Failures come back as nullopt or false, without a message.
 */
#include "core/Win1252.h"

#include <QAtomicInteger>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// write may take fewer bytes than asked, so pointer and count advance by what went: 10 bytes of
// which 4 go first leave n = 6. EINTR repeats the call with nothing advanced.
bool writeAll(int fd, const char *p, qsizetype n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, size_t(n));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= w;
    }
    return true;
}

} // namespace

QStringList splitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        // CR LF is one terminator: "a\r\nb" gives "a" and "b"; without the skip an empty line
        // would stand between them.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}

std::optional<QStringList> readWin1252Lines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    // readAll returns what it got even after a read error, so a partial file shows only here.
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return splitLines(fromWin1252(bytes));
}

bool writeWin1252Lines(const QString &path, const QStringList &lines)
{
    QByteArray data;
    for (const QString &l : lines) {
        data += toWin1252(l);
        data += "\r\n";
    }
    return writeFileAtomic(path, data);
}

bool appendWin1252Line(const QString &path, QStringView line)
{
    const QByteArray data = toWin1252(line) + "\r\n";
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, data.constData(), data.size());
    // close comes first in the test, so the descriptor is released after a failed write too.
    return ::close(fd) == 0 && ok;
}

bool writeFileAtomic(const QString &path, QByteArrayView data, int newFileMode)
{
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink() && !info.symLinkTarget().isEmpty())
        target = info.symLinkTarget();
    const QFileInfo targetInfo(target);
    const QByteArray nativeTarget = QFile::encodeName(targetInfo.absoluteFilePath());

    struct stat st {};
    int mode = newFileMode;
    const bool existed = ::stat(nativeTarget.constData(), &st) == 0;
    if (existed)
        mode = int(st.st_mode & 07777);

    static QAtomicInteger<quint32> counter;
    QByteArray tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // Process id and counter keep names apart between processes and threads; O_EXCL refuses a
        // leftover of the same name, and the next attempt takes the next number.
        tmp = QFile::encodeName(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName())
            + ".tmp" + QByteArray::number(qint64(::getpid())) + '.' + QByteArray::number(counter.fetchAndAddRelaxed(1));
        // A file of a given mode starts private; a default one follows the umask.
        fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode >= 0 ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = writeAll(fd, data.data(), data.size());
    // A rewritten file goes back to its owner when we may do that (root).
    if (ok && existed && ::fchown(fd, st.st_uid, st.st_gid) != 0)
        errno = 0;
    // Follows fchown, which can clear the set-id bits.
    if (ok && mode >= 0)
        ok = ::fchmod(fd, mode_t(mode)) == 0;
    // The content must be on disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (ok)
        ok = ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(tmp.constData(), nativeTarget.constData()) == 0;
    if (!ok) {
        ::unlink(tmp.constData());
        return false;
    }
    // Syncing the folder makes the rename itself durable; the new content is already in place, so
    // a failure here is not reported.
    const int dirFd = ::open(QFile::encodeName(targetInfo.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace core
