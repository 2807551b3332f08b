/*
 * Builds SQL fragments by placing names into templates; the names after a colon become parameters
 * that the caller has to bind.
 */
#include "model/common/Sql.h"

namespace model::sql {

QString chaveOuTodos(const QString &coluna, const QString &chave, const QString &todos)
{
    // With the flag at 'T' the condition holds for every row, whatever the key.
    return QStringLiteral("(%1 = :%2 OR (:%3) = 'T')").arg(coluna, chave, todos);
}

QString ramo(const QString &condicao, const QString &flag)
{
    return QStringLiteral("((%1) AND (:%2) = 'T')").arg(condicao, flag);
}

QString maximo(const QString &tabela, const QString &coluna)
{
    return QStringLiteral("SELECT MAX(%1) FROM %2").arg(coluna, tabela);
}

} // namespace model::sql
