/*
 * Builds the list and import statements of STATUSITEMRETORNO. Both templates take the entity as
 * their argument, so its header has to be included here with the class complete.
 */
#include "model/responseitemstatus/uDmStatusItemRetorno.h"

#include "model/responseitemstatus/StatusItemRetorno.h"

Q_MODEL_DATA_MODULE(TdmStatusItemRetorno, CriaDmStatusItemRetorno)

TdmStatusItemRetorno::TdmStatusItemRetorno()
    : sqlStatusItemRetorno(lista<StatusItemRetorno>({QStringLiteral("dspStatusItemRetorno"), QStringLiteral("cdsStatusItemRetorno")}))
    , sqlStatusItemRetornoImportacao(importacaoDe<StatusItemRetorno>({QStringLiteral("dspStatusItemRetornoImportacao"),
                                       QStringLiteral("cdsStatusItemRetornoImportacao")}))
{
}
