#pragma once

#include "model/common/ModuloDados.h"

#include <QString>

// Read-only views of an order's items joined with their product and laboratory.
class TdmItemPedidoProdutos : public model::ModuloDados
{
public:
    TdmItemPedidoProdutos();

    // Items of P_CODPEDIDO with QUANTIDADE > 0, latest change first.
    model::Triplo qryItemPedidoProduto;
    model::Triplo qryItemPedidoProdutoAux;        // the same statement
    model::Triplo qryItemPedidoProdutoEdicao2;    // every item of P_CODPEDIDO: unit price, line price
    model::Triplo qryItemPedidoProdutoEdicao;     // the same over the price list PRECOPRODUTO
    model::Triplo qryPrecoTotal_PesoTotalPedido;  // SUM(PRECO), SUM(PESO) of P_CODPEDIDOATUAL
    model::Comando qryUpdateItemPedido;           // QUANTIDADE := P_QUANTIDADE of (P_CODPEDIDO, P_CODPRODUTO)
    model::Comando qryFormaCompra;                // CODFORMACOMPRA of order P_CODPEDIDO

    // The list view's own statement text (resetSQL puts it back).
    QString sqlItemPedidoProduto;

    // The discount display: "#,##0.00%", "ND" in the VANTORIM edition.
    static QString ADOQryItemPedidoProdutodescontoGetText(const ds::Value &desconto);

    int getFormadeCompra(int codPedido);
};

TdmItemPedidoProdutos &criaDmItemPedidoProdutos();
