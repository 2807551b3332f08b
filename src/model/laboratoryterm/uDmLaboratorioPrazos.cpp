/*
 * Builds the statements behind the instalment rows: the list, the import set and a lookup of one
 * laboratory's name. The list's condition comes from chaveOuTodos, so one statement serves both a
 * single term and all of them. The name lookup is a plain command without a data set, so running
 * it leaves the open list and its current row alone.
 */
#include "model/laboratoryterm/uDmLaboratorioPrazos.h"

#include "model/common/Sql.h"
#include "model/laboratoryterm/LaboratorioPrazos.h"

Q_MODEL_DATA_MODULE(TdmLaboratorioPrazos, CriaDmLaboratorioPrazos)

TdmLaboratorioPrazos::TdmLaboratorioPrazos()
    : sqlLaboratorioPrazo(triplo(QStringLiteral("LaboratorioPrazo"),
                                 model::selectDe<LaboratorioPrazo>() + QStringLiteral(" WHERE ")
                                     + model::sql::chaveOuTodos(QStringLiteral("CODPRAZO"), QStringLiteral("P_CODPRAZO"))
                                     // The term lines follow the rows: in order of key.
                                     + QStringLiteral(" ORDER BY CODLABORATORIOPRAZO"),
                                 {QStringLiteral("LABORATORIOPRAZO"), {QStringLiteral("CODLABORATORIOPRAZO")}}))
    , qryLaboratorioPrazoImportacao(importacao(
          {QStringLiteral("dspLaboratorioPrazoImportacao"), QStringLiteral("cdsLaboratorioPrazoImportacao")},
          QStringLiteral("LABORATORIOPRAZO")))
    , qryDescricaoLaboratorio(
          QStringLiteral("SELECT DESCRICAO FROM LABORATORIO WHERE CODLABORATORIO = :P_CODLABORATORIO"))
{
}
