#pragma once

#include <QString>

#include <stdexcept>

namespace db {

// Every failure of the database layer. Engine failures carry the engine's
// SQLCODE, its primary GDS/ISC code and its formatted message; failures of
// the layer itself (a bad binding, a closed cursor) carry codes 0.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message, int sqlCode = 0, qint64 gdsCode = 0);

    QString message() const { return m_message; }
    int sqlCode() const { return m_sqlCode; }
    qint64 gdsCode() const { return m_gdsCode; }
    bool isEngineError() const { return m_gdsCode != 0; }

private:
    QString m_message;
    int m_sqlCode;
    qint64 m_gdsCode;
};

// Engine codes of a change that lost to another transaction, by the primary
// code: a unique or primary key another transaction stored first, and a row
// (or key) another transaction holds or changed meanwhile.
bool isDuplicateKey(qint64 gdsCode);
bool isLockConflict(qint64 gdsCode);

} // namespace db
