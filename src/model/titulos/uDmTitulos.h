#pragma once

#include "model/common/ModuloDados.h"

// Statements of table TITULO.
class TdmTitulos : public model::ModuloDados
{
public:
    TdmTitulos();

    // The bill list as designed: four OR-ed groups (key, due date and
    // customer, totals, customer network), duplicates grouped away, no order.
    const QString sqlQryTituloOriginal;
    // The bill list: the columns and VALORTOTAL, the amount to pay. Its
    // statement is sqlQryTituloOriginal, or that plus an ORDER BY after a reset.
    model::Triplo sqlQryTitulo;
    // Open bills of P_CODCLIENTE (any: P_TODOS_CLI) or of the customers of
    // network P_REDE (any: P_TODAS_REDE), with VALORPAGAR, SALDOCREDITO and
    // the customer's data.
    model::Triplo sqlQryTituloAberto;
    model::Triplo qryTituloImportacao;   // TMP_TITULO

    // Client indexes of the bill list, both descending.
    static const std::vector<ds::SortField> &idxDATAVENCIMENTO();
    static const std::vector<ds::SortField> &idxDATAEMISSAO();

    // Aggregates over the visible rows of the bill list: SUM(VALOR) and
    // SUM(VALOR - VALORCREDITODEVOLUCAO); 0 when it is closed or empty.
    core::Money SOMA() const;
    core::Money SOMAFINAL() const;

    // The screens' marker on the list's LINHADIGITAVELBOLETO column.
    int tagLinhaDigitavelBoleto = 0;
};

TdmTitulos &CriaDmTitulos();
