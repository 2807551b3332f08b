/*
 * Gives a new link object the key -1 before a row is loaded.
 */
#include "model/purchasemodebillingtypes/FormasdeComprasTiposFaturamentos.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_PurchaseModeBillingTypes", "z8VERSAO=1.5.2.11")

FormadeCompraTipoFaturamento::FormadeCompraTipoFaturamento()
{
    m_CodFormadeCompraTipoFat = -1;
}
