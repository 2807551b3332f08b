/*
 * Builds the SELECT on LINHAPRAZO that serves either one CODPRAZO or the whole table, plus the
 * import set of that table. The column list comes from LinhaPrazos, so a column added to its macro
 * reaches the statement without a change here.
 */
#include "model/termline/uDmLinhaPrazo.h"

#include "model/common/Sql.h"
#include "model/termline/LinhaPrazos.h"

Q_MODEL_DATA_MODULE(TdmLinhaPrazo, criaDmLinhaPrazos)

TdmLinhaPrazo::TdmLinhaPrazo()
    : sqlLinhaPrazo(triplo(QStringLiteral("LinhaPrazo"),
                           model::selectDe<LinhaPrazos>() + QStringLiteral(" WHERE ")
                               + model::sql::chaveOuTodos(QStringLiteral("CODPRAZO"), QStringLiteral("P_CODPRAZO"))
                               // The first row goes into the object: in order of key.
                               + QStringLiteral(" ORDER BY CODLINHAPRAZO")))
    , qryLinhaPrazoImportacao(importacao(
          {QStringLiteral("dspLinhaPrazoImportacao"), QStringLiteral("cdsLinhaPrazoImportacao")},
          QStringLiteral("LINHAPRAZO")))
{
}
