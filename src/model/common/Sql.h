#pragma once

#include <QString>

// Pieces of the look-up statements of the data modules. Names given here are
// the module's own constants, never data.
namespace model::sql {

// Key-or-all branch: "(COLUNA = :P_CHAVE OR (:P_TODOS) = 'T')".
QString chaveOuTodos(const QString &coluna, const QString &chave, const QString &todos = QStringLiteral("P_TODOS"));

// Flag branch: "((condicao) AND (:P_FLAG) = 'T')"; join branches with " OR ".
QString ramo(const QString &condicao, const QString &flag);

// "SELECT MAX(COLUNA) FROM TABELA": the statement of proximoCod.
QString maximo(const QString &tabela, const QString &coluna);

} // namespace model::sql
