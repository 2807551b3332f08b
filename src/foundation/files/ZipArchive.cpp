/*
 * Unpacks zip archives and writes new ones through QuaZip. Unpacking walks the archive twice: the
 * first pass checks names, links and limits and builds a plan, the second streams each planned
 * entry into a temporary file and renames it into place. It stops at the first failure and returns
 * the step with the names involved. Writing needs its settings first, then open(), then entries
 * from devices or from another archive, then close(), whose result must be checked as well.
 */
#include "foundation/files/ZipArchive.h"

#include "platform/Paths.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QTemporaryFile>

#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>

namespace files {

namespace {

constexpr qint64 CopyChunk = 65536;

// True when no existing element of target/rel is a link.
bool noLinks(const QString &target, const QString &rel)
{
    // Goes down one element at a time: for a/b below /t it looks at /t/a, then /t/a/b. The target
    // itself is not examined, so it may be a link.
    QString at = target;
    for (const QString &p : rel.split(u'/')) {
        at += (at.endsWith(u'/') ? QString() : QStringLiteral("/")) + p;
        const QFileInfo fi(at);
        // Must come before the exists() test, which is false for a link whose target is missing.
        if (fi.isSymLink())
            return false;
        // Nothing can exist below a missing element, so the walk may stop.
        if (!fi.exists())
            return true;
    }
    return true;
}

// Translates Unix permission bits to Qt flags; the owner's bits set Qt's user flags too. 0644
// gives reading to all three classes and writing to the owner.
QFileDevice::Permissions permissionsOf(quint32 bits)
{
    QFileDevice::Permissions p;
    if (bits & 0400) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (bits & 0200) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (bits & 0100) p |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
    if (bits & 0040) p |= QFileDevice::ReadGroup;
    if (bits & 0020) p |= QFileDevice::WriteGroup;
    if (bits & 0010) p |= QFileDevice::ExeGroup;
    if (bits & 0004) p |= QFileDevice::ReadOther;
    if (bits & 0002) p |= QFileDevice::WriteOther;
    if (bits & 0001) p |= QFileDevice::ExeOther;
    return p;
}

// An entry that passed the first pass. The index ties it to the same entry in the second pass,
// even when names occur twice.
struct Planned
{
    int index = 0;        // position in the archive
    QString name;         // as stored
    QString path;         // below the target
    ZipEntryKind kind = ZipEntryKind::File;
    quint32 mode = 0;
    QDateTime modified;
};

UnzipFailure failure(UnzipFailure::Step step, const QString &name = {}, const QString &path = {},
                     const QString &file = {})
{
    return UnzipFailure{step, name, path, file};
}

// Copies until the end of the input. A read error or a short write gives false, and what was
// already written stays in the output.
bool copyData(QIODevice &in, QIODevice &out)
{
    char buf[CopyChunk];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (out.write(buf, n) != n)
            return false;
    }
}

} // namespace

// Turns a stored name into a relative path with forward slashes, or refuses it. "a\b/./c" becomes
// "a/b/c" with folders kept and "c" when flattened; "../x" is refused in the first case and gives
// "x" in the second.
std::optional<QString> zipEntryPath(const QString &name, ZipLayout layout)
{
    QString n = name;
    n.replace(u'\\', u'/');
    // A system call would end the path at the null character and so use another name than the one
    // checked.
    if (n.contains(QChar(0)))
        return std::nullopt;
    if (layout == ZipLayout::Flatten) {
        const QString last = n.section(u'/', -1);
        if (last.isEmpty() || last == u"." || last == u"..")
            return std::nullopt;
        return last;
    }
    if (n.isEmpty() || n.startsWith(u'/'))
        return std::nullopt;
    // Refuses drive prefixes, both "C:/x" and "C:x".
    if (n.size() >= 2 && n.at(1) == u':' && n.at(0).isLetter())
        return std::nullopt;
    QStringList parts;
    // Empty parts vanish, so "a//b/" becomes "a/b".
    for (const QString &p : n.split(u'/', Qt::SkipEmptyParts)) {
        if (p == u".")
            continue;
        if (p == u"..")
            return std::nullopt;
        parts << p;
    }
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u'/');
}

