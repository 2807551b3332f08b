/*
 * Builds the billing type statements, most of them as one text whose parameters switch branches
 * on. Active types are recognised by a shared date condition, except in the simple list, which
 * words its own. Link tables are tested with EXISTS rather than joined, so a type linked to three
 * customers still gives one row and the row counts stay right. The lists are ordered by code,
 * which puts row -1 ahead of the positive codes.
 */
#include "model/billingtypes/uDmTipoFaturamentos.h"

#include "model/billingtypes/TipoFaturamentos.h"
#include "model/common/Sql.h"

Q_MODEL_DATA_MODULE(TdmTipoFaturamentos, CriaDmTipoFaturamentos)

namespace {

// Active: deactivated after today, or no date (on or before 01/01/1900, or NULL).
const QString ativo = QStringLiteral("(T.DATADESATIVACAO > CURRENT_DATE OR T.DATADESATIVACAO <= DATE '1900-01-01'"
                                     " OR T.DATADESATIVACAO IS NULL)");

// Ends in an open WHERE, so each caller must append a condition at once and refer to the table as
// T. Conditions that mix AND and OR need their own parentheses there.
QString selectT()
{
    return QStringLiteral("SELECT ") + model::listaSelect<TipoFaturamento>()
         + QStringLiteral(" FROM TIPOFATURAMENTO T WHERE ");
}

// Given to the lists that select whole rows; the count and the two-column consultation are built
// without it.
const model::Tabela tabela{QStringLiteral("TIPOFATURAMENTO"), {QStringLiteral("CODTIPOFATURAMENTO")}};

} // namespace

// A type deactivated today is no longer active, since the comparison is strict. One dated
// 31/12/1899 shows how the conditions differ: it is active in the count, but the simple list drops
// it unless its code is -1. P_DIFERENTE = 5 keeps row -1, because -1 <> 5, while P_DIFERENTE = -1
// removes it; left NULL, the comparison is never true and the branch adds nothing. In the customer
// and branch list the last branch repeats the active test, because the OR puts it beyond the reach
// of the first one.
TdmTipoFaturamentos::TdmTipoFaturamentos()
    // The simple list takes exactly 01/01/1900 (or NULL) as "no date" and always keeps row -1.
    : sqlTipoFaturamento(triplo(
          QStringLiteral("TipoFaturamento"),
          selectT()
              + QStringLiteral("(T.DATADESATIVACAO > CURRENT_DATE OR T.DATADESATIVACAO = DATE '1900-01-01'"
                               " OR T.DATADESATIVACAO IS NULL OR T.CODTIPOFATURAMENTO = -1) AND (")
              + model::sql::chaveOuTodos(QStringLiteral("T.CODTIPOFATURAMENTO"), QStringLiteral("P_CODTIPOFATURAMENTO"))
              + QStringLiteral(" OR T.CODTIPOFATURAMENTO <> :P_DIFERENTE) ORDER BY T.CODTIPOFATURAMENTO"),
          tabela))
    , qryQuantidade(triplo(QStringLiteral("Quantidade"),
                           QStringLiteral("SELECT COUNT(*) AS QUANTIDADE FROM TIPOFATURAMENTO T WHERE ") + ativo))
    , sqlTipoFaturamentoConsulta(triplo(
          QStringLiteral("TipoFaturamentoConsulta"),
          QStringLiteral("SELECT T.CODTIPOFATURAMENTO, T.DESCRICAO FROM TIPOFATURAMENTO T WHERE ") + ativo
              + QStringLiteral(" AND EXISTS (SELECT 1 FROM CLIENTETIPOFATURAMENTO C"
                               " WHERE C.CODTIPOFATURAMENTO = T.CODTIPOFATURAMENTO)"
                               " AND EXISTS (SELECT 1 FROM FILIALTIPOFATURAMENTO F"
                               " WHERE F.CODTIPOFATURAMENTO = T.CODTIPOFATURAMENTO)"
                               " ORDER BY T.CODTIPOFATURAMENTO")))
    // Linked to the customer and to the branch; row -1 (P_SENTINELA) only
    // while both link tables have rows; or the type P_CODTIPOFATURAMENTO.
    , sqlTipoFaturamentoClienteFilial(triplo(
          QStringLiteral("TipoFaturamentoClienteFilial"),
          selectT() + QStringLiteral("(") + ativo
              + QStringLiteral(" AND EXISTS (SELECT 1 FROM CLIENTETIPOFATURAMENTO C WHERE C.CODCLIENTE = :P_CODCLIENTE"
                               " AND C.CODTIPOFATURAMENTO = T.CODTIPOFATURAMENTO)"
                               " AND EXISTS (SELECT 1 FROM FILIALTIPOFATURAMENTO F WHERE F.CODFILIAL = :P_CODFILIAL"
                               " AND F.CODTIPOFATURAMENTO = T.CODTIPOFATURAMENTO))"
                               " OR (T.CODTIPOFATURAMENTO = -1 AND (:P_SENTINELA) = 'T'"
                               " AND EXISTS (SELECT 1 FROM CLIENTETIPOFATURAMENTO)"
                               " AND EXISTS (SELECT 1 FROM FILIALTIPOFATURAMENTO))"
                               " OR (T.CODTIPOFATURAMENTO = :P_CODTIPOFATURAMENTO AND ")
              + ativo + QStringLiteral(") ORDER BY T.CODTIPOFATURAMENTO"),
          tabela))
    // Linked to the mode P_CODFORMADECOMPRA, or in CLIENTEFILIALFCOMPRATFAT
    // with the customer, branch and mode P_CFFT_FORMADECOMPRA; and row -1.
    , sqlTipoFaturamentoFormadeCompra(triplo(
          QStringLiteral("TipoFaturamentoFormadeCompra"),
          selectT() + QStringLiteral("(") + ativo
              + QStringLiteral(" AND (EXISTS (SELECT 1 FROM FORMADECOMPRATIPOFATURAMENTO M"
                               " WHERE M.CODTIPOFATURAMENTO = T.CODTIPOFATURAMENTO AND M.CODFORMADECOMPRA = :P_CODFORMADECOMPRA)"
                               " OR EXISTS (SELECT 1 FROM CLIENTEFILIALFCOMPRATFAT X"
                               " WHERE X.CODTIPOFATURAMENTO = T.CODTIPOFATURAMENTO AND X.CODCLIENTE = :P_CODCLIENTE"
                               " AND X.CODFILIAL = :P_CODFILIAL AND X.CODFORMADECOMPRA = :P_CFFT_FORMADECOMPRA)))"
                               " OR T.CODTIPOFATURAMENTO = -1 ORDER BY T.CODTIPOFATURAMENTO"),
          tabela))
    , qryTipoFaturamentoImportacao(importacao({QStringLiteral("dspTipoFaturamentoImportacao"),
                                               QStringLiteral("cdsTipoFaturamentoImportacao")},
                                              QStringLiteral("TIPOFATURAMENTO")))
{
}
