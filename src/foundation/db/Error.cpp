#include "foundation/db/Error.h"

namespace db {

Error::Error(const QString &message, int sqlCode, qint64 gdsCode)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_sqlCode(sqlCode)
    , m_gdsCode(gdsCode)
{
}

} // namespace db
