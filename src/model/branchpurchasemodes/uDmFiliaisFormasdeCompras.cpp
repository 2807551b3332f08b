/*
 * Gives the shared link module the names of FILIALFORMADECOMPRA: its key, its two linked columns
 * and the parameters of each look-up.
 */
#include "model/branchpurchasemodes/uDmFiliaisFormasdeCompras.h"

Q_MODEL_DATA_MODULE(TdmFiliaisFormasdeCompras, CriaDmFiliaisFormasdeCompras)

namespace {

// Entries are positional; the P1_ pair has the second code first, like porPar's arguments.
constexpr model::Ligacao descricao{
    "FILIALFORMADECOMPRA", "FilialFormadeCompra", "CODFILIALFORMADECOMPRA", "CODFILIAL", "CODFORMADECOMPRA",
    "P_CODFILIALFORMADECOMPRA", "P_TODAS_FILIAISFORMASDECOMPRAS",
    "P1_CODFORMADECOMPRA", "P1_CODFILIAL",
    "P_CODFILIAL", "P_TODAS_FILIAIS",
    "P_CODFORMADECOMPRA", "P_TODAS_FORMASDECOMPRAS",
};

} // namespace

TdmFiliaisFormasdeCompras::TdmFiliaisFormasdeCompras()
    : model::ModuloLigacao(descricao)
{
}
