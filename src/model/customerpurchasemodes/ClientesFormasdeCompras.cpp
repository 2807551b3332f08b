/*
 * Gives a new link key -1, since 0 means every row.
 */
#include "model/customerpurchasemodes/ClientesFormasdeCompras.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_CustomerPurchaseModes", "z8VERSAO=1.5.2.11")

ClienteFormadeCompra::ClienteFormadeCompra()
{
    m_CodClienteFormadeCompra = -1;
}
