#pragma once

#include "foundation/dataset/DataSet.h"

// The discount controllers' shared in-memory sets: the product rows of a
// rule (ITEMDESCONTO), the product rows of a discount-term rule
// (ITEMDESCONTOPRAZO) and the VANTORIM rule rows. Created on first use,
// kept for the process.
class TDmControladorFormasDeCompra
{
public:
    ds::DataSet cdsItemsDesconto;
    ds::DataSet cdsItemDescontoPrazo;
    ds::DataSet cdsDescontoSAP;
};

TDmControladorFormasDeCompra &DmControladorFormasDeCompra();
