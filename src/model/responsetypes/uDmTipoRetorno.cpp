/*
 * Builds the list and import statements of TIPORETORNO from the entity type, so the two follow the
 * columns declared with that class.
 */
#include "model/responsetypes/uDmTipoRetorno.h"

#include "model/responsetypes/TipoRetorno.h"

Q_MODEL_DATA_MODULE(TdmTipoRetorno, CriaDmTipoRetorno)

TdmTipoRetorno::TdmTipoRetorno()
    : qryTipoRetorno(lista<TipoRetorno>({QStringLiteral("dspTipoRetorno"), QStringLiteral("cdsTipoRetorno")}))
    , sqlTipoRetornoImportacao(importacaoDe<TipoRetorno>({QStringLiteral("dspTipoRetornoImportacao"),
                                       QStringLiteral("cdsTipoRetornoImportacao")}))
{
}
