/*
 * Supplies the link-table base with the table, column and parameter names for
 * CLIENTETIPOFATURAMENTO; the class adds no statement of its own.
 */
#include "model/customerbillingtypes/uDmClientesTiposFaturamentos.h"

Q_MODEL_DATA_MODULE(TdmClientesTiposFaturamentos, CriaDmClientesTiposFaturamentos)

namespace {

// Read by position: the P1 pair names the second code first, the reverse of the column order.
constexpr model::Ligacao descricao{
    "CLIENTETIPOFATURAMENTO", "ClienteTipoFaturamento", "CODCLIENTETIPOFATURAMENTO", "CODCLIENTE", "CODTIPOFATURAMENTO",
    "P_CODCLIENTETIPOFATURAMENTO", "P_TODOS_CLIENTESTIPOSFATURAMENTOS",
    "P1_CODTIPOFATURAMENTO", "P1_CODCLIENTE",
    "P_CODCLIENTE", "P_TODOS_CLIENTES",
    "P_CODTIPOFATURAMENTO", "P_TODOS_TIPOSFATURAMENTOS",
};

} // namespace

TdmClientesTiposFaturamentos::TdmClientesTiposFaturamentos()
    : model::ModuloLigacao(descricao)
{
}
