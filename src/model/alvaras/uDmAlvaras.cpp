/*
 * Builds the single query behind the permit searches and the load record set for ALVARA. Its key,
 * customer and expiry branches stand in one OR group, and a P_CODALVARA left NULL keeps its
 * comparison from being true. The test on REMOVIDO stays outside that group, so it holds whichever
 * branch matched. Expiry is strict: a permit dated today does not count as expired.
 */
#include "model/alvaras/uDmAlvaras.h"

#include "model/alvaras/Alvaras.h"
#include "model/common/Sql.h"

Q_MODEL_DATA_MODULE(TdmAlvaras, CriaDmAlvaras)

TdmAlvaras::TdmAlvaras()
    : sqlAlvara(triplo(QStringLiteral("Alvara"),
                       QStringLiteral("SELECT ") + model::listaSelect<Alvara>(u"A")
                           + QStringLiteral(" FROM ALVARA A JOIN CLIENTE C ON C.CODCLIENTE = A.CODCLIENTE"
                                            " WHERE C.REMOVIDO = 0 AND (")
                           + model::sql::chaveOuTodos(QStringLiteral("A.CODCLIENTE"), QStringLiteral("P_CODCLIENTE"))
                           + QStringLiteral(" OR A.CODALVARA = :P_CODALVARA OR ")
                           + model::sql::ramo(QStringLiteral("A.DATAVENCIMENTO < CURRENT_DATE"), QStringLiteral("P_VENCIDOS"))
                           // the first permit listed is always the same one
                           + QStringLiteral(") ORDER BY A.CODALVARA"),
                       {QStringLiteral("ALVARA"), {QStringLiteral("CODALVARA")}}))
    , qryAlvaraImportacao(importacao({QStringLiteral("dspAlvaraImportacao"), QStringLiteral("cdsAlvaraImportacao")},
                                     QStringLiteral("ALVARA")))
{
}
