#pragma once

#include "model/common/ModuloDados.h"

// Statements of the discount rules (DESCONTO) and of the searches that
// reach them through PESQUISADESCONTO.
class TdmDesconto : public model::ModuloDados
{
public:
    TdmDesconto();

    // The rule list, PRIORIDADE ascending, each rule once; flags compared
    // with "S": by rule (P_VERIFICADESCONTO, P_CODDESCONTO), by purchase
    // mode in any search row (P_VERIFICAFC) and by the exact pair
    // (P_VERIFICAFCETF, P_CODTIPOFATURAMENTO); P_CODFORMADECOMPRA serves both.
    model::Triplo sqlDesconto;
    // The rules of the exact pair P_CODTIPOFATURAMENTO, P_CODFORMADECOMPRA,
    // PRIORIDADE descending.
    model::Triplo sqlDescontoTF_FC;
    model::Triplo qryDescontoImportacao;   // TMP_DESCONTO
    // The rows of procedure BUSCA_DESCONTO for a pair and a product list.
    model::Triplo qryBuscaDescontoProduto;
    // VANTORIM: the first rule of the modes whose distributor code extends
    // P_CODFORMADECOMPRAFORNEC, with its limits.
    model::Triplo qryDescontoSAP;
    // VANTORIM: the rules of those modes linked to P_CODCLIENTE whose limits
    // hold for P_QUANTIDADE and P_VALOR, joined with their detail rows.
    model::Triplo sqlBuscaDescontoSAP;
};

TdmDesconto &CriaDmDesconto();
