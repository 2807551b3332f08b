#pragma once

#include "model/common/ModuloDados.h"

// Statements of table ITEMPEDIDO.
class TdmItemPedidos : public model::ModuloDados
{
public:
    TdmItemPedidos();

    // The item list and write buffer (15 columns, by CODITEMPEDIDO): branches
    // P_TODOS (P_CODITEMPEDIDO), P_PEDIDO (P_CODPEDIDO), P_PEDIDO_PRODUTO
    // (P_CODPEDIDO2, P_CODPRODUTO). Update errors raise with their message.
    model::Triplo qryItemPedido;
    model::Triplo qryCounttotalItens;      // totalUnidades, totalItens, MaxCodItemPedido of P_CODPEDIDO or all (P_TODOS)
    model::Comando qryQuantidadeItens;     // items of P_CODPEDIDO with QUANTIDADE > 0
    model::Comando qryUnidadesItemPedido;  // SUM(QUANTIDADE) of P_CODPEDIDO
    model::Comando qryMaxItemPedido;       // MAX(CODITEMPEDIDO)
    model::Comando qryDeleteItemPedido;    // every item of P_CODPEDIDO
    model::Comando qryUpdateItemPedido;    // PRAZO := P_PRAZO on every item of P_CODPEDIDO
    model::Triplo qryItemPedido_Temp;      // the export selection: items of P_CODPEDIDO (or all, P_TODOS), by key
    model::Triplo qryItemPedidoEdicao;     // items of P_CODPEDIDO joined with the price list PRECOPRODUTO
    model::Triplo qryItemPedidoRelat;      // item report of P_CODPEDIDO
    model::Triplo qrySumItemPedido;        // term groups of P_CODPEDIDO, by PRAZO
    model::Comando qrySumPrazoPonderado;   // SUM(QUANTIDADE * PRAZO * (PRECO * DESCONTO / 100)) of P_CODPEDIDO
    model::Comando qryPrazoVendaDividida;  // SUM(PRECO - PRECO * DESCONTO / 100) of P_CODPEDIDO
    model::Triplo qryItemPedidoImportacao; // TMP_ITEMPEDIDO
};

TdmItemPedidos &CriaDmItemPedidos();
