/*
 * Starts each response status with -1 as its key.
 */
#include "model/responsestatus/StatusRetorno.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_ResponseStatus", "z8VERSAO=1.5.2.11")

StatusRetorno::StatusRetorno()
{
    m_CodStatusRetorno = -1;
}
