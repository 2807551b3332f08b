/*
 * Describes CLIENTEFILIAL to the link-table base, which receives all its names from here.
 */
#include "model/customerbranches/uDmClientesFiliais.h"

Q_MODEL_DATA_MODULE(TdmClientesFiliais, CriaDmClientesFiliais)

namespace {

// Order matters: P1_CODFILIAL precedes P1_CODCLIENTE, although CODCLIENTE is the first link
// column.
constexpr model::Ligacao descricao{
    "CLIENTEFILIAL", "ClienteFilial", "CODCLIENTEFILIAL", "CODCLIENTE", "CODFILIAL",
    "P_CODCLIENTEFILIAL", "P_TODOS_CLIENTESFILIAIS",
    "P1_CODFILIAL", "P1_CODCLIENTE",
    "P_CODCLIENTE", "P_TODOS_CLIENTES",
    "P_CODFILIAL", "P_TODAS_FILIAIS",
};

} // namespace

TdmClientesFiliais::TdmClientesFiliais()
    : model::ModuloLigacao(descricao)
{
}
