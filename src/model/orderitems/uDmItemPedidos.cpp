/*
 * Builds the SQL through which order items are listed, counted, summed, exported, deleted,
 * re-termed and loaded. The selects that return whole items take their columns from the macro of
 * ItemPedido plus four extra ones, so a column added to that macro reaches the item list, the
 * export, the edit and the report selects together. Just text, parameter names and key are fixed
 * here; callers bind the P_ parameters and then open a data set or run a command. The item list is
 * the one select given a table and key, because the entity also writes through it.
 */
#include "model/orderitems/uDmItemPedidos.h"

#include "foundation/entity/EntidadeGenerica.h"
#include "model/common/Sql.h"
#include "model/orderitems/ItemPedido.h"

Q_MODEL_DATA_MODULE(TdmItemPedidos, CriaDmItemPedidos)

namespace {

// The four columns the schema updater added; no field of the entity holds them.
const QString colunasExtras = QStringLiteral(", CODUNIDADEVENDA, FATORESTOQUE, FATORPRECO, FLAGINDICERELACAOVENDAESTOQUE");

// Column list of ITEMPEDIDO for a SELECT: the 11 columns of the entity, then the four extras, 15
// in all. An alias is needed wherever the table is joined, since PRECOPRODUTO and PRODUTO have a
// CODPRODUTO and a PESO too and an unqualified name would be ambiguous. Without an alias the names
// stay bare.
QString itens(const QString &alias = {})
{
    // Works on a copy because the constant serves later calls, with another alias or none, and
    // must keep its bare names.
    QString extras = colunasExtras;
    // The separator itself is the search text: with alias I, ", CODUNIDADEVENDA, FATORESTOQUE"
    // becomes ", I.CODUNIDADEVENDA, I.FATORESTOQUE". A name added to the constant without exactly
    // one space after its comma would therefore stay unqualified.
    if (!alias.isEmpty())
        extras.replace(QStringLiteral(", "), QStringLiteral(", ") + alias + QLatin1Char('.'));
    // The extras begin with their own comma, so they can directly follow the entity's columns.
    return model::listaSelect<ItemPedido>(alias) + extras;
}

const QString valorLiquido = QStringLiteral("(I.PRECO - I.PRECO * COALESCE(I.DESCONTO, 0) / 100)");

} // namespace