std::optional<UnzipFailure> unzipArchive(const QString &archive, const QString &targetFolder,
                                         const UnzipOptions &o)
{
    using F = UnzipFailure;
    QString target = targetFolder;
    // Trailing slashes go, because the paths below add their own; a lone "/" is kept.
    while (target.size() > 1 && target.endsWith(u'/'))
        target.chop(1);
    QuaZip z(archive);
    if (!z.open(QuaZip::mdUnzip))
        return failure(F::Open);
    const int count = z.getEntriesCount();
    if (count > o.maxEntries)
        return failure(F::TooMany);

    // The whole directory is checked before anything is written.
    QList<Planned> plan;
    qint64 announced = 0;
    int index = 0;
    for (bool more = z.goToFirstFile(); more; more = z.goToNextFile(), ++index) {
        // Counted again during the walk, so the limit does not rest on the number the archive
        // states.
        if (index >= o.maxEntries)
            return failure(F::TooMany);
        QuaZipFileInfo64 info;
        if (!z.getCurrentFileInfo(&info))
            return failure(F::Directory);
        Planned e;
        e.index = index;
        e.name = info.name;
        // Archives made on Unix keep the file mode in the upper 16 bits of the external
        // attributes; 0 here means that no mode was stored.
        e.mode = info.externalAttr >> 16;
        e.modified = info.dateTime;
        // The file type decides before the name does: mode 0120777 is a link even if the name ends
        // in a slash.
        if ((e.mode & S_IFMT) == S_IFLNK)
            e.kind = ZipEntryKind::Link;
        else if (info.name.endsWith(u'/') || info.name.endsWith(u'\\') || (e.mode & S_IFMT) == S_IFDIR)
            e.kind = ZipEntryKind::Folder;
        const auto path = zipEntryPath(info.name, o.layout);
        if (o.layout == ZipLayout::Flatten) {
            // Stored folders are dropped: a folder entry, or a name without a last element, gives nothing.
            if (e.kind == ZipEntryKind::Folder || !path)
                continue;
        } else if (!path || !noLinks(target, *path)) {
            return failure(F::Refused, info.name);
        }
        e.path = *path;
        // The mask applies to the last element of the path. Folder entries are not filtered, so
        // with folders kept they are created even when no file in them matches.
        if (e.kind != ZipEntryKind::Folder && !o.mask.isEmpty()
            && !platform::matchesWindowsMask(e.path.section(u'/', -1), o.mask))
            continue;
        // Adds up the stated sizes of the entries that will be written, to refuse a large archive
        // before the first write; the second pass counts the real bytes.
        if (e.kind == ZipEntryKind::File || (e.kind == ZipEntryKind::Link && o.linksAsFiles))
            announced += static_cast<qint64>(info.uncompressedSize);
        if (announced > o.maxBytes)
            return failure(F::TooLarge);
        plan.append(e);
    }
    // The loop ends both after the last entry and on a read error; only the error code tells them
    // apart.
    if (z.getZipError() != UNZ_OK)
        return failure(F::Damaged);

    // From here on files appear in the target. Those renamed into place before a failure stay
    // there.
    qint64 written = 0;
    qsizetype next = 0;
    index = 0;
    // The plan is in archive order, so one cursor is enough: with planned indexes 0, 2 and 5,
    // entries 1, 3 and 4 are passed over. The walk ends once the plan is used up.
    for (bool more = z.goToFirstFile(); more && next < plan.size(); more = z.goToNextFile(), ++index) {
        if (plan.at(next).index != index)
            continue;
        const Planned &e = plan.at(next++);
        // Link entries are never created as links: they are reported and passed over, or written
        // as plain files when linksAsFiles is set.
        if (e.kind == ZipEntryKind::Link && !o.linksAsFiles) {
            if (o.skippedLink)
                o.skippedLink(e.name);
            continue;
        }
        const QString file = target + u'/' + e.path;
        // Folders made by earlier entries are checked again.
        if (o.layout == ZipLayout::KeepFolders && !noLinks(target, e.path))
            return failure(F::Refused, e.name, e.path, file);
        if (e.kind == ZipEntryKind::Folder) {
            if (!QDir().mkpath(file))
                return failure(F::Folder, e.name, e.path, file);
            continue;
        }
        const QString folder = QFileInfo(file).absolutePath();
        if (!QDir().mkpath(folder))
            return failure(F::Folder, e.name, e.path, folder);

        QuaZipFile in(&z);
        if (!in.open(QIODevice::ReadOnly, o.password.isEmpty() ? nullptr : o.password.constData()))
            return failure(F::ReadOpen, e.name, e.path, file);
        // Created in the destination folder so that the rename stays within one file system. Until
        // the rename succeeds, each early return deletes it through the destructor.
        QTemporaryFile tmp(folder + QStringLiteral("/.unzip-XXXXXX"));
        if (!tmp.open())
            return failure(F::Create, e.name, e.path, folder);
        char buf[CopyChunk];
        for (;;) {
            const qint64 n = in.read(buf, sizeof buf);
            if (n < 0)
                return failure(F::Read, e.name, e.path, file);
            if (n == 0)
                break;
            // The sum runs over all entries, so maxBytes limits the whole archive and not one
            // file.
            written += n;
            if (written > o.maxBytes)
                return failure(F::TooLarge, e.name, e.path, file);
            if (tmp.write(buf, n) != n)
                return failure(F::Write, e.name, e.path, file);
        }
        in.close();
        // The check sum is verified when the entry is closed, so this test must follow close() and
        // precede the rename; a damaged file never gets its final name.
        if (in.getZipError() != UNZ_OK)
            return failure(F::Corrupt, e.name, e.path, file);
        if (!tmp.flush())
            return failure(F::Write, e.name, e.path, file);
        // Permission bits only (never set-id), always readable and writable by the owner.
        const quint32 bits = (!o.keepModes || e.kind == ZipEntryKind::Link || e.mode == 0)
            ? 0644u : ((e.mode & 0777u) | 0600u);
        // With keepModes, 0100755 gives 0755 and 04555 gives 0555 | 0600 = 0755; links and entries
        // without a mode get 0644.
        tmp.setPermissions(permissionsOf(bits));
        // Set after the flush, because a later write would renew the modification time.
        if (e.modified.isValid())
            tmp.setFileTime(e.modified, QFileDevice::FileModificationTime);
        // rename() replaces a link at the final name instead of writing through it.
        if (std::rename(QFile::encodeName(tmp.fileName()).constData(), QFile::encodeName(file).constData()) != 0)
            return failure(F::Commit, e.name, e.path, file);
        // The data now has its final name, so the object must no longer delete the temporary one.
        tmp.setAutoRemove(false);
        // index is the zero-based position in the archive and count includes entries that were
        // filtered out, so the numbers reported may jump.
        if (o.written)
            o.written(e.path, index, count);
    }
    if (z.getZipError() != UNZ_OK)
        return failure(F::Damaged);
    return std::nullopt;
}

