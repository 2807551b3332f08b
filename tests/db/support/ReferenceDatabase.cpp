/*
 * Copies the reference database into a test's temporary folder and attaches to the copy, so that
 * the original is only ever read.
 */
#include "db/support/ReferenceDatabase.h"

#include "foundation/db/Error.h"

#include <QFile>

namespace testsupport {

QString referenceDatabasePath()
{
    return QStringLiteral(Q_TEST_REFDB);
}

QString copyReferenceDatabase(const TempDir &dir, const QString &fileName)
{
    const QString target = dir.file(fileName);
    // QFile::copy refuses to overwrite, so a file of that name has to go first.
    QFile::remove(target);
    if (!QFile::copy(referenceDatabasePath(), target))
        throw db::Error(QStringLiteral("cannot copy the reference database %1 to %2")
                            .arg(referenceDatabasePath(), target));
    // The copy takes over the source's permissions, which may lack writing.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

db::Database attachReferenceCopy(const TempDir &dir, const QString &fileName)
{
    return db::Database::attach(copyReferenceDatabase(dir, fileName), QStringLiteral("SYSDBA"),
                                QStringLiteral("masterkey"));
}

} // namespace testsupport
