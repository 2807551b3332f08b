/*
 * Describes the link table between purchase modes and billing types to model::ModuloLigacao, which
 * receives the table, key, linked columns and parameter names as one constant.
 */
#include "model/purchasemodebillingtypes/uDmFormasdeComprasTiposFaturamentos.h"

Q_MODEL_DATA_MODULE(TdmFormasdeComprasTiposFaturamentos, CriaDmFormasdeComprasTiposFaturamentos)

namespace {

// The strings are told apart only by position, so keep the order model::Ligacao declares.
constexpr model::Ligacao descricao{
    "FORMADECOMPRATIPOFATURAMENTO", "FormadeCompraTipoFaturamento", "CODFORMADECOMPRATIPOFAT", "CODFORMADECOMPRA", "CODTIPOFATURAMENTO",
    "P_CODFORMADECOMPRATIPOFATURAMENTO", "P_TODAS_FORMASDECOMPRASTIPOSFATURAMENTOS",
    "P1_CODTIPOFATURAMENTO", "P1_CODFORMADECOMPRA",
    "P_CODFORMADECOMPRA", "P_TODAS_FORMASDECOMPRAS",
    "P_CODTIPOFATURAMENTO", "P_TODOS_TIPOSFATURAMENTOS",
};

} // namespace

TdmFormasdeComprasTiposFaturamentos::TdmFormasdeComprasTiposFaturamentos()
    : model::ModuloLigacao(descricao)
{
}
