#pragma once

#include "control/productprices/BuscaPrecoProduto.h"
#include "model/common/ModuloDados.h"

// The price list's statements: one data set per list of the searches, the
// condition-price searches, and the procedures that fill PRECOPRODUTO and
// LISTA_DESCONTOS. It holds no reference to the configuration: the module
// lives as long as the process, and a kept reference would pin the first
// configuration file read.
class TdmPrecoProduto : public model::ModuloDados
{
public:
    TdmPrecoProduto();

    // The triple of a list.
    const model::Triplo &lista(precos::Lista lista) const;

    model::Triplo sqlPrecoProduto;          // price list
    model::Triplo sqlPromocao;              // promotion join
    model::Triplo sqlFaixa;                 // band join
    model::Triplo sqlVerificaPromocao;      // promotion check
    model::Triplo sqlConsulta;              // consultation list
    model::Triplo sqlPrecoProdutoSAP;       // condition-price searches

    model::Comando spBuscaCodGrupoPrecoValido;   // V_GRUPOPRECO of (P_CODCLIENTE, P_CODFILIAL)
    model::Comando spBuscaGrupoEstoqueValido;    // V_GRUPOESTOQUE of (P_CODFILIAL, P_CODCLIENTE)
    model::Comando spAtualizaPrecoProduto;       // the price-group list
    model::Comando spAtualizaPrecoProdutoSAP;    // the product dictionary
    model::Comando spPreparaIndices;             // P_FLAG 1 switches the indexes off, 2 on
    model::Comando spCarregaDescontosPedidos;    // LISTA_DESCONTOS of (customer, purchase-mode code)
    model::Comando qryEsvaziaPrecoProduto;       // an empty list after a failed rebuild
    model::Comando qryZeraQuantidade;            // QUANTIDADEPRECOPRODUTO 0
    model::Comando qryGranularidade;             // first GRANULARIDADE of the purchase mode's discounts
    model::Comando qryTipoDesconto;              // TIPODESCONTO of the purchase mode
    model::Comando qryTemPreco;                  // 1 when the price group's list has a row
    model::Comando qryTemPromocao;               // 1 when it has a row with PROMOCAO P_PROMOCAO
};

TdmPrecoProduto &CriaDmPrecoProduto();

// The data sources of the module by name; entity::Erro("Erro devolvendo
// lista de DataSource.") on failure.
QList<QPair<QString, ds::DataSet *>> getListDataSourceProgramas();
