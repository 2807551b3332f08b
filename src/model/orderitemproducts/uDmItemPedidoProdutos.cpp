/*
 * Composes the SELECT texts for an order's items from shared fragments and hands them to the
 * module's data sets. The list and its auxiliary twin come from lista(); the two editing views
 * reuse the product columns but define their own prices. The fragments are joined as plain text,
 * so their commas, leading spaces and table aliases I, P and L must stay as the statements around
 * them expect. The same column name can mean different things in different views, PRECO and
 * PRECOFINAL above all.
 */
#include "model/orderitemproducts/uDmItemPedidoProdutos.h"

#include "core/RegionalFormat.h"
#include "foundation/entity/EntidadeGenerica.h"
#include "foundation/utils/Globals.h"

Q_MODEL_DATA_MODULE(TdmItemPedidoProdutos, criaDmItemPedidoProdutos)

namespace {

// Used by lista() alone, where PRECO is the stored line price. The editing views spell out their
// own columns because they put another value under that name.
const QString itemColunas = QStringLiteral(
    "I.CODITEMPEDIDO, I.PESO, I.PRECO, I.DESCONTO, I.CODPRODUTO, I.QUANTIDADE, I.CODPEDIDO, I.DATAATUALIZACAO,"
    " I.CODPRODUTOFORNEC, I.PRAZO, I.CODPRODUTOCLIENTE");

// Starts with a space and ends with a comma, so another column must follow. P is PRODUTO in most
// views but PRECOPRODUTO in one, so a column added here must exist in both. Names the item also
// has get a PRODUTO prefix to keep the two apart.
const QString produtoColunas = QStringLiteral(
    " P.CODPRODUTOFORNEC AS PRODUTOCODPRODUTOFORNEC, P.CODPRODUTO AS PRODUTOCODPRODUTO, P.CODCATEGORIA,"
    " P.DESCRICAO AS PRODUTODESCRICAO, P.CODEAN13, P.DATADESATIVACAO, P.ESTADOATIVACAO, P.ESTADOPRECOPRODUTO,"
    " P.PESO AS PRODUTOPESO, P.CODLABORATORIO AS PRODUTOCODLABORATORIO, P.CODSIMILAR, P.COREXIBICAO, P.FLAGKIT,");

// A line price over the quantity; a quantity 0 gives 0.
const QString precoUnitario = QStringLiteral("COALESCE(I.PRECO / NULLIF(I.QUANTIDADE, 0), 0)");

// Inner joins: an item whose product or laboratory row is missing drops out of the result. The
// text ends inside the WHERE, so a caller may add AND or ORDER BY directly.
const QString juncao = QStringLiteral(
    " FROM ITEMPEDIDO I JOIN PRODUTO P ON P.CODPRODUTO = I.CODPRODUTO"
    " JOIN LABORATORIO L ON L.CODLABORATORIO = P.CODLABORATORIO WHERE I.CODPEDIDO = :P_CODPEDIDO");

// PRECOFINAL takes the discount off as a percentage of the line price, a null discount counting as
// 0: a line of 200 with discount 10 gives 200 - 200 * 10 / 100 = 180. With quantity 4,
// PRECOCUSTOCALCULADO is 200 / 4 = 50, before discount.
QString lista()
{
    return QStringLiteral("SELECT ") + itemColunas + QStringLiteral(",") + produtoColunas
         + QStringLiteral(" P.DATAATUALIZACAO AS PRODUTODATAATUALIZACAO, P.DATACADASTRO,"
                          " L.CODLABORATORIO AS LABORATORIOCODLABORATORIO, L.DESCRICAO AS LABORATORIODESCRICAO,"
                          " L.CODLABORATORIOFORNEC, L.DATAATUALIZACAO AS LABORATORIODATAATUALIZACAO,"
                          " I.PRECO - I.PRECO * COALESCE(I.DESCONTO, 0) / 100 AS PRECOFINAL, ")
         + precoUnitario + QStringLiteral(" AS PRECOCUSTOCALCULADO") + juncao
         // equal time stamps: by key, so the order is the same every time
         + QStringLiteral(" AND I.QUANTIDADE > 0 ORDER BY I.DATAATUALIZACAO DESC, I.CODITEMPEDIDO");
}

} // namespace

