#pragma once

#include "foundation/dataset/DataSet.h"
#include "model/common/ModuloDados.h"

#include <QString>

// The order controllers' shared module: the in-memory order sets every
// controller of the process works on, and the statements of its checks.
class TdmControladorPedidos : public model::ModuloDados
{
public:
    TdmControladorPedidos();

    // In memory (no provider); closed with the module's other sets.
    ds::DataSet &cdsPedido;                 // the orders (columns of PEDIDO)
    ds::DataSet &cdsItemPedido;             // their items
    ds::DataSet &cdsItemPromocao;           // the discount allocation of the items
    ds::DataSet &cdsItemPedidoProduto;      // items joined with product data
    ds::DataSet &cdsPrecoProduto;           // the price list of the order's customer and branch
    ds::DataSet &cdsItemPedidoProdutoSAP;   // VANTORIM: one row per item, with cost and line values
    ds::DataSet &cdsPrecoProdutoSAP;        // VANTORIM: cost prices of the condition-price search
    ds::DataSet &cdsClientesSAP;            // VANTORIM: state, price-list category and condition of the customer
    ds::DataSet &cdsFilial;                 // the customer's branches
    ds::DataSet &cdsTV;                     // CODPROMOCAO, CODFORMADECOMPRA, DESCRICAO, COREXIBICAO

    // CODPRODUTO of P_CODPRODUTO when it has a discount rule and a term of
    // (P_FATURAMENTO, P_FORMACOMPRA).
    model::Triplo qryItenPromocaoVantorim;
    // RETORNO of VERIFICAPRODUTODESCPRAZOUNICO(P_CODFORMADECOPRA,
    // P_CODTIPOFATURAMENTO, P_CODPRODUTO).
    model::Triplo qryVerificaProdutoDescontoPrazoUnico;
    // CODFILIAL and FILIALPADRAO of the customer P_CODCLIENTE's branch links.
    model::Triplo qryFilialDestino;
    // CODFORMADECOMPRA and CODFORMADECOMPRAFORNEC of the mode of the
    // distributor code P_CODFORMADECOMPRAFORNEC.
    model::Triplo qryFormadeCompraOriginal;
    // One row: CONDICAO_VALIDA "S" when a current mode of the customer
    // P_CODCLIENTE has the distributor code P_CODFORMADECOMPRAFORNEC
    // (ignoring case), else "N".
    model::Triplo qryCondicaoPagamentoValida;

    // VANTORIM cost price (and discount) of P_CODPRODUTO from the condition
    // tables; see uDmControladorPedidosSAP.cpp.
    model::Triplo qryBuscaDescontoSAP;
    model::Triplo qryProdutoOutraCondicao;
    model::Triplo qryBuscaPrecoSAP;
};

TdmControladorPedidos &CriaDmControladorPedidos();

// Texts of the VANTORIM cost-price statements (uDmControladorPedidosSAP.cpp).
QString sqlBuscaDescontoSAP();       // also the text of qryProdutoOutraCondicao
QString sqlBuscaPrecoSAP();
