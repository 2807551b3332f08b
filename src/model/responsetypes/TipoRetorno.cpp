/*
 * Starts each response type with -1 as its key.
 */
#include "model/responsetypes/TipoRetorno.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_ResponseTypes", "z8VERSAO=1.5.2.11")

TipoRetorno::TipoRetorno()
{
    m_CodTipoRetorno = -1;
}
