/*
 * Starts each response item status with -1 as its key.
 */
#include "model/responseitemstatus/StatusItemRetorno.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_ResponseItemStatus", "z8VERSAO=1.5.2.11")

StatusItemRetorno::StatusItemRetorno()
{
    m_CodStatusItemRetorno = -1;
}
