#pragma once

#include "model/common/ModuloDados.h"

// Statements of the discount search rows (PESQUISADESCONTO).
class TdmPesquisaDescontos : public model::ModuloDados
{
public:
    TdmPesquisaDescontos();

    // Flags "T": by key (P_CODPD, P_CODPESQUISA_DESCONTO), by the exact pair
    // (P_FATURAMENTO_FORMADECOMPRA, P_CODTIPOFATURAMENTO, P_CODFORMADECOMPRA),
    // by mode with billing type -1 (P_FORMADECOMPRA, P2_CODFORMADECOMPRA) and
    // by billing type with mode -1 (P_TIPOFATURAMENTO, P2_CODTIPOFATURAMENTO).
    model::Triplo sqlQryPesquisaDesconto;
    model::Triplo qryPesquisaDescontoImportacao;   // TMP_PESQUISADESCONTO
};

TdmPesquisaDescontos &CriaDmPesquisaDescontos();
