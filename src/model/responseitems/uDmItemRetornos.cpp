/*
 * Composes the statements that read, number and import response items. Most of them start from
 * lista(), which ends after its joins, so each one appends further joins, its own WHERE and its
 * order. The invoice statement repeats the column text because it needs DISTINCT directly after
 * SELECT. The entity's header is included because listaSelect takes the column names from
 * ItemRetorno.
 */
#include "model/responseitems/uDmItemRetornos.h"

#include "model/common/Sql.h"
#include "model/responseitems/ItemRetornos.h"

Q_MODEL_DATA_MODULE(TdmItemRetornos, CriaDmItemRetornos)

namespace {

// Each byte becomes one character, so the SQL literals should stay plain ASCII.
QString s(const char *texto)
{
    return QString::fromLatin1(texto);
}

// The item's columns, the product's and laboratory's descriptions and the
// net value (four decimals; a null discount counts as 0). The joined values
// are cast so that the write buffer does not require them.
QString lista()
{
    // A price of 50 with a discount of 10 gives 50 - 50 x 10 / 100 = 45.0000. The inner joins drop
    // an item whose product or laboratory row does not exist. Callers must use the aliases I, P
    // and L.
    return s("SELECT ") + model::listaSelect<ItemRetorno>(u"I")
        + s(", CAST(P.DESCRICAO AS VARCHAR(128)) AS DESCRICAOPRODUTO,"
            " CAST(L.DESCRICAO AS VARCHAR(128)) AS DESCRICAOLABORATORIO,"
            " CAST(I.PRECO - I.PRECO * COALESCE(I.DESCONTO, 0) / 100 AS NUMERIC(18,4)) AS VALORLIQUIDO"
            " FROM ITEMRETORNO I"
            " INNER JOIN PRODUTO P ON P.CODPRODUTO = I.CODPRODUTO"
            " INNER JOIN LABORATORIO L ON L.CODLABORATORIO = P.CODLABORATORIO");
}

} // namespace

// In qryProdutoItemRetorno the P_CODRETORNO branch needs no switch, because a null key matches
// nothing. qryItemRetorno names the three joined values apart from table and key, as they are not
// columns of ITEMRETORNO. In qryItemRetornoTemp an item with 0 served units passes as 1 > 0 unless
// P_QUANTIDADE is 'T', when 0 > 0 drops it; P_ORDEM 3 makes the CASE null for every row, which
// leaves the key to sort. The invoice list takes only responses of type 2 that have both an order
// and a customer.
TdmItemRetornos::TdmItemRetornos()
    : qryProdutoItemRetorno(triplo(
          s("ProdutoItemRetorno"),
          lista() + s(" INNER JOIN RETORNO R ON R.CODRETORNO = I.CODRETORNO WHERE I.CODRETORNO = :P_CODRETORNO OR ")
              + model::sql::ramo(s("R.CODPEDIDO = :P_CODPEDIDO"), s("P_PEDIDO")) + s(" OR ")
              + model::sql::ramo(s("I.CODRETORNO = :P_CODRETORNO2 AND I.QUANTIDADE - I.QUANTIDADEATENDIDA > 0"),
                                 s("P_TODOS_FALTANTES"))
              + s(" OR ") + model::sql::ramo(s("I.CODITEMRETORNO = :P_CODITEMRETORNO"), s("P_ITEMRETORNO"))
              + s(" OR (:P_TODOS) = 'T' ORDER BY I.CODITEMRETORNO")))
    , qryItemRetorno(triplo(s("ItemRetorno"),
                            lista() + s(" WHERE ")
                                + model::sql::chaveOuTodos(s("I.CODITEMRETORNO"), s("P_CODITEMRETORNO"))
                                + s(" ORDER BY I.CODITEMRETORNO"),
                            {s("ITEMRETORNO"),
                             {s("CODITEMRETORNO")},
                             {s("DESCRICAOPRODUTO"), s("DESCRICAOLABORATORIO"), s("VALORLIQUIDO")}}))
    // The sort order is a bound code: 0 or -1 product, 1 laboratory, 2 remark,
    // any other the key alone; the key breaks ties.
    , qryItemRetornoTemp(triplo(
          s("ItemRetornoTemp"),
          lista() + s(" WHERE (:P_TODOS) = 'T' AND CASE WHEN (:P_QUANTIDADE) = 'T' THEN I.QUANTIDADEATENDIDA ELSE 1 END > 0"
                      " ORDER BY CASE WHEN :P_ORDEM IN (0, -1) THEN P.DESCRICAO WHEN :P_ORDEM = 1 THEN L.DESCRICAO"
                      " WHEN :P_ORDEM = 2 THEN I.DESCRICAORETORNO END, I.CODITEMRETORNO")))
    , qryItemRetornoNotaFiscal(triplo(
          s("ItemRetornoNotaFiscal"),
          s("SELECT DISTINCT ") + model::listaSelect<ItemRetorno>(u"I")
              + s(", CAST(P.DESCRICAO AS VARCHAR(128)) AS DESCRICAOPRODUTO,"
                  " CAST(L.DESCRICAO AS VARCHAR(128)) AS DESCRICAOLABORATORIO,"
                  " CAST(I.PRECO - I.PRECO * COALESCE(I.DESCONTO, 0) / 100 AS NUMERIC(18,4)) AS VALORLIQUIDO"
                  " FROM ITEMRETORNO I"
                  " INNER JOIN PRODUTO P ON P.CODPRODUTO = I.CODPRODUTO"
                  " INNER JOIN LABORATORIO L ON L.CODLABORATORIO = P.CODLABORATORIO"
                  " INNER JOIN RETORNO R ON R.CODRETORNO = I.CODRETORNO"
                  " INNER JOIN PEDIDO PE ON PE.CODPEDIDO = R.CODPEDIDO"
                  " INNER JOIN CLIENTE C ON C.CODCLIENTE = R.CODCLIENTE"
                  " WHERE R.CODTIPORETORNO = 2"
                  " AND ((R.CODCLIENTE = :P_CODCLIENTE AND R.DATA = :P_DATA) OR PE.NUMPEDIDO = :P_NumPedido"
                  " OR R.CODRETORNO = :P_CODRETORNO OR R.CODPEDIDO = :P_CODPEDIDO)"
                  " ORDER BY I.CODRETORNO, I.CODITEMRETORNO")))
    , qryItemRetornoProximoCodigo(s("SELECT MAX(CODITEMRETORNO) AS MAXCODIGO FROM ITEMRETORNO"))
    , qryItemRetornoImportacao(
          importacao({s("dspItemRetornoImportacao"), s("cdsItemRetornoImportacao")}, s("ITEMRETORNO")))
{
}
