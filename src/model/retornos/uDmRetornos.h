#pragma once

#include "model/common/ModuloDados.h"

// Statements of table RETORNO and the response reports.
class TdmRetornos : public model::ModuloDados
{
public:
    TdmRetornos();

    model::Triplo qryRetorno;                   // RETORNO with its TIPORETORNO row, by the flag branches
    model::Triplo qryRelatorioRetorno;          // response report headers
    model::Triplo qryRelatorioRetornoItens;     // response report items
    model::Triplo qryRelatorioFaltas;           // shortage report headers (type 1 with a shortage item)
    model::Triplo qryRelatorioFaltasItens;      // shortage report items
    model::Triplo qryRetornoFaturados;          // billed report headers
    model::Triplo qryRetornoFaturadosItens;     // billed report items (fully served)
    model::Triplo qryRetronoOuFaltas;           // responses of P_TIPORETORNO: all (P_RETORNO) or refused (P_FALTAS)
    model::Triplo qryPreencheLookup;            // orders with an invoice and a shortage response
    model::Triplo qryRelatorioNotaFiscal;       // invoice report lines
    model::Triplo sqlRetornoNotaFiscal;         // every invoice response with NOME_CLIENTE
    model::Triplo qryFaltas;                    // shortages per invoiced order
    model::Triplo qryInsertFaltasIntoPedido;    // refused items of order number P_NUMEROPEDIDO
    model::Triplo qryRetornoImportacao;         // TMP_RETORNO
    model::Comando qryProximoItemPedido;        // MAX(CODITEMPEDIDO)
    model::Comando qryInsereItemPedido;         // one ITEMPEDIDO row
};

TdmRetornos &CriaDmRetornos();
