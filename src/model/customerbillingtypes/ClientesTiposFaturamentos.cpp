/*
 * Gives a new link the key -1; TabelaLigacao does the look-ups.
 */
#include "model/customerbillingtypes/ClientesTiposFaturamentos.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_CustomerBillingTypes", "z8VERSAO=1.5.2.11")

ClienteTipoFaturamento::ClienteTipoFaturamento()
{
    m_CodClienteTipoFaturamento = -1;
}
