#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

namespace commclient {

// The folders the server may reach: the program folder and DIR0..DIR5 as
// they were at start-up, canonical. Paths are canonicalised (the parent of a
// name not yet created too) and may not leave the roots through ".." or
// links.
class PathJail
{
public:
    void setRoots(const QStringList &folders);   // folders that do not exist are skipped
    const QStringList &roots() const { return m_roots; }
    bool isInside(const QString &canonicalPath) const;

    // A path as the server writes it ('/' or '\', doubled separators, a
    // drive, relative to base) to a local absolute path; no jail check.
    static QString toLocal(const QString &serverPath, const QString &base);

    // Canonical path inside the jail; the last components may be missing
    // (never links). nullopt outside the jail or when it cannot be resolved.
    std::optional<QString> resolve(const QString &serverPath, const QString &base) const;
    // Canonical path of an existing entry inside the jail, or empty.
    QString existing(const QString &serverPath, const QString &base) const;

private:
    QStringList m_roots;
};

// Opens a regular file without following a link in its last component.
// ReadOnly; WriteOnly (created, truncated when Truncate is given); ReadWrite
// (created when missing, never truncated). With NewOnly a write fails when
// the file already exists.
bool openRegularFile(QFile &file, const QString &path, QIODevice::OpenMode mode);

} // namespace commclient
