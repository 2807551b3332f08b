/*
 * Builds the one SELECT behind every look-up of IntervaloItemPrazo, with its import set. The
 * conditions are joined by OR and each is tied to its own flag parameter, so a caller sets one
 * flag and the values that condition reads; two flags would merge both results. The descending
 * threshold makes the first row the answer for a quantity: with bands from 1, 10 and 50 units and
 * P_QUANTIDADE 20, rows 10 and 1 remain and 10 comes first.
 */
#include "model/termrangeitems/uDmIntervaloItemPrazos.h"

#include "model/common/Sql.h"
#include "model/termrangeitems/IntervaloItemPrazos.h"

Q_MODEL_DATA_MODULE(TdmIntervaloItemPrazos, criaDMIntervaloItemPrazos)

TdmIntervaloItemPrazos::TdmIntervaloItemPrazos()
    : sqlIntervaloItemPrazo(triplo(
          QStringLiteral("IntervaloItemPrazo"),
          model::selectDe<IntervaloItemPrazo>() + QStringLiteral(" WHERE ")
              + model::sql::ramo(QStringLiteral("CODITEMPRAZO = :P_CODITEMPRAZO"), QStringLiteral("P_UM"))
              + QStringLiteral(" OR ")
              + model::sql::ramo(QStringLiteral("CODITEMPRAZO = :P_CODITEMPRAZO AND QUANTIDADEMINIMA <= :P_QUANTIDADE"),
                                 QStringLiteral("P_QUANT"))
              + QStringLiteral(" OR ")
              + model::sql::ramo(QStringLiteral("CODITEMPRAZO IN"
                                                " (SELECT CODITEMPRAZO FROM ITEMPRAZO WHERE CODPRAZO = :P_CODPRAZO)"),
                                 QStringLiteral("P_DO_PRAZO"))
              + QStringLiteral(" OR ") + model::sql::ramo(QStringLiteral("1 = 1"), QStringLiteral("P_TODOS"))
              // The first row is the band that applies; equal thresholds in order of key.
              + QStringLiteral(" ORDER BY QUANTIDADEMINIMA DESC, CODINTERVALOITEMPRAZO")))
    , qryIntervaloItemPrazoImportacao(importacao(
          {QStringLiteral("dspIntervaloItemPrazoImportacao"), QStringLiteral("cdsIntervaloItemPrazoImportacao")},
          QStringLiteral("INTERVALOITEMPRAZO")))
{
}
