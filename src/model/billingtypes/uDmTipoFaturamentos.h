#pragma once

#include "model/common/ModuloDados.h"

// Statements of table TIPOFATURAMENTO, the billing types.
class TdmTipoFaturamentos : public model::ModuloDados
{
public:
    TdmTipoFaturamentos();

    // 1 the simple list: active types and row -1, by code; by P_CODTIPOFATURAMENTO,
    //   every one (P_TODOS) or every one but P_DIFERENTE
    model::Triplo sqlTipoFaturamento;
    model::Triplo qryQuantidade;                     // 2 QUANTIDADE: active types
    model::Triplo sqlTipoFaturamentoConsulta;        // 3 active types linked to some customer and some branch
    model::Triplo sqlTipoFaturamentoClienteFilial;   // 4 types of a customer and a branch
    model::Triplo sqlTipoFaturamentoFormadeCompra;   // 5 types of a purchase mode, and row -1
    model::Triplo qryTipoFaturamentoImportacao;      // 6 TMP_TIPOFATURAMENTO
};

TdmTipoFaturamentos &CriaDmTipoFaturamentos();
