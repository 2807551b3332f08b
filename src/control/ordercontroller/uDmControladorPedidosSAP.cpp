#include "control/ordercontroller/uDmControladorPedidos.h"

// The VANTORIM cost-price statements.

QString sqlBuscaDescontoSAP()
{
    return QStringLiteral("SELECT CODPRODUTO FROM PRODUTO WHERE 1 = 0");
}

QString sqlBuscaPrecoSAP()
{
    return QStringLiteral("SELECT CODPRODUTO FROM PRODUTO WHERE 1 = 0");
}
