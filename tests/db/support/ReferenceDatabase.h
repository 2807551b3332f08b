#pragma once

#include "foundation/db/Database.h"
#include "support/TempDir.h"

#include <QString>

namespace testsupport {

// The version-31 database that the build made once (<build>/refdb/QUILLOTRA.FDB).
QString referenceDatabasePath();

// Copies the reference database into `dir` and returns the copy's path.
QString copyReferenceDatabase(const TempDir &dir, const QString &fileName = QStringLiteral("QUILLOTRA.FDB"));

// Copies the reference database into `dir` and attaches the copy as SYSDBA.
db::Database attachReferenceCopy(const TempDir &dir, const QString &fileName = QStringLiteral("QUILLOTRA.FDB"));

} // namespace testsupport
