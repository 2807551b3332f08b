/*
 * Builds the SQL text for reading and deleting orders and hands it, statement by statement, to the
 * members of one data module. Small helper functions compose the texts, and the constructor runs
 * them once when it fills the members. The exception is the code-list text, whose length depends
 * on the number of codes, so it can be built again for each look-up. Values reach the statements
 * as named parameters, so a parameter renamed here must be renamed wherever it is bound.
 */
#include "model/pedidos/uDmPedidos.h"

#include "model/common/Sql.h"
#include "model/pedidos/Pedidos.h"

Q_MODEL_DATA_MODULE(TdmPedidos, CriaDmPedidos)

namespace {

QString s(const char *texto)
{
    return QString::fromUtf8(texto);
}

// ":P_STATUS1, ..., :P_STATUSn"
QString status(int n)
{
    // The numbering starts at 1, so status(3) gives ":P_STATUS1, :P_STATUS2, :P_STATUS3". Callers
    // pass at least 1, because an empty result would leave "IN ()", which is not valid SQL.
    QStringList lista;
    for (int i = 1; i <= n; ++i)
        lista << QStringLiteral(":P_STATUS%1").arg(i);
    return lista.join(QStringLiteral(", "));
}

QString colunas()
{
    // The columns are qualified with the alias P, so a statement using this list must name its
    // table as PEDIDO P.
    return model::listaSelect<Pedido>(u"P");
}

// The order columns and the list screens' selection mark.
QString comMarca()
{
    // The text stops right after the alias, which lets callers append either a JOIN or a WHERE.
    // CHECKIN is a constant computed by the query, not a column of PEDIDO.
    return QStringLiteral("SELECT ") + colunas() + QStringLiteral(", CAST('N' AS CHAR(1)) AS CHECKIN FROM PEDIDO P");
}

// One statement serves many look-ups: the branches are joined by OR, and an order matching several
// of them still comes out once.
QString lista()
{
    using model::sql::ramo;
    // Suffixes such as P_CODSTATUSPEDIDO2 and P_CODSTATUSPEDIDO4 keep the value of one branch out
    // of another. The status lists are different: P_STATUS1 to P_STATUS5 appear in all four of
    // them, so the flags and the installation code decide which list applies, not the status
    // values.
    const QStringList ramos{
        ramo(s("P.CODSTATUSPEDIDO = :P_CODSTATUSPEDIDO"), s("P_TODOS")),
        ramo(s("P.CODPEDIDO = :P_CODPEDIDO2"), s("P_UM_PEDIDO")),
        ramo(s("P.CODPEDIDO = :P_CODPEDIDO AND P.CODSTATUSPEDIDO = :P_CODSTATUSPEDIDO2"), s("P_PEDIDOS")),
        ramo(s("P.IMP_CODPEDIDO = :P_IMP_CODPEDIDO AND P.CODSTATUSPEDIDO IN (:P_IMP_STATUS1, :P_IMP_STATUS2)"),
             s("P_IMP_PEDIDO")),
        ramo(s("P.NUMPEDIDO = :P_NUMPEDIDO"), s("P_UM_NUMERO")),
        ramo(s("P.NUMPEDIDO = :P_NUMPEDIDO2 AND P.CODCLIENTE = :P_CODCLIENTE AND P.CODLICENCA = :P_CODLICENCA"),
             s("P_PEDIDO_CLIENTE_LICENCA")),
        ramo(s("P.DATA = :P_DATA AND P.HORAINICIAL < :P_HORA AND P.HORAFINAL > :P_HORA2"), s("P_DATA_HORA")),
        ramo(s("P.CODUSUARIO = :P_CODUSUARIO AND P.CODSTATUSPEDIDO = :P_CODSTATUSPEDIDO4"), s("P_USUARIO")),
        ramo(QStringLiteral("P.CODSTATUSPEDIDO IN (") + status(5) + u')', s("P_STATUS_VARIOS")),
        // The installation's own orders: no flag, a null code matches nothing.
        QStringLiteral("(P.CODLICENCA = :P_CODLICENCA2 AND P.CODSTATUSPEDIDO IN (") + status(5) + QStringLiteral("))"),
        ramo(QStringLiteral("P.CODSTATUSPEDIDO IN (") + status(7) + u')', s("P_STATUS_VARIOSSAP")),
        ramo(QStringLiteral("P.CODSTATUSPEDIDO IN (") + status(9) + u')', s("P_STATUS_VARIOSSAP2")),
        ramo(s("1 = 1"), s("P_TODOS_PEDIDOS")),
    };
    return comMarca() + QStringLiteral(" WHERE ") + ramos.join(QStringLiteral(" OR ")) + QStringLiteral(" ORDER BY P.NUMPEDIDO");
}

// EXISTS keeps an order with three responses to a single row, where a join would give three. The
// two status groups have no flag: a group whose parameters are null compares as unknown and
// selects nothing, so a look-up binds just the group it wants.
QString comRetorno()
{
    // One row per order (DISTINCT); NUMPEDIDO, then the key, fixes the order.
    return QStringLiteral("SELECT ") + colunas()
        + s(" FROM PEDIDO P WHERE EXISTS (SELECT 1 FROM RETORNO R WHERE R.CODPEDIDO = P.CODPEDIDO) AND ("
            "P.CODSTATUSPEDIDO IN (:P_CODSTATUSPEDIDO1, :P_CODSTATUSPEDIDO2)"
            " OR (P.CODUSUARIO = :P_CODUSUARIO AND P.CODLICENCA = :P_CODLICENCA"
            " AND P.CODSTATUSPEDIDO IN (:P_CODSTATUSPEDIDO3, :P_CODSTATUSPEDIDO4)))"
            " ORDER BY P.NUMPEDIDO, P.CODPEDIDO");
}

// A single matching item is enough. An item with 7 served of 10 matches under P_FALTAS and one
// with 10 of 10 under P_FATURADOS, so an order holding both kinds can appear in either list.
QString faltas()
{
    return QStringLiteral("SELECT ") + colunas()
        + s(" FROM PEDIDO P WHERE P.CODSTATUSPEDIDO = 4 AND EXISTS (SELECT 1 FROM RETORNO R"
            " JOIN ITEMRETORNO IR ON IR.CODRETORNO = R.CODRETORNO WHERE R.CODPEDIDO = P.CODPEDIDO AND ("
            "(IR.QUANTIDADEATENDIDA < IR.QUANTIDADE AND (:P_FALTAS) = 'T')"
            " OR (IR.QUANTIDADEATENDIDA = IR.QUANTIDADE AND (:P_FATURADOS) = 'T')))"
            " ORDER BY P.NUMPEDIDO, P.CODPEDIDO");
}

// This is a join on purpose, unlike the EXISTS queries: an order with two responses of the type
// gives two rows, and CODRETORNO fixes their order.
QString porTipoRetorno()
{
    return comMarca()
        + s(" JOIN RETORNO R ON R.CODPEDIDO = P.CODPEDIDO"
            " WHERE P.CODSTATUSPEDIDO = 4 AND R.CODTIPORETORNO = :P_TIPORETORNO"
            " ORDER BY P.NUMPEDIDO, P.CODPEDIDO, R.CODRETORNO");
}

// P_TODOS = 'T' lifts the installation test; otherwise only orders of P_CODLICENCA are listed. The
// highest order numbers come first.
QString preencheLookup()
{
    return s("SELECT P.CODPEDIDO, P.NUMPEDIDO FROM PEDIDO P WHERE P.CODSTATUSPEDIDO IN (1, 2, 4)"
             " AND EXISTS (SELECT 1 FROM RETORNO R WHERE R.CODPEDIDO = P.CODPEDIDO AND R.CODTIPORETORNO = :P_CODTIPORETORNO)"
             " AND (P.CODLICENCA = :P_CODLICENCA OR (:P_TODOS) = 'T')"
             " ORDER BY P.NUMPEDIDO DESC, P.CODPEDIDO DESC");
}

// Cost and net unit prices of the line; a line without quantity or with a
// 100 % discount gives 0 instead of a division error.
QString relatorioCompleto()
{
    // Code -1 means the description is the text kept in the order itself; the LEFT JOINs keep such
    // an order although no table row matches. I.PRECO is the total of the line: with price 90,
    // quantity 10 and discount 10, the net unit price is 9.00 and the cost is 9 * 100 / 90 =
    // 10.00. A null discount counts as 0.
    return s("SELECT P.NUMPEDIDO, P.DATA, P.VALORTOTAL,"
             " CASE WHEN P.CODTIPOFATURAMENTO = -1 THEN P.TIPOFATURAMENTO ELSE TF.DESCRICAO END AS DESCRICAOTIPOFAT,"
             " CASE WHEN P.CODFORMACOMPRA = -1 THEN P.FORMADECOMPRA ELSE FC.DESCRICAO END AS DESCRICAOFORMADECOMPRA,"
             " C.CODCLIENTEFORNEC || ' - ' || C.NOME AS NOME_CLIENTE, C.CNPJ, C.CIDADE, C.ENDERECO, C.NUMEROALVARA,"
             " F.NOME AS NOME_FILIAL, I.CODPRODUTO, I.QUANTIDADE, I.DESCONTO,"
             " PR.DESCRICAO AS DESCRICAOPRODUTO, PR.CODPRODUTOFORNEC, L.DESCRICAO AS DESCRICAOLABORATORIO,"
             " I.PRECO AS PRECOTOTAL,"
             " CASE WHEN I.PRECO > 0 AND I.QUANTIDADE <> 0 AND COALESCE(I.DESCONTO, 0) <> 100"
             "  THEN CAST((I.PRECO / I.QUANTIDADE) * 100 / (100 - COALESCE(I.DESCONTO, 0)) AS DECIMAL(10,2))"
             "  ELSE CAST(0 AS DECIMAL(10,2)) END AS PRECOCUSTO,"
             " CASE WHEN I.PRECO > 0 AND I.QUANTIDADE <> 0"
             "  THEN CAST(I.PRECO / I.QUANTIDADE AS DECIMAL(10,2))"
             "  ELSE CAST(0 AS DECIMAL(10,2)) END AS PRECOLIQUIDO"
             " FROM PEDIDO P"
             " LEFT JOIN TIPOFATURAMENTO TF ON TF.CODTIPOFATURAMENTO = P.CODTIPOFATURAMENTO"
             " LEFT JOIN FORMADECOMPRA FC ON FC.CODFORMADECOMPRA = P.CODFORMACOMPRA"
             " JOIN ITEMPEDIDO I ON I.CODPEDIDO = P.CODPEDIDO"
             " JOIN PRODUTO PR ON PR.CODPRODUTO = I.CODPRODUTO"
             " JOIN CLIENTE C ON C.CODCLIENTE = P.CODCLIENTE"
             " JOIN FILIAL F ON F.CODFILIAL = P.CODFILIAL"
             " JOIN LABORATORIO L ON L.CODLABORATORIO = PR.CODLABORATORIO"
             " WHERE P.CODPEDIDO = :P_CODPEDIDO"
             " ORDER BY I.CODITEMPEDIDO");
}

// Tests the status only; the absence of items is tested by the statements that use it. The search
// and the delete share this text so that both agree on which orders are in edition.
const QString semItens = QStringLiteral("P.CODSTATUSPEDIDO IN (1, 101, 102, 103, 104)");

} // namespace