struct ZipWriter::Private
{
    std::unique_ptr<QuaZip> zip;
    bool zip64 = false;
};

// The device stays the caller's: without auto-close it remains open after the archive is closed,
// and it must outlive the writer.
ZipWriter::ZipWriter(QIODevice *device) : d(std::make_unique<Private>())
{
    d->zip = std::make_unique<QuaZip>(device);
    d->zip->setAutoClose(false);
}

ZipWriter::ZipWriter(const QString &path) : d(std::make_unique<Private>())
{
    d->zip = std::make_unique<QuaZip>(path);
}

// Closes an archive left open, but the result is lost; callers that need it must call close()
// themselves.
ZipWriter::~ZipWriter()
{
    if (d->zip->isOpen())
        d->zip->close();
}

// Only stored here and applied by open(), so it must be called before that.
void ZipWriter::setZip64(bool on)
{
    d->zip64 = on;
}

bool ZipWriter::open()
{
    // These settings shape the headers of the entries to come and are therefore made before the
    // archive is opened.
    d->zip->setDataDescriptorWritingEnabled(false);
    d->zip->setZip64Enabled(d->zip64);
    d->zip->setUtf8Enabled(true);
    return d->zip->open(QuaZip::mdCreate);
}

// The source must be open and at its start. With a password it is read twice, first for the check
// sum and then for the data. An entry that fails halfway is not taken back out of the archive.
bool ZipWriter::addFile(const QString &name, QIODevice &source, const QString &sourcePath, int level,
                        const QByteArray &password)
{
    quint32 crc = 0;
    if (!password.isEmpty()) {
        // Traditional encryption needs the check sum before the data.
        uLong c = crc32(0L, Z_NULL, 0);
        char buf[CopyChunk];
        for (;;) {
            const qint64 n = source.read(buf, sizeof buf);
            if (n < 0)
                return false;
            if (n == 0)
                break;
            c = crc32(c, reinterpret_cast<const Bytef *>(buf), static_cast<uInt>(n));
        }
        crc = static_cast<quint32>(c);
        // Back to the start for the second reading; a source that cannot seek fails here.
        if (!source.seek(0))
            return false;
    }
    // Date and attributes come from sourcePath, the data from source. For a link, the mask below
    // clears the file type and leaves the permissions: an upper word of 0120777 becomes 0100777.
    QuaZipNewInfo info(name, sourcePath);
    // The entry holds the bytes read, so a link among the sources is stored
    // as the regular file it points to, never as a link entry.
    if (QFileInfo(sourcePath).isSymLink())
        info.externalAttr = (info.externalAttr & 0x0FFFFFFFu) | (quint32(0100000) << 16);
    QuaZipFile out(d->zip.get());
    // An empty entry has nothing to hide, and encrypted it fails the password
    // check of other unzip programs: it is stored plain.
    const bool cifrar = !password.isEmpty() && source.size() > 0;
    if (!out.open(QIODevice::WriteOnly, info, cifrar ? password.constData() : nullptr, crc, Z_DEFLATED, level))
        return false;
    const bool ok = copyData(source, out);
    out.close();
    // Closing writes out the rest of the compressed data, so the error code is read only
    // afterwards.
    return ok && out.getZipError() == ZIP_OK;
}

