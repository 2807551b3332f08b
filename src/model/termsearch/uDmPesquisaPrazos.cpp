/*
 * Builds the one SELECT behind every look-up of PesquisaPrazo, with its import set. The conditions
 * are joined by OR, and those built with ramo wait for a flag; the exact pair has none and applies
 * as soon as both its values are given. That is why it has parameter names of its own: sharing
 * P_CODTIPO or P_CODFORMA would tie it to the look-ups for rows that hold -1 on the other side.
 */
#include "model/termsearch/uDmPesquisaPrazos.h"

#include "model/common/Sql.h"
#include "model/termsearch/PesquisaPrazos.h"

Q_MODEL_DATA_MODULE(TdmPesquisaPrazos, criaDmPesquisaPrazos)

TdmPesquisaPrazos::TdmPesquisaPrazos()
    : sqlPesquisaPrazo(triplo(
          QStringLiteral("PesquisaPrazo"),
          model::selectDe<PesquisaPrazo>() + QStringLiteral(" WHERE ")
              + model::sql::ramo(QStringLiteral("CODPESQUISAPRAZO = :P_CODPESQUISAPRAZO"), QStringLiteral("P_PESQPRAZO"))
              + QStringLiteral(" OR ")
              + model::sql::ramo(QStringLiteral("CODTIPOFATURAMENTO = :P_CODTIPO AND CODFORMADECOMPRA = -1"),
                                 QStringLiteral("P_TODOS_TIPO"))
              + QStringLiteral(" OR ")
              + model::sql::ramo(QStringLiteral("CODFORMADECOMPRA = :P_CODFORMA AND CODTIPOFATURAMENTO = -1"),
                                 QStringLiteral("P_TODOS_FORMA"))
              + QStringLiteral(" OR (CODTIPOFATURAMENTO = :P_CODTIPO_MAIOR AND CODFORMADECOMPRA = :P_CODFORMA_MAIOR)")
              + QStringLiteral(" OR ") + model::sql::ramo(QStringLiteral("1 = 1"), QStringLiteral("P_TODOS"))
              // The first row is the term the short text takes: equal terms in order of key.
              + QStringLiteral(" ORDER BY CODPRAZO, CODPESQUISAPRAZO")))
    , qryPesquisaPrazoImportacao(importacao(
          {QStringLiteral("dspPesquisaPrazoImportacao"), QStringLiteral("cdsPesquisaPrazoImportacao")},
          QStringLiteral("PESQUISAPRAZO")))
{
}
