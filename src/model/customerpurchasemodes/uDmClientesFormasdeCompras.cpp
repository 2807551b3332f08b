/*
 * Describes CLIENTEFORMADECOMPRA to the link-table base, which gets its table, columns and
 * parameter names from this one constant.
 */
#include "model/customerpurchasemodes/uDmClientesFormasdeCompras.h"

Q_MODEL_DATA_MODULE(TdmClientesFormasdeCompras, CriaDmClientesFormasdeCompras)

namespace {

// Positional: the P1 pair starts with the purchase mode, while the columns start with the
// customer.
constexpr model::Ligacao descricao{
    "CLIENTEFORMADECOMPRA", "ClienteFormadeCompra", "CODCLIENTEFORMADECOMPRA", "CODCLIENTE", "CODFORMADECOMPRA",
    "P_CODCLIENTEFORMADECOMPRA", "P_TODOS_CLIENTESFORMASDECOMPRAS",
    "P1_CODFORMADECOMPRA", "P1_CODCLIENTE",
    "P_CODCLIENTE", "P_TODOS_CLIENTES",
    "P_CODFORMADECOMPRA", "P_TODAS_FORMASDECOMPRAS",
};

} // namespace

TdmClientesFormasdeCompras::TdmClientesFormasdeCompras()
    : model::ModuloLigacao(descricao)
{
}