// Copies the entries for which skip returns false, or all of them when it is empty. This archive
// must already be open. failedEntry stays empty when the failure belongs to no single entry, such
// as a source that cannot be opened.
bool ZipWriter::copyEntriesFrom(const QString &path, const std::function<bool(const QString &)> &skip,
                                const QByteArray &password, QString &failedEntry)
{
    failedEntry.clear();
    QuaZip from(path);
    if (!from.open(QuaZip::mdUnzip))
        return false;
    bool ok = true;
    for (bool more = from.goToFirstFile(); ok && more; more = from.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!from.getCurrentFileInfo(&info)) {
            ok = false;
            break;
        }
        if (skip && skip(info.name))
            continue;
        QuaZipNewInfo copy(info.name);
        copy.dateTime = info.dateTime;
        copy.internalAttr = info.internalAttr;
        copy.externalAttr = info.externalAttr;
        copy.comment = info.comment;
        copy.extraLocal = info.extra;
        // Needed for raw copying, where the writer sees only compressed bytes and cannot count the
        // original size.
        copy.uncompressedSize = info.uncompressedSize;
        // An encryption header cannot travel raw: such an entry is decrypted and written again.
        const bool encrypted = (info.flags & 1) != 0;
        QuaZipFile in(&from);
        QuaZipFile out(d->zip.get());
        int method = 0, level = 0;
        // Reading decrypts and inflates, writing deflates at level 1 and encrypts with the same
        // password. The known check sum is passed in because encryption needs it before the data.
        if (encrypted) {
            ok = in.open(QIODevice::ReadOnly, password.constData())
                && out.open(QIODevice::WriteOnly, copy, password.constData(), info.crc, Z_DEFLATED, 1);
        } else {
            // The last argument selects raw mode: the compressed bytes pass unchanged, with the
            // method and level found while opening the source entry.
            ok = in.open(QIODevice::ReadOnly, &method, &level, true)
                && out.open(QIODevice::WriteOnly, copy, nullptr, info.crc, method, level, true);
        }
        ok = ok && copyData(in, out);
        in.close();
        out.close();
        // Checked after both closes, which can still report errors, and only if the copy itself
        // succeeded.
        ok = ok && in.getZipError() == UNZ_OK && out.getZipError() == ZIP_OK;
        if (!ok)
            failedEntry = info.name;
    }
    // Tells the end of the source's directory from an error while walking it.
    if (ok && from.getZipError() != UNZ_OK)
        ok = false;
    from.close();
    return ok;
}

// The central directory is written here, so an archive is complete only when this returns true.
bool ZipWriter::close()
{
    d->zip->close();
    return d->zip->getZipError() == ZIP_OK;
}

} // namespace files
