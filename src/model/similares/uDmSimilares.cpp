/*
 * Builds the select and the import statement of the product groups. The select's columns come from
 * the column map of Similar, so a column added there is read here too. One statement serves both
 * look-ups: P_CODSIMILAR picks one group, and P_TODOS opens them all.
 */
#include "model/similares/uDmSimilares.h"

#include "model/common/Sql.h"
#include "model/similares/Similares.h"

Q_MODEL_DATA_MODULE(TdmSimilares, CriaDmSimilares)

TdmSimilares::TdmSimilares()
    // By code, so that the list reads the same every time.
    : sqlQrySimilar(triplo(QStringLiteral("Similar"),
                           QStringLiteral("SELECT ") + model::listaSelect<Similar>() + QStringLiteral(" FROM \"SIMILAR\" WHERE ")
                               + model::sql::chaveOuTodos(QStringLiteral("CODSIMILAR"), QStringLiteral("P_CODSIMILAR"))
                               + QStringLiteral(" ORDER BY CODSIMILAR"),
                           {QStringLiteral("SIMILAR"), {QStringLiteral("CODSIMILAR")}}))
    , sqlQrySimilarImportacao(importacao({QStringLiteral("dspSimilarImportacao"), QStringLiteral("cdsSimilarImportacao")},
                                         QStringLiteral("SIMILAR")))
{
}
