/*
 * Builds the list and import statements of STATUSRETORNO, both derived from the entity type, whose
 * full definition therefore has to be visible here.
 */
#include "model/responsestatus/uDmStatusRetorno.h"

#include "model/responsestatus/StatusRetorno.h"

Q_MODEL_DATA_MODULE(TdmStatusRetorno, CriaDmStatusRetorno)

TdmStatusRetorno::TdmStatusRetorno()
    : sqlStatusRetorno2(lista<StatusRetorno>({QStringLiteral("dspStatusRetorno2"), QStringLiteral("cdsStatusRetorno2")}))
    , sqlStatusRetornoImportacao(importacaoDe<StatusRetorno>({QStringLiteral("dspStatusRetornoImportacao"),
                                       QStringLiteral("cdsStatusRetornoImportacao")}))
{
}
