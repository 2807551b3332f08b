#pragma once

#include "model/common/ModuloDados.h"

// Statements of table FORMADECOMPRA, the purchase modes, and the selections
// of the modes a customer may use.
class TdmFormasDeCompra : public model::ModuloDados
{
public:
    TdmFormasDeCompra();

    // The main mode list: unexpired modes by code, by P_CODFORMADECOMPRA,
    // P_FORNECDIFERENTE, P_CODTIPOFORMADECOMPRA, P_DIFERENTE or P_NAOGLOBAIS.
    model::Triplo sqlFormadeCompra;
    model::Triplo sqlListaPorFilialDestino;     // customer, branch, billing type, destination
    model::Triplo sqlListaPromocoes;            // customer, branch, billing type
    model::Triplo sqlListaPorClienteFilial;     // customer and branch
    model::Triplo sqlListaVantorimSAP;          // customer and billing type, codes without "_"
    model::Triplo sqlDescricao;                 // DESCRICAO of P_CODFORMADECOMPRA
    model::Triplo sqlTipoFormaDeCompra;         // TIPOFORMADECOMPRA row -1
    model::Triplo sqlDistinctFormaDeCompra;     // the distinct list over CLIENTEFILIALFCOMPRATFAT
    model::Triplo sqlFormadeCompraPorTipoContrato;
    model::Triplo qryFormadeCompraImportacao;   // TMP_FORMADECOMPRA
    model::Comando qryQuorvelMix;
    model::Comando qryFlagDesconto;
    model::Comando qryExisteGlobal;
    model::Comando qryQuantidadeClienteFilialFCompraTFat;
    model::Comando qryVerificaFormadeCompraTipoFaturamento;
    model::Comando qryRemoverVencidas;
};

TdmFormasDeCompra &CriaDmFormasDeCompra();
