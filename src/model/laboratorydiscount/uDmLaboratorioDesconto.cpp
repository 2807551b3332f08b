/*
 * Builds the two statements of the module: the rows of one discount rule and the import set of
 * LABORATORIODESCONTO. The SELECT is generated from the entity class, so a change to its columns
 * changes this statement too. CODLABORATORIODESCONTO is named as the key of the updated table.
 */
#include "model/laboratorydiscount/uDmLaboratorioDesconto.h"

#include "model/laboratorydiscount/LaboratorioDesconto.h"

Q_MODEL_DATA_MODULE(TdmLaboratorioDesconto, CriaDmLaboratorioDesconto)

TdmLaboratorioDesconto::TdmLaboratorioDesconto()
    : sqlLaboratorioDesconto(triplo(QStringLiteral("LaboratorioDesconto"),
                                  model::selectDe<LaboratorioDesconto>()
                                      + QStringLiteral(" WHERE CODDESCONTO = :P_CODDESCONTO"
                                                       // Two rows of one laboratory: the first by key is the one found.
                                                       " ORDER BY CODLABORATORIO, CODLABORATORIODESCONTO"),
                                  {QStringLiteral("LABORATORIODESCONTO"), {QStringLiteral("CODLABORATORIODESCONTO")}}))
    , qryLaboratorioDescontoImportacao(importacao(
          {QStringLiteral("dspLaboratorioDescontoImportacao"), QStringLiteral("cdsLaboratorioDescontoImportacao")},
          QStringLiteral("LABORATORIODESCONTO")))
{
}
