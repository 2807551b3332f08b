/*
 * Builds the SQL text behind the response lists, reports, import and order re-entry, and hands
 * each statement to a member of the data module. The helpers in the unnamed namespace return
 * fragments that the constructor joins, so a change to one reaches all the statements built on it.
 * Which rows come back is decided later, by the parameters the caller binds. The string constants
 * are initialised when the program starts, so the module must not be constructed from another
 * file's static initialiser, where they could still be empty.
 */
#include "model/retornos/uDmRetornos.h"

#include "model/common/Sql.h"
#include "model/retornos/Retornos.h"

Q_MODEL_DATA_MODULE(TdmRetornos, CriaDmRetornos)

namespace {

// Takes each byte as one Latin-1 character, which leaves plain ASCII SQL unchanged. An accented
// letter in a UTF-8 literal would arrive as two wrong characters, so the statements stay in ASCII.
QString s(const char *texto)
{
    return QString::fromLatin1(texto);
}

// Net value of an item, four decimals; a null discount counts as 0.
const QString valorLiquido =
    s("CAST(I.PRECO - I.PRECO * COALESCE(I.DESCONTO, 0) / 100 AS NUMERIC(18,4))");

// The flag branches of the main list and of the response report headers.
QString ramosRetorno(bool pedidoNotas, bool retornoData)
{
    using model::sql::ramo;
    // Each entry pairs a condition with the flag parameter that goes with it. Conditions on the
    // same column use separate parameter names, such as P_CODCLIENTE and P_CODCLIENTE2, so one
    // branch can be bound without giving a value to another. The 1 = 1 branch accepts every joined
    // row, whatever the other branches say.
    QStringList r{
        ramo(s("R.CODPEDIDO = :P_CODPEDIDO"), s("P_TODOS")),
        ramo(s("R.CODRETORNO = :P_CODRETORNO"), s("P_TODOS_RETORNO")),
        ramo(s("R.NUMERONOTA = :P_NUMERONOTA"), s("P_TODOS_NOTA")),
        ramo(s("R.CODCLIENTE = :P_CODCLIENTE"), s("P_TODOS_CLIENTE")),
        ramo(s("R.CODCLIENTE = :P_CODCLIENTE2 AND R.DATA = :P_DATA AND R.CODTIPORETORNO = 2"), s("P_TODOS_DATA")),
        ramo(s("R.CODTIPORETORNO = 1"), s("P_TODOS_FALTAS")),
        ramo(s("R.CODTIPORETORNO = 2"), s("P_TODOS_NOTAS")),
        ramo(s("1 = 1"), s("P_TODOS_RETORNOS")),
    };
    // Only the main list has this branch, which keeps just the type 2 responses of an order. It
    // goes next to the plain order branch for reading; its place has no effect on the rows, since
    // the branches are joined with OR.
    if (pedidoNotas)
        r.insert(1, ramo(s("R.CODPEDIDO = :P_CODPEDIDO2 AND R.CODTIPORETORNO = 2"), s("P_TODOS_PEDIDONOTAS")));
    // Only the report headers have this branch. Unlike P_TODOS_DATA it does not test the type, so
    // a customer's shortages and invoices of one day both appear.
    if (retornoData)
        r << ramo(s("R.CODCLIENTE = :P_CODCLIENTE3 AND R.DATA = :P_DATA2"), s("P_TODOS_RETORNO_DATA"));
    // The outer parentheses turn the OR chain into one condition. Without them, an AND added after
    // it would bind to the last branch alone.
    return QStringLiteral("(") + r.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

// The type's columns are read only: cast, so that the write buffer does not
// require them.
const QString colunasTipo = s(", CAST(T.CODTIPORETORNO AS INTEGER) AS TIPORETORNO_CODTIPORETORNO,"
                              " CAST(T.DESCRICAO AS VARCHAR(128)) AS TIPORETORNO_DESCRICAO,"
                              " CAST(T.DATAATUALIZACAO AS TIMESTAMP) AS TIPORETORNO_DATAATUALIZACAO");

// Both the main list and the list by type start from this text, so their columns stay the same. It
// stops after the join, and each caller adds its own WHERE and ORDER BY with a leading space. The
// inner join leaves out a response whose type has no TIPORETORNO row.
QString listaRetorno()
{
    return s("SELECT ") + model::listaSelect<Retorno>(u"R") + colunasTipo
        + s(" FROM RETORNO R INNER JOIN TIPORETORNO T ON T.CODTIPORETORNO = R.CODTIPORETORNO");
}

// Report headers: the order's typed condition when the purchase mode is a
// negative code and the text is not empty, else the purchase mode's name.
QString cabecalho(bool distinto, bool comTipo)
{
    // With CODFORMACOMPRA -1 and the order text '30 DIAS', DESCRICAO is '30 DIAS'; with -1 and an
    // empty text, or with code 5, it is F.DESCRICAO. The join to FORMADECOMPRA is an inner one, so
    // even a negative code needs a row there or the header disappears. The branch name is aliased
    // NOME_1 to keep it apart from the customer's NOME. The TIPORETORNO join adds no column and
    // only drops responses of an unknown type.
    return s(distinto ? "SELECT DISTINCT " : "SELECT ")
        + s("R.CODRETORNO, R.NUMERONOTA, R.DATA, R.CODFORMACOMPRA, P.FORMADECOMPRA, P.NUMPEDIDO,"
            " CASE WHEN R.CODFORMACOMPRA < 0 AND P.FORMADECOMPRA IS NOT NULL AND P.FORMADECOMPRA <> ''"
            " THEN P.FORMADECOMPRA ELSE F.DESCRICAO END AS DESCRICAO,"
            " C.NOME, C.NUMEROALVARA, C.ENDERECO, C.COMPLEMENTO, C.NUMERO, C.CNPJ, C.CIDADE, FI.NOME AS NOME_1"
            " FROM RETORNO R"
            " INNER JOIN PEDIDO P ON P.CODPEDIDO = R.CODPEDIDO"
            " INNER JOIN CLIENTE C ON C.CODCLIENTE = R.CODCLIENTE"
            " INNER JOIN FILIAL FI ON FI.CODFILIAL = R.CODFILIAL"
            " INNER JOIN FORMADECOMPRA F ON F.CODFORMADECOMPRA = R.CODFORMACOMPRA")
        + (comTipo ? s(" INNER JOIN TIPORETORNO T ON T.CODTIPORETORNO = R.CODTIPORETORNO") : QString());
}

// Report items, duplicates collapsed; `filtro` narrows the items.
QString itens(const QString &filtro)
{
    // The filter sits in its own parentheses, so an OR inside it cannot bypass the selection that
    // follows. That selection has no flags: a value left null matches nothing, while any value
    // that is bound adds its rows. A price of 10 with a discount of 15 gives VALORLIQUIDO 8.5000,
    // and with a null discount 10.0000. CODITEMRETORNO is not selected, so two items equal in
    // every listed column print as one line. ORDER BY counts columns, and 12 is PRODUTO: a column
    // inserted before it means changing that number.
    return s("SELECT DISTINCT I.CODRETORNO, I.CODPRODUTO, I.QUANTIDADE, I.DESCRICAORETORNO, I.PRECO, I.DESCONTO, ")
        + valorLiquido
        + s(" AS VALORLIQUIDO, I.IMP_VALORTOTAL, I.QUANTIDADEREJEITADA, I.QUANTIDADEATENDIDA,"
            " L.DESCRICAO AS LABORATORIO, PR.DESCRICAO AS PRODUTO, I.CODPRODUTOFORNEC"
            " FROM ITEMRETORNO I"
            " INNER JOIN RETORNO R ON R.CODRETORNO = I.CODRETORNO"
            " INNER JOIN PEDIDO P ON P.CODPEDIDO = R.CODPEDIDO"
            " INNER JOIN CLIENTE C ON C.CODCLIENTE = R.CODCLIENTE"
            " INNER JOIN PRODUTO PR ON PR.CODPRODUTO = I.CODPRODUTO"
            " INNER JOIN LABORATORIO L ON L.CODLABORATORIO = PR.CODLABORATORIO"
            " WHERE (")
        + filtro
        + s(") AND (R.CODPEDIDO = :P_CODPEDIDO OR R.CODRETORNO = :P_CODRETORNO OR R.NUMERONOTA = :P_NUMERONOTA"
            " OR (R.CODCLIENTE = :P_CODCLIENTE AND R.DATA = :P_DATA))"
            " ORDER BY 1, 12, 2");   // pinned: response, product name, product
}

// The value branches of the shortage and billed headers.
const QString porValor = s("(R.CODPEDIDO = :P_CODPEDIDO OR R.CODRETORNO = :P_CODRETORNO"
                           " OR (R.CODCLIENTE = :P_CODCLIENTE AND R.DATA = :P_DATA))");
// An item with 10 ordered and 7 served is short. A null in either quantity makes the comparison
// unknown, so such an item is in neither the shortage nor the billed set.
const QString faltante = s("I.QUANTIDADEATENDIDA < I.QUANTIDADE");
// Exact equality: 10 of 10 counts as billed, but 12 served for 10 ordered matches neither this
// condition nor the shortage one.
const QString atendido = s("I.QUANTIDADEATENDIDA = I.QUANTIDADE");

// The list has no comma at either end, so the statement using it adds its own. It includes the key
// CODITEMRETORNO, which keeps the DISTINCT of the invoice report from merging two separate items
// with equal values.
const QString colunasItem =
    s("I.CODITEMRETORNO, I.CODRETORNO, I.QUANTIDADEATENDIDA, I.PESO, I.PRECO, I.DESCONTO, I.CODPRODUTO, I.QUANTIDADE,"
      " I.DESCRICAORETORNO, I.CODPRODUTOFORNEC, I.IMP_BASEICMS, I.IMP_BASEICMSSUBTRIB, I.IMP_ALIQUOTAICMS,"
      " I.IMP_ALIQUOTAIPI, I.IMP_VALORICMS, I.IMP_VALORIPI, I.IMP_ICMSREPASSADO, I.IMP_CFOP, I.IMP_FLAGSUBTRIBUTARIA,"
      " I.IMP_LISTAPOSITIVANEGATIVA, I.IMP_PRAZOPRODUTO, I.IMP_REPASSE, I.IMP_VALORTOTAL, I.IMP_PERCENTUALDESCONTO,"
      " I.CODSTATUSITEMRETORNO, I.VALORPMC, I.PRECOLIQUIDO, I.QUANTIDADEREJEITADA, I.LOTEPRODUTO1, I.QUANTIDADELOTE1,"
      " I.VENCIMENTOLOTE1, I.LOTEPRODUTO2, I.QUANTIDADELOTE2, I.VENCIMENTOLOTE2, I.LOTEPRODUTO3, I.QUANTIDADELOTE3,"
      " I.VENCIMENTOLOTE3, I.DATAATUALIZACAO");

// The last list holds the aliases that colunasTipo adds to the select, the columns that do not
// belong to RETORNO. The two must change together.
const model::Tabela tabelaRetorno{
    s("RETORNO"),
    {s("CODRETORNO")},
    {s("TIPORETORNO_CODTIPORETORNO"), s("TIPORETORNO_DESCRICAO"), s("TIPORETORNO_DATAATUALIZACAO")}};

} // namespace

TdmRetornos::TdmRetornos()
    : qryRetorno(triplo(s("Retorno"), listaRetorno() + s(" WHERE ") + ramosRetorno(true, false)
                                          + s(" ORDER BY R.CODRETORNO"),
                        tabelaRetorno))
    , qryRelatorioRetorno(triplo({s("DSPRelatorioRetorno"), s("cdsRelatorioRetorno")},
                                 cabecalho(false, true) + s(" WHERE ") + ramosRetorno(false, true)
                                     + s(" ORDER BY R.CODRETORNO")))
    , qryRelatorioRetornoItens(triplo(s("RelatorioRetornoItens"), itens(s("1 = 1"))))
    // Every selected response of type 1, also one without a short item: it
    // prints its header with no lines.
    , qryRelatorioFaltas(triplo(s("RelatorioFaltas"),
                                cabecalho(true, false) + s(" WHERE R.CODTIPORETORNO = 1 AND ") + porValor
                                    + s(" ORDER BY 1")))
    , qryRelatorioFaltasItens(triplo(s("RelatorioFaltasItens"), itens(s("R.CODTIPORETORNO = 1 AND ") + faltante)))
    , qryRetornoFaturados(triplo(s("RetornoFaturados"),
                                 cabecalho(false, true) + s(" WHERE ") + porValor
                                     + s(" AND EXISTS (SELECT 1 FROM ITEMRETORNO I WHERE I.CODRETORNO = R.CODRETORNO AND ")
                                     + atendido + s(") ORDER BY R.CODRETORNO")))
    , qryRetornoFaturadosItens(triplo(s("RetornoFaturadosItens"), itens(atendido)))
    , qryRetronoOuFaltas(triplo({s("dspRetronoOuFaltas"), s("cdsRetornoOuFaltas")},
                                listaRetorno()
                                    + s(" WHERE R.CODTIPORETORNO = :P_TIPORETORNO AND ((:P_RETORNO) = 'T' OR ((:P_FALTAS) = 'T'"
                                        " AND EXISTS (SELECT 1 FROM ITEMRETORNO I WHERE I.CODRETORNO = R.CODRETORNO"
                                        " AND I.QUANTIDADEREJEITADA > 0))) ORDER BY R.CODRETORNO")))
    , qryPreencheLookup(triplo(s("PreencheLookup"),
                               s("SELECT P.CODPEDIDO, P.NUMPEDIDO, R.NUMERONOTA FROM RETORNO R"
                                 " INNER JOIN PEDIDO P ON P.CODPEDIDO = R.CODPEDIDO"
                                 " WHERE R.CODTIPORETORNO = 2"
                                 " AND EXISTS (SELECT 1 FROM RETORNO F WHERE F.CODPEDIDO = R.CODPEDIDO AND F.CODTIPORETORNO = 1)"
                                 " AND (P.CODLICENCA = :P_CODLICENCA OR (:P_TODOS) = 'T')"
                                 " ORDER BY P.NUMPEDIDO DESC, R.CODRETORNO")))   // ties pinned by response
    , qryRelatorioNotaFiscal(triplo(
          s("RelatorioNotaFiscal"),
          s("SELECT DISTINCT ") + colunasItem + s(", ") + valorLiquido
              + s(" AS VALORLIQUIDO, PR.DESCRICAO, L.DESCRICAO AS DESCRICAO_1,"
                  " C.CODCLIENTEFORNEC, C.NOME, C.ENDERECO, C.NUMERO, C.COMPLEMENTO, C.RAZAOSOCIAL, C.CNPJ, C.CIDADE,"
                  " C.BAIRRO, C.ESTADO, C.NUMEROALVARA, FI.NOME AS NOMEFILIAL, TF.DESCRICAO AS TIPOFATURAMENTO,"
                  " P.NUMPEDIDO, R.NUMERONOTA, R.DATA, R.IMP_OUTRASDESPESAS, R.IMP_VALORTOTALNOTA,"
                  " R.VALORTOTALPRODUTOS, R.IMP_DESCONTOPRODUTO, R.IMP_TOTALICMS, R.IMP_BASEICMSSUBTRIBUTARIA,"
                  " R.IMP_BASECALCULOICMS, R.IMP_NUMITENS"
                  " FROM ITEMRETORNO I"
                  " INNER JOIN RETORNO R ON R.CODRETORNO = I.CODRETORNO"
                  " INNER JOIN PEDIDO P ON P.CODPEDIDO = R.CODPEDIDO"
                  " INNER JOIN CLIENTE C ON C.CODCLIENTE = P.CODCLIENTE"
                  " INNER JOIN FILIAL FI ON FI.CODFILIAL = P.CODFILIAL"
                  " INNER JOIN TIPOFATURAMENTO TF ON TF.CODTIPOFATURAMENTO = P.CODTIPOFATURAMENTO"
                  " INNER JOIN PRODUTO PR ON PR.CODPRODUTO = I.CODPRODUTO"
                  " INNER JOIN LABORATORIO L ON L.CODLABORATORIO = PR.CODLABORATORIO"
                  " WHERE R.CODTIPORETORNO = 2"
                  " AND ((R.CODCLIENTE = :P_CODCLIENTE AND R.DATA = :P_DATA) OR R.NUMERONOTA = :P_NUMERONOTA"
                  " OR R.CODRETORNO = :P_CODRETORNO OR P.NUMPEDIDO = :P_NUMEROPEDIDO)"
                  " AND (P.CODLICENCA = :P_CODLICENCA OR (:P_TODASLICENCA) = 'T')"
                  " ORDER BY I.CODRETORNO, I.CODITEMRETORNO")))
    , sqlRetornoNotaFiscal(triplo(s("RetornoNotaFiscal"),
                                  s("SELECT ") + model::listaSelect<Retorno>(u"R")
                                      + s(", C.NOME AS NOME_CLIENTE FROM RETORNO R"
                                          " INNER JOIN CLIENTE C ON C.CODCLIENTE = R.CODCLIENTE"
                                          " WHERE R.CODTIPORETORNO = 2 ORDER BY R.CODRETORNO")))
    , qryFaltas(triplo(
          s("Faltas"),
          s("SELECT P.NUMPEDIDO AS NUMEROPEDIDO, P.CODPEDIDO AS CODIGOPEDIDO, P.DATA AS DATAPEDIDO,"
            " P.CODTIPOFATURAMENTO AS CODTF, P.CODTIPOFATURAMENTOFORNEC AS CODTFFORNEC,"
            " P.CODFORMACOMPRA AS CODFC, P.CODFORMADECOMPRAFORNEC AS CODFCFORNEC, P.FORMADECOMPRA AS FC,"
            " P.CODCLIENTE AS CODCLI, P.CODCLIENTEFORNEC AS CODCLIFORNEC, P.CODFILIAL AS CODF,"
            " P.CODFILIALFORNEC AS CODFFORNEC, R.NUMERONOTA AS NUMNOTA, R.CODRETORNO,"
            " SUM(COALESCE(I.QUANTIDADEREJEITADA, 0)) AS QTDEITENSREJEITADOS,"
            " CAST(SUM(COALESCE(I.QUANTIDADEREJEITADA, 0) * I.PRECO * (100 - COALESCE(I.DESCONTO, 0)) / 100)"
            " AS NUMERIC(18,4)) AS VALORTOTAL,"
            " CAST('N' AS CHAR(1)) AS CHECKIN"
            " FROM PEDIDO P"
            " INNER JOIN RETORNO R ON R.CODPEDIDO = P.CODPEDIDO AND R.CODTIPORETORNO = 1"
            " INNER JOIN ITEMRETORNO I ON I.CODRETORNO = R.CODRETORNO AND I.QUANTIDADEATENDIDA < I.QUANTIDADE"
            " WHERE P.CODSTATUSPEDIDO = 4"
            " GROUP BY P.NUMPEDIDO, P.CODPEDIDO, P.DATA, P.CODTIPOFATURAMENTO, P.CODTIPOFATURAMENTOFORNEC,"
            " P.CODFORMACOMPRA, P.CODFORMADECOMPRAFORNEC, P.FORMADECOMPRA, P.CODCLIENTE, P.CODCLIENTEFORNEC,"
            " P.CODFILIAL, P.CODFILIALFORNEC, R.NUMERONOTA, R.CODRETORNO"
            " ORDER BY P.NUMPEDIDO, P.CODPEDIDO, R.CODRETORNO")))
    , qryInsertFaltasIntoPedido(triplo(
          s("InsertFaltasIntoPedido"),
          s("SELECT I.CODPRODUTO, I.PESO, I.PRECO, I.DESCONTO, COALESCE(I.QUANTIDADEREJEITADA, 0) AS QUANTIDADEREJEITADA,"
            " I.CODPRODUTOFORNEC, IP.PRAZO,"
            " CAST(COALESCE(I.QUANTIDADEREJEITADA, 0) * (I.PRECO - I.PRECO * COALESCE(I.DESCONTO, 0) / 100)"
            " AS NUMERIC(18,4)) AS PRECOTOTAL"
            " FROM PEDIDO P"
            " INNER JOIN RETORNO R ON R.CODPEDIDO = P.CODPEDIDO AND R.CODTIPORETORNO = 1"
            " INNER JOIN ITEMRETORNO I ON I.CODRETORNO = R.CODRETORNO AND I.QUANTIDADEATENDIDA < I.QUANTIDADE"
            " INNER JOIN ITEMPEDIDO IP ON IP.CODPEDIDO = P.CODPEDIDO AND IP.CODPRODUTO = I.CODPRODUTO"
            " WHERE P.NUMPEDIDO = :P_NUMEROPEDIDO"
            " ORDER BY I.CODITEMRETORNO, IP.CODITEMPEDIDO")))   // the new keys follow the response's items
    , qryRetornoImportacao(importacao({s("dspRetornoImportacao"), s("cdsRetornoImportacao")}, s("RETORNO")))
    , qryProximoItemPedido(model::sql::maximo(s("ITEMPEDIDO"), s("CODITEMPEDIDO")))
    , qryInsereItemPedido(s("INSERT INTO ITEMPEDIDO (CODITEMPEDIDO, PESO, PRECO, DESCONTO, CODPRODUTO, QUANTIDADE,"
                            " CODPEDIDO, CODPRODUTOFORNEC, PRAZO, DATAATUALIZACAO)"
                            " VALUES (:P_CODITEMPEDIDO, :P_PESO, :P_PRECO, :P_DESCONTO, :P_CODPRODUTO, :P_QUANTIDADE,"
                            " :P_CODPEDIDO, :P_CODPRODUTOFORNEC, :P_PRAZO, CURRENT_TIMESTAMP)"))
{
}
