/*
 * Builds the statements of the discount-term rules. The rule list and the pair look-up select the
 * same columns in the same order, highest PRIORIDADE first, so DescontoPrazo can put the rows of
 * one into the other. The pair look-up tests the link with EXISTS instead of a join, so a rule
 * linked twice to the same pair still comes back once. Unlike the rule list, it gives triplo no
 * table and key.
 */
#include "model/termdiscount/uDmDescontoPrazo.h"

#include "model/common/Sql.h"
#include "model/termdiscount/DescontoPrazo.h"

Q_MODEL_DATA_MODULE(TdmDescontoPrazo, CriaDmDescontoPrazo)

TdmDescontoPrazo::TdmDescontoPrazo()
    : qryDescontoPrazo(triplo(
          QStringLiteral("DescontoPrazo"),
          model::selectDe<DescontoPrazo>() + QStringLiteral(" WHERE ")
              + model::sql::chaveOuTodos(QStringLiteral("CODDESCONTOPRAZO"), QStringLiteral("P_CODDESCONTOPRAZO"))
              // Equal priorities: by key, so the walk is the same every time.
              + QStringLiteral(" ORDER BY PRIORIDADE DESC, CODDESCONTOPRAZO"),
          {QStringLiteral("DESCONTOPRAZO"), {QStringLiteral("CODDESCONTOPRAZO")}}))
    , qryDescontoPrazoUnico(triplo(
          QStringLiteral("DescontoPrazoUnico"),
          model::selectDe<DescontoPrazo>()
              + QStringLiteral(" D WHERE EXISTS (SELECT 1 FROM PESQUISADESCONTOPRAZO P"
                               " WHERE P.CODDESCONTOPRAZO = D.CODDESCONTOPRAZO"
                               " AND P.CODTIPOFATURAMENTO = :P_CODTIPOFATURAMENTO"
                               " AND P.CODFORMADECOMPRA = :P_CODFORMADECOMPRA)"
                               " ORDER BY D.PRIORIDADE DESC, D.CODDESCONTOPRAZO")))
    , qryDescontoPrazoImportacao(importacao(
          {QStringLiteral("dspDescontoPrazoImportacao"), QStringLiteral("cdsDescontoPrazoImportacao")},
          QStringLiteral("DESCONTOPRAZO")))
{
}
