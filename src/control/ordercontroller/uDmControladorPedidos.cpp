/*
 * Builds the module that the order controllers share: ten named data sets without SQL, and eight
 * query triples whose text is fixed at construction. Callers bind the P_ and I_ parameters and
 * read the result columns; no value is spliced into the SQL here. The check queries are written
 * out in this unit, while the cost-price ones take their text from sqlBuscaDescontoSAP and
 * sqlBuscaPrecoSAP. The sets get their columns elsewhere, so they need a field layout before use.
 */
#include "control/ordercontroller/uDmControladorPedidos.h"

// Ties the class to CriaDmControladorPedidos, the accessor declared in the header, so both names
// have to stay in step with that declaration.
Q_MODEL_DATA_MODULE(TdmControladorPedidos, CriaDmControladorPedidos)

namespace {

// A purchase mode current today (01/01/1900 leaves a side open).
const QString kFormaVigente = QStringLiteral(
    "(F.DATAINICIAL <= CURRENT_DATE OR F.DATAINICIAL = DATE '1900-01-01')"
    " AND (F.DATAFINAL >= CURRENT_DATE OR F.DATAFINAL = DATE '1900-01-01')");

} // namespace

// Needs the namespace-scope SQL strings initialised first, so the module must not be constructed
// during static initialisation. Parameter names are part of the contract, including the spelling
// P_CODFORMADECOPRA. In qryCondicaoPagamentoValida, RDB$DATABASE is Firebird's one-row table, so
// the CASE yields exactly one row even for an unknown customer; a mode with DATAINICIAL 01/01/1900
// and DATAFINAL yesterday gives "N". The date text relies on the alias F. qryBuscaDescontoSAP and
// qryProdutoOutraCondicao take the same SQL, so changing that function changes both.
TdmControladorPedidos::TdmControladorPedidos()
    : cdsPedido(addDataSet(QStringLiteral("cdsPedido")))
    , cdsItemPedido(addDataSet(QStringLiteral("cdsItemPedido")))
    , cdsItemPromocao(addDataSet(QStringLiteral("cdsItemPromocao")))
    , cdsItemPedidoProduto(addDataSet(QStringLiteral("cdsItemPedidoProduto")))
    , cdsPrecoProduto(addDataSet(QStringLiteral("cdsPrecoProduto")))
    , cdsItemPedidoProdutoSAP(addDataSet(QStringLiteral("cdsItemPedidoProdutoSAP")))
    , cdsPrecoProdutoSAP(addDataSet(QStringLiteral("cdsPrecoProdutoSAP")))
    , cdsClientesSAP(addDataSet(QStringLiteral("cdsClientesSAP")))
    , cdsFilial(addDataSet(QStringLiteral("cdsFilial")))
    , cdsTV(addDataSet(QStringLiteral("cdsTV")))
    , qryItenPromocaoVantorim(triplo(
          QStringLiteral("ItenPromocaoVantorim"),
          QStringLiteral(
              "SELECT P.CODPRODUTO FROM PRODUTO P WHERE P.CODPRODUTO = :P_CODPRODUTO"
              " AND EXISTS (SELECT 1 FROM ITEMDESCONTO I JOIN PESQUISADESCONTO PD ON PD.CODDESCONTO = I.CODDESCONTO"
              " WHERE I.CODPRODUTO = P.CODPRODUTO AND PD.CODTIPOFATURAMENTO = :P_FATURAMENTO"
              " AND PD.CODFORMADECOMPRA = :P_FORMACOMPRA)"
              " AND EXISTS (SELECT 1 FROM ITEMPRAZO I JOIN PESQUISAPRAZO PP ON PP.CODPRAZO = I.CODPRAZO"
              " WHERE I.CODPRODUTO = P.CODPRODUTO AND PP.CODTIPOFATURAMENTO = :P_FATURAMENTO"
              " AND PP.CODFORMADECOMPRA = :P_FORMACOMPRA)")))
    , qryVerificaProdutoDescontoPrazoUnico(triplo(
          QStringLiteral("VerificaProdutoDescontoPrazoUnico"),
          QStringLiteral("SELECT O_RETORNO AS RETORNO FROM VERIFICAPRODUTODESCPRAZOUNICO("
                         "CAST(:P_CODFORMADECOPRA AS INTEGER), CAST(:P_CODTIPOFATURAMENTO AS INTEGER),"
                         " CAST(:P_CODPRODUTO AS INTEGER))")))
    , qryFilialDestino(triplo(QStringLiteral("FilialDestino"),
                              QStringLiteral("SELECT CODFILIAL, FILIALPADRAO FROM CLIENTEFILIAL"
                                             " WHERE CODCLIENTE = :P_CODCLIENTE ORDER BY CODCLIENTEFILIAL")))
    , qryFormadeCompraOriginal(triplo(
          QStringLiteral("FormadeCompraOriginal"),
          QStringLiteral("SELECT CODFORMADECOMPRA, CODFORMADECOMPRAFORNEC FROM FORMADECOMPRA"
                         " WHERE CODFORMADECOMPRAFORNEC = CAST(:P_CODFORMADECOMPRAFORNEC AS VARCHAR(32))")))
    , qryCondicaoPagamentoValida(triplo(
          QStringLiteral("CondicaoPagamentoValida"),
          QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM CLIENTEFORMADECOMPRA C"
                         " JOIN FORMADECOMPRA F ON F.CODFORMADECOMPRA = C.CODFORMADECOMPRA"
                         " WHERE C.CODCLIENTE = :P_CODCLIENTE"
                         " AND UPPER(F.CODFORMADECOMPRAFORNEC) = UPPER(CAST(:P_CODFORMADECOMPRAFORNEC AS VARCHAR(32)))"
                         " AND ")
              + kFormaVigente
              + QStringLiteral(") THEN 'S' ELSE 'N' END AS CONDICAO_VALIDA FROM RDB$DATABASE")))
    , qryBuscaDescontoSAP(triplo(QStringLiteral("BuscaDescontoSAP"), sqlBuscaDescontoSAP()))
    , qryProdutoOutraCondicao(triplo(QStringLiteral("ProdutoOutraCondicao"), sqlBuscaDescontoSAP()))
    , qryBuscaPrecoSAP(triplo(QStringLiteral("BuscaPrecoSAP"), sqlBuscaPrecoSAP()))
{
}
