/*
 * Gives the shared link module the names of FILIALTIPOFATURAMENTO: its key, its two linked columns
 * and the parameters of each look-up.
 */
#include "model/branchbillingtypes/uDmFiliaisTiposFaturamentos.h"

Q_MODEL_DATA_MODULE(TdmFiliaisTiposFaturamentos, CriaDmFiliaisTiposFaturamentos)

namespace {

// Entries are positional; the P1_ pair has the second code first, like porPar's arguments.
constexpr model::Ligacao descricao{
    "FILIALTIPOFATURAMENTO", "FilialTipoFaturamento", "CODFILIALTIPOFATURAMENTO", "CODFILIAL", "CODTIPOFATURAMENTO",
    "P_CODFILIALTIPOFATURAMENTO", "P_TODAS_FILIAISTIPOSFATURAMENTOS",
    "P1_CODTIPOFATURAMENTO", "P1_CODFILIAL",
    "P_CODFILIAL", "P_TODAS_FILIAIS",
    "P_CODTIPOFATURAMENTO", "P_TODOS_TIPOSFATURAMENTOS",
};

} // namespace

TdmFiliaisTiposFaturamentos::TdmFiliaisTiposFaturamentos()
    : model::ModuloLigacao(descricao)
{
}
