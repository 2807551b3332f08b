/*
 * Builds the layer's exception, keeping the text both as UTF-8 for what() and as QString, and
 * sorts primary engine codes into duplicate keys and lock conflicts.
 */
#include "foundation/db/Error.h"

#include <ibase.h>

namespace db {

Error::Error(const QString &message, int sqlCode, qint64 gdsCode)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_sqlCode(sqlCode)
    , m_gdsCode(gdsCode)
{
}

bool isDuplicateKey(qint64 gdsCode)
{
    return gdsCode == isc_unique_key_violation || gdsCode == isc_no_dup;
}

bool isLockConflict(qint64 gdsCode)
{
    return gdsCode == isc_lock_conflict || gdsCode == isc_deadlock || gdsCode == isc_update_conflict;
}

} // namespace db