// The item list joins three OR branches, each with its own switch and parameter names, so one data
// set serves look-ups by key, by order and by order plus product. For an order without items COUNT
// gives 0 but SUM gives null. The edit and report selects use inner joins: an item whose product
// has no matching row, or no price in the branch's price group, is left out of the report.
// Prefixed names such as PRODUTOPESO keep joined columns apart from the item's own. The term sums
// return one row per PRAZO: terms 30, 30 and 60 give two rows, 30 first.
TdmItemPedidos::TdmItemPedidos()
    : qryItemPedido(triplo(QStringLiteral("ItemPedido"),
                           QStringLiteral("SELECT ") + itens() + QStringLiteral(" FROM ITEMPEDIDO WHERE ")
                               + model::sql::ramo(QStringLiteral("CODITEMPEDIDO = :P_CODITEMPEDIDO"), QStringLiteral("P_TODOS"))
                               + QStringLiteral(" OR ")
                               + model::sql::ramo(QStringLiteral("CODPEDIDO = :P_CODPEDIDO"), QStringLiteral("P_PEDIDO"))
                               + QStringLiteral(" OR ")
                               + model::sql::ramo(QStringLiteral("CODPEDIDO = :P_CODPEDIDO2 AND CODPRODUTO = :P_CODPRODUTO"),
                                                  QStringLiteral("P_PEDIDO_PRODUTO"))
                               // the list order is the order clonarItens numbers the copies in
                               + QStringLiteral(" ORDER BY CODITEMPEDIDO"),
                           {QStringLiteral("ITEMPEDIDO"), {QStringLiteral("CODITEMPEDIDO")}}))
    , qryCounttotalItens(triplo(QStringLiteral("CounttotalItens"), QStringLiteral("SELECT SUM(QUANTIDADE) AS TOTALUNIDADES, COUNT(CODITEMPEDIDO) AS TOTALITENS,"
                                        " MAX(CODITEMPEDIDO) AS MAXCODITEMPEDIDO FROM ITEMPEDIDO"
                                        " WHERE CODPEDIDO = :P_CODPEDIDO OR (:P_TODOS) = 'T'")))
    , qryQuantidadeItens(QStringLiteral("SELECT COUNT(*) FROM ITEMPEDIDO WHERE CODPEDIDO = :P_CODPEDIDO AND QUANTIDADE > 0"))
    , qryUnidadesItemPedido(QStringLiteral("SELECT SUM(QUANTIDADE) AS SOMAQUANTIDADE FROM ITEMPEDIDO WHERE CODPEDIDO = :P_CODPEDIDO"))
    , qryMaxItemPedido(model::sql::maximo(QStringLiteral("ITEMPEDIDO"), QStringLiteral("CODITEMPEDIDO")))
    , qryDeleteItemPedido(QStringLiteral("DELETE FROM ITEMPEDIDO WHERE CODPEDIDO = :P_CODPEDIDO"))
    , qryUpdateItemPedido(QStringLiteral("UPDATE ITEMPEDIDO SET PRAZO = :P_PRAZO WHERE CODPEDIDO = :P_CODPEDIDO"))
    , qryItemPedido_Temp(triplo(QStringLiteral("ItemPedido_Temp"),
                                QStringLiteral("SELECT ") + itens() + QStringLiteral(" FROM ITEMPEDIDO WHERE ")
                                    + model::sql::chaveOuTodos(QStringLiteral("CODPEDIDO"), QStringLiteral("P_CODPEDIDO"))
                                    + QStringLiteral(" ORDER BY CODITEMPEDIDO")))
    , qryItemPedidoEdicao(triplo(
          QStringLiteral("ItemPedidoEdicao"),
          QStringLiteral("SELECT ") + itens(QStringLiteral("I"))
              + QStringLiteral(", P.CODPRODUTOFORNEC AS PRODUTOCODPRODUTOFORNEC, P.CODPRODUTO AS PRODUTOCODPRODUTO,"
                               " P.CODCATEGORIA, P.DESCRICAO AS PRODUTODESCRICAO, P.CODEAN13, P.DATADESATIVACAO,"
                               " P.ESTADOATIVACAO, P.ESTADOPRECOPRODUTO, P.PESO AS PRODUTOPESO,"
                               " P.CODLABORATORIO AS PRODUTOCODLABORATORIO, P.CODSIMILAR, P.COREXIBICAO, P.FLAGKIT,"
                               " P.DATAATUALIZACAOPRODUTO AS PRODUTODATAATUALIZACAO, P.DATACADASTRO,"
                               " P.DESCRICAOLABORATORIO AS LABORATORIODESCRICAO,"
                               " I.PRECO AS PRECOFINAL, P.PRECOCUSTO AS PRECOCUSTOCALCULADO"
                               " FROM ITEMPEDIDO I JOIN PRECOPRODUTO P ON P.CODPRODUTO = I.CODPRODUTO"
                               " WHERE I.CODPEDIDO = :P_CODPEDIDO ORDER BY I.CODITEMPEDIDO")))
    , qryItemPedidoRelat(triplo(
          QStringLiteral("ItemPedidoRelat"),
          QStringLiteral("SELECT ") + itens(QStringLiteral("I"))
              + QStringLiteral(", ") + valorLiquido + QStringLiteral(" AS PRECOTOTAL,"
                  " CAST(PR.PRECOCUSTO - PR.PRECOCUSTO * COALESCE(I.DESCONTO, 0) / 100 AS NUMERIC(18,4)) AS PRECOLIQUIDO,"
                  " PR.CODPRECO AS PRECOCODPRECO, PR.PRECOVENDA AS PRECOPRECOVENDA,"
                  " PR.PRECOVENDAANTERIOR AS PRECOPRECOVENDAANTERIOR, F.CODFILIAL AS PRECOCODFILIAL,"
                  " PR.CODPRODUTO AS PRECOCODPRODUTO, PR.PRECOCUSTO AS PRECOPRECOCUSTO,"
                  " PR.PRECOCUSTOANTERIOR AS PRECOPRECOCUSTOANTERIOR, PR.PISCOFINS AS PRECOPISCOFINS,"
                  " PR.DESCONTO AS PRECODESCONTO,"
                  " PE.CODPEDIDO AS PEDIDOCODPEDIDO, PE.CODSTATUSPEDIDO AS PEDIDOCODSTATUSPEDIDO, PE.DATA AS PEDIDODATA,"
                  " PE.HORAINICIAL AS PEDIDOHORAINICIAL, PE.HORAFINAL AS PEDIDOHORAFINAL, PE.VALORTOTAL AS PEDIDOVALORTOTAL,"
                  " PE.CODTIPOFATURAMENTO AS PEDIDOCODTIPOFATURAMENTO, PE.PESOTOTAL AS PEDIDOPESOTOTAL,"
                  " PE.INTERESTADUAL AS PEDIDOINTERESTADUAL, PE.CODFORMACOMPRA AS PEDIDOCODFORMACOMPRA,"
                  " PE.CODCLIENTE AS PEDIDOCODCLIENTE, PE.CODFILIAL AS PEDIDOCODFILIAL, PE.CODUSUARIO AS PEDIDOCODUSUARIO,"
                  " PE.DESCONTOTOTAL AS PEDIDODESCONTOTOTAL, PE.PRAZOESTIMADO AS PEDIDOPRAZOESTIMADO,"
                  " PE.NUMPEDIDO AS PEDIDONUMPEDIDO, PE.CODLICENCA AS PEDIDOCODLICENCA,"
                  " PE.DATAATUALIZACAO AS PEDIDODATAATUALIZACAO,"
                  " P.CODPRODUTO AS PRODUTOCODPRODUTO, P.CODCATEGORIA AS PRODUTOCODCATEGORIA,"
                  " P.DESCRICAO AS PRODUTODESCRICAO, P.CODEAN13 AS PRODUTOCODEAN13,"
                  " P.CODPRODUTOFORNEC AS PRODUTOCODPRODUTOFORNEC, P.PESO AS PRODUTOPESO,"
                  " P.CODLABORATORIO AS PRODUTOCODLABORATORIO, P.DATAATUALIZACAO AS PRODUTODATAATUALIZACAO,"
                  " T.CODTIPOFATURAMENTO, T.CODTIPOFATURAMENTOFORNEC, T.DESCRICAO, T.COEFICIENTEAUMENTO,"
                  " L.DESCRICAO AS LABORATORIODESCRICAO"
                  " FROM ITEMPEDIDO I"
                  " JOIN PEDIDO PE ON PE.CODPEDIDO = I.CODPEDIDO"
                  " JOIN PRODUTO P ON P.CODPRODUTO = I.CODPRODUTO"
                  " JOIN FILIAL F ON F.CODFILIAL = PE.CODFILIAL"
                  " JOIN PRECO PR ON PR.CODPRODUTO = I.CODPRODUTO AND PR.CODGRUPOPRECO = F.CODGRUPOPRECO"
                  " JOIN TIPOFATURAMENTO T ON T.CODTIPOFATURAMENTO = PE.CODTIPOFATURAMENTO"
                  " JOIN LABORATORIO L ON L.CODLABORATORIO = P.CODLABORATORIO"
                  " WHERE I.CODPEDIDO = :P_CODPEDIDO ORDER BY I.CODITEMPEDIDO, P.DESCRICAO, L.DESCRICAO")))
    , qrySumItemPedido(triplo(
          QStringLiteral("SumItemPedido"),
          QStringLiteral("SELECT SUM") + valorLiquido + QStringLiteral(" AS TOTALVENDAFIXA, I.PRAZO, I.CODPEDIDO,"
              " SUM(I.PRAZO) / COUNT(I.CODPEDIDO) AS PRAZOMEDIO, SUM(I.PRECO) AS TOTALPRAZODIRETO,"
              " SUM") + valorLiquido + QStringLiteral(" AS VALORTOTAL1, SUM(I.PRECO) AS VALORTOTAL2"
              " FROM ITEMPEDIDO I WHERE I.CODPEDIDO = :P_CODPEDIDO GROUP BY I.PRAZO, I.CODPEDIDO"
              // the first group is read: pinned to the shortest term
              " ORDER BY I.PRAZO")))
    , qrySumPrazoPonderado(QStringLiteral("SELECT CAST(SUM(I.QUANTIDADE * I.PRAZO * (I.PRECO * COALESCE(I.DESCONTO, 0) / 100))"
                                          " AS NUMERIC(18,4)) FROM ITEMPEDIDO I WHERE I.CODPEDIDO = :P_CODPEDIDO"))
    , qryPrazoVendaDividida(QStringLiteral("SELECT CAST(SUM") + valorLiquido
                            + QStringLiteral(" AS NUMERIC(18,4)) FROM ITEMPEDIDO I WHERE I.CODPEDIDO = :P_CODPEDIDO"))
    , qryItemPedidoImportacao(importacao({QStringLiteral("dspItemPedidoImportacao"), QStringLiteral("cdsItemPedidoImportacao")},
                                         QStringLiteral("ITEMPEDIDO")))
{
    // Set on the provider of the item list, the data set that item changes are applied through.
    // The promise in the header that a refused change is raised with its message depends on this
    // handler.
    qryItemPedido.dsp.setOnUpdateError(&EntidadeGenerica::dspGenericoUpdateError);
}