// In the editing views PRECOFINAL is the stored line price with no discount taken off, and items
// of quantity 0 stay visible, unlike in the list. Edicao2 puts the unit price in PRECO; Edicao
// takes PRECO and PESO from PRECOPRODUTO instead, so an item without a row there is missing and
// one with several appears several times.
TdmItemPedidoProdutos::TdmItemPedidoProdutos()
    : qryItemPedidoProduto(triplo(QStringLiteral("ItemPedidoProduto"), lista()))
    , qryItemPedidoProdutoAux(triplo(QStringLiteral("ItemPedidoProdutoAux"), lista()))
    , qryItemPedidoProdutoEdicao2(triplo(
          QStringLiteral("ItemPedidoProdutoEdicao2"),
          QStringLiteral("SELECT I.CODITEMPEDIDO, I.PESO, ") + precoUnitario
              + QStringLiteral(" AS PRECO, I.DESCONTO, I.CODPRODUTO, I.QUANTIDADE, I.CODPEDIDO, I.DATAATUALIZACAO,"
                               " I.CODPRODUTOFORNEC, I.PRAZO, I.CODPRODUTOCLIENTE,")
              + produtoColunas
              + QStringLiteral(" P.DATAATUALIZACAO AS PRODUTODATAATUALIZACAO, P.DATACADASTRO,"
                               " P.CODLABORATORIO AS LABORATORIOCODLABORATORIO, L.DESCRICAO AS LABORATORIODESCRICAO,"
                               " I.PRECO AS PRECOFINAL, ")
              + precoUnitario
              + QStringLiteral(" AS PRECOCUSTOCALCULADO, P.GRUPOSUBSORTIMENTO, CAST(0 AS NUMERIC(10,2)) AS PRECOQUANTIDADE")
              + juncao + QStringLiteral(" ORDER BY I.CODITEMPEDIDO")))
    , qryItemPedidoProdutoEdicao(triplo(
          QStringLiteral("ItemPedidoProdutoEdicao"),
          QStringLiteral("SELECT I.CODITEMPEDIDO, P.PESO, P.PRECOCUSTO AS PRECO, I.DESCONTO, I.CODPRODUTO, I.QUANTIDADE,"
                         " I.CODPEDIDO, I.DATAATUALIZACAO, I.CODPRODUTOFORNEC, I.PRAZO, I.CODPRODUTOCLIENTE,")
              + produtoColunas
              + QStringLiteral(" P.DATAATUALIZACAOPRODUTO AS PRODUTODATAATUALIZACAO, P.DATACADASTRO,"
                               " P.CODLABORATORIO AS LABORATORIOCODLABORATORIO,"
                               " P.DESCRICAOLABORATORIO AS LABORATORIODESCRICAO, I.PRECO AS PRECOFINAL, ")
              + precoUnitario
              + QStringLiteral(" AS PRECOCUSTOCALCULADO FROM ITEMPEDIDO I JOIN PRECOPRODUTO P ON P.CODPRODUTO = I.CODPRODUTO"
                               " WHERE I.CODPEDIDO = :P_CODPEDIDO ORDER BY I.CODITEMPEDIDO")))
    , qryPrecoTotal_PesoTotalPedido(triplo(QStringLiteral("PrecoTotal_PesoTotalPedido"),
                                           QStringLiteral("SELECT SUM(PRECO) AS PRECOTOTALPEDIDO, SUM(PESO) AS PESOTOTAL"
                                                          " FROM ITEMPEDIDO WHERE CODPEDIDO = :P_CODPEDIDOATUAL")))
    , qryUpdateItemPedido(QStringLiteral("UPDATE ITEMPEDIDO SET QUANTIDADE = :P_QUANTIDADE"
                                         " WHERE CODPEDIDO = :P_CODPEDIDO AND CODPRODUTO = :P_CODPRODUTO"))
    , qryFormaCompra(QStringLiteral("SELECT CODFORMACOMPRA FROM PEDIDO WHERE CODPEDIDO = :P_CODPEDIDO"))
    , sqlItemPedidoProduto(lista())
{
}

QString TdmItemPedidoProdutos::ADOQryItemPedidoProdutodescontoGetText(const ds::Value &desconto)
{
    if (Utils::CompanyStr == u"VANTORIM")
        return QStringLiteral("ND");
    // The value is already a percentage and is not multiplied: a stored 5 shows as 5 with two
    // decimals and the sign.
    return core::RegionalFormat::current().formatMoney(ds::toMoney(desconto)) + u'%';
}

// An order that is not found gives 0, so 0 cannot be told apart from a stored 0.
int TdmItemPedidoProdutos::getFormadeCompra(int codPedido)
{
    const QVariant v = qryFormaCompra.escalar({{"P_CODPEDIDO", codPedido}});
    return v.isValid() ? v.toInt() : 0;
}