// COUNT(I.CODITEMPEDIDO) skips the null that the LEFT JOIN gives an order without items, so it
// yields 0 where COUNT(*) would yield 1. qryApagarPedidoVazio repeats the status and item tests
// inside the DELETE, so an order that gained an item after the search is kept.
TdmPedidos::TdmPedidos()
    : qryPedido(triplo(QStringLiteral("Pedido"), lista(),
                       {QStringLiteral("PEDIDO"), {QStringLiteral("CODPEDIDO")}, {QStringLiteral("CHECKIN")}}))
    , qryPedidoADD(triplo(QStringLiteral("PedidoADD"),
                          model::selectDe<Pedido>() + QStringLiteral(" WHERE CODPEDIDO = :P_CODPEDIDO"),
                          {QStringLiteral("PEDIDO"), {QStringLiteral("CODPEDIDO")}, {QStringLiteral("CHECKIN")}}))
    , qryPedido_Retorno(triplo(QStringLiteral("Pedido_Retorno"), comRetorno()))
    , qryPedido_Temp(triplo(QStringLiteral("Pedido_Temp"),
                            QStringLiteral("SELECT ") + colunas()
                                + QStringLiteral(" FROM PEDIDO P WHERE ")
                                + model::sql::ramo(s("P.CODPEDIDO = :P_CODPEDIDO"), s("P_PEDIDO"))))
    , qryPedidoXML(triplo(QStringLiteral("PedidoXML"), sqlPedidoXML(1)))
    , qryPedidoExportacao(triplo(QStringLiteral("PedidoExportacao"), sqlPedidoXML(1)))
    , qryRelatorioPedidoCompleto(triplo(QStringLiteral("RelatorioPedidoCompleto"), relatorioCompleto()))
    , qryPreencheLookup(triplo(QStringLiteral("PreencheLookup"), preencheLookup()))
    , qryPedidoFaltas(triplo(QStringLiteral("PedidoFaltas"), faltas()))
    , qryPedidoPorTipoRetorno(triplo(QStringLiteral("PedidoPorTipoRetorno"), porTipoRetorno()))
    , qryMaxPedido(model::sql::maximo(QStringLiteral("PEDIDO"), QStringLiteral("CODPEDIDO")))
    , qryApagarPedidoSemItens(triplo(
          QStringLiteral("ApagarPedidoSemItens"),
          QStringLiteral("SELECT P.CODPEDIDO, COUNT(I.CODITEMPEDIDO) AS QTDEITENS FROM PEDIDO P"
                         " LEFT JOIN ITEMPEDIDO I ON I.CODPEDIDO = P.CODPEDIDO WHERE ")
              + semItens
              + QStringLiteral(" GROUP BY P.CODPEDIDO HAVING COUNT(I.CODITEMPEDIDO) = 0 ORDER BY P.CODPEDIDO")))
    , qryApagarPedido(QStringLiteral("DELETE FROM PEDIDO WHERE CODPEDIDO = :P_CODPEDIDO"))
    , qryApagarPedidoVazio(QStringLiteral("DELETE FROM PEDIDO P WHERE P.CODPEDIDO = :P_CODPEDIDO AND ") + semItens
                           + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ITEMPEDIDO I WHERE I.CODPEDIDO = P.CODPEDIDO)"))
    , qryPedidoImportacao(importacao({QStringLiteral("dspPedidoImportacao"), QStringLiteral("cdsPedidoImportacao")},
                                     QStringLiteral("PEDIDO")))
{
    // A refused change of the buffer is raised with the database's message.
    qryPedidoADD.dsp.setOnUpdateError(ds::Resolver::raiseError());
}

QString TdmPedidos::sqlPedidoXML(int n)
{
    // The engine takes at most 1500 values in one IN list.
    constexpr int porLista = 1500;
    QStringList grupos;
    // A count below 1 is treated as 1, which keeps the SQL valid. The numbering runs on across
    // groups: 1501 codes give :P_COD1 to :P_COD1500 in the first list and :P_COD1501 alone in the
    // second.
    for (int inicio = 1; inicio <= qMax(n, 1); inicio += porLista) {
        QStringList codigos;
        for (int i = inicio; i <= qMin(qMax(n, 1), inicio + porLista - 1); ++i)
            codigos << QStringLiteral(":P_COD%1").arg(i);
        grupos << QStringLiteral("P.CODPEDIDO IN (") + codigos.join(QStringLiteral(", ")) + u')';
    }
    // By order number: the order file and the order XML list the orders as the screens do.
    return comMarca() + QStringLiteral(" WHERE ") + grupos.join(QStringLiteral(" OR "))
        + QStringLiteral(" ORDER BY P.NUMPEDIDO, P.CODPEDIDO");
}
