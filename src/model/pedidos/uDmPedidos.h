#pragma once

#include "model/common/ModuloDados.h"

// Statements of table PEDIDO.
class TdmPedidos : public model::ModuloDados
{
public:
    TdmPedidos();

    model::Triplo qryPedido;                   // the order list: flagged branches, ORDER BY NUMPEDIDO
    model::Triplo qryPedidoADD;                // the write buffer: one order by P_CODPEDIDO
    model::Triplo qryPedido_Retorno;           // orders having a response, two status branches
    model::Triplo qryPedido_Temp;              // one order by P_CODPEDIDO with flag P_PEDIDO
    model::Triplo qryPedidoXML;                // orders of a code list (text set per look-up)
    model::Triplo qryPedidoExportacao;         // the same for the order text export, apart from the lists
    model::Triplo qryRelatorioPedidoCompleto;  // one line per item of one order
    model::Triplo qryPreencheLookup;           // orders with a response of one type
    model::Triplo qryPedidoFaltas;             // invoiced orders with short or fully served items
    model::Triplo qryPedidoPorTipoRetorno;     // invoiced orders, one row per response of one type
    model::Comando qryMaxPedido;               // MAX(CODPEDIDO)
    model::Triplo qryApagarPedidoSemItens;     // editable orders without items
    model::Comando qryApagarPedido;            // DELETE of P_CODPEDIDO
    model::Comando qryApagarPedidoVazio;       // the same, only while it still has no item
    model::Triplo qryPedidoImportacao;         // TMP_PEDIDO

    // The text of qryPedidoXML and qryPedidoExportacao for n bound codes :P_COD1..:P_CODn.
    static QString sqlPedidoXML(int n);
};

TdmPedidos &CriaDmPedidos();
