/*
 * Assembles the SQL of the product price searches and of the smaller look-ups, and manages the
 * search cursor and a cached set of product codes. The three price queries share one set of joins
 * and criteria; they differ in where the discount comes from and in which products stay. Each
 * price query keeps its text twice, a template and a working copy, and preparar() restores the
 * copy before it is used again. Ending a search releases the reader, the cursor and the
 * transaction in that order, and the destructor does the same. The cached set is filled on first
 * request and kept until it is explicitly forgotten.
 */
#include "screens/order/search/uDmBuscaProdutos.h"

TdmBuscaProdutos *dmBuscaProdutos = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

enum class Tipo { Digitada, Todos, Fechada };

// Columns of the product and its stock, up to GRUPOSUBSORTIMENTO; the
// caller adds the price, the discount and the promotion mark.
const char *const PrecoCadeia =
    "CAST(COALESCE(A910.MONTANTE, A911.MONTANTE, A915.MONTANTE, A916.MONTANTE, 0) AS NUMERIC(18, 2))";

// The conditions sit in the ON clauses so that a product without a row in one table survives with
// nulls; moved to WHERE they would drop it. Only the columns are upper-cased, so the text
// parameters must arrive in upper case to match. Each table is expected to give at most one row
// per product, since a second match would repeat the product in the result.
const char *const Juncoes =
    " FROM PRECOPRODUTO P"
    " LEFT JOIN A910 ON A910.CODPRODUTO = P.CODPRODUTO AND UPPER(A910.ESTADOCLIENTE) = :ESTADOCLIENTE"
    " LEFT JOIN A911 ON A911.CODPRODUTO = P.CODPRODUTO AND UPPER(A911.CTGLISTAPRECO) = :CTGLISTAPRECO"
    " LEFT JOIN A915 ON A915.CODPRODUTO = P.CODPRODUTO AND UPPER(A915.ESTADOFILIAL) = :ESTADOFILIAL"
    "   AND A915.CODCLIENTE = :CODCLIENTE AND A915.CODFORMADECOMPRA = :CODFORMADECOMPRA"
    " LEFT JOIN A916 ON A916.CODPRODUTO = P.CODPRODUTO AND UPPER(A916.ESTADOFILIAL) = :ESTADOFILIAL"
    "   AND UPPER(A916.ESTADOCLIENTE) = :ESTADOCLIENTE AND A916.CODFORMADECOMPRA = :CODFORMADECOMPRA"
    " LEFT JOIN ESTOQUE E ON E.CODPRODUTO = P.CODPRODUTO AND E.CODGRUPOESTOQUE = :CODGRUPOESTOQUE";

// Tests whether a condition row was joined, not its amount: a product whose matching row has a
// null MONTANTE still counts as priced and shows 0.
const char *const ComPreco =
    "(A910.CODA910 IS NOT NULL OR A911.CODA911 IS NOT NULL OR A915.CODA915 IS NOT NULL"
    " OR A916.CODA916 IS NOT NULL)";

// Active products, the stock filter and the criteria; a criterion is off
// when its flag is 'T', and F_SEM_FILTRO turns every one off. Typed texts
// are cast wide: a parameter compared with a column takes the column's
// length, and a longer text (a laboratory name of more than 40 characters)
// would fail the search.
const char *const Criterios =
    " P.ESTADOATIVACAO = 1"
    " AND (P.DATADESATIVACAO > CURRENT_DATE OR P.DATADESATIVACAO = DATE '1900-01-01')"
    " AND (:FILTROESTOQUE IS DISTINCT FROM 1"
    "      OR (COALESCE(E.ESTOQUE, 0) > 0 AND COALESCE(E.SITUACAOESTOQUE, 'N') <> 'N'))"
    " AND (:F_SEM_FILTRO = 'T' OR ("
    "      (:F_SEM_DATA = 'T' OR P.DATACADASTRO BETWEEN :DATAINICIAL AND :DATAFINAL)"
    "  AND (:F_SEM_DESCRICAO = 'T' OR P.DESCRICAO LIKE '%' || CAST(:DESCRICAO AS VARCHAR(8000)) || '%')"
    "  AND (:F_SEM_CODIGO = 'T' OR P.CODPRODUTOFORNEC LIKE '%' || CAST(:CODPRODUTOFORNEC AS VARCHAR(8000)) || '%')"
    "  AND (:F_SEM_EAN = 'T' OR P.CODEAN13 LIKE '%' || CAST(:CODEAN13 AS VARCHAR(8000)) || '%')"
    "  AND (:F_SEM_CODLAB = 'T' OR P.CODLABORATORIO = :CODLABORATORIO)"
    "  AND (:F_SEM_DESCLAB = 'T'"
    "       OR UPPER(TRIM(P.DESCRICAOLABORATORIO)) LIKE UPPER(TRIM(CAST(:DESCRICAOLABORATORIO AS VARCHAR(8000)))))"
    "  AND (:F_SEM_CATEGORIA = 'T' OR P.CODCATEGORIA = :CODCATEGORIA)))";

// The product's columns before its price's discount (DESCRICAOLABORATORIO
// as given).
QString colunasProduto(const QString &descricaoLaboratorio)
{
    // A missing stock row counts as stock 0 and situation 'N'. The fixed colour replaces the
    // product's own when either applies: stock 12 with a null situation still gets the fixed
    // colour, while stock 12 with another situation keeps COREXIBICAO. All three price queries
    // take their columns from here, so a change of order or type reaches each of them.
    return s(" P.CODPRODUTO, P.CODPRODUTOFORNEC, P.DESCRICAO,"
             " CAST(SUBSTRING(P.CODEAN13 FROM 1 FOR 15) AS VARCHAR(15)) AS CODEAN13,"
             " P.PESO, P.DATACADASTRO,"
             " CAST(CASE WHEN E.CODESTOQUE IS NULL OR COALESCE(E.ESTOQUE, 0) = 0"
             "             OR COALESCE(E.SITUACAOESTOQUE, 'N') = 'N' THEN '003737FF'"
             "           ELSE P.COREXIBICAO END AS VARCHAR(8)) AS COREXIBICAO,"
             " P.FLAGKIT, COALESCE(E.ESTOQUE, 0) AS ESTOQUE,"
             " CAST(COALESCE(E.SITUACAOESTOQUE, 'N') AS CHAR(1)) AS SITUACAOESTOQUE, ")
        + descricaoLaboratorio
        + s(" AS DESCRICAOLABORATORIO, P.CODSIMILAR, P.CODCATEGORIA, P.CODLABORATORIO,"
            " CAST(0 AS NUMERIC(10, 2)) AS PRECOCUSTOANTERIOR, CAST(0 AS NUMERIC(10, 2)) AS PRECOVENDA,"
            " CAST(0 AS NUMERIC(10, 2)) AS PRECOVENDAANTERIOR, CAST(0 AS NUMERIC(10, 2)) AS PRECOCUSTOHISTORICO,"
            " P.PISCOFINS, P.PERCENTUAL");
}

// Rows of the discount list that name the product, its laboratory or its
// sub-assortment group.
const char *const DaLista =
    "(L.ITEM_CODPRODUTO = P.CODPRODUTO OR L.LAB_CODLABORATORIO = P.CODLABORATORIO"
    " OR L.GRUPO_GRUPOSUBSORTIMENTO = P.GRUPOSUBSORTIMENTO)";

// Whether a match of one kind reaches the priority of the row L (a row
// without priority ranks below every other).
QString alcanca(const char *coluna, const char *chave)
{
    // Yields 1 or 0 so that the three kinds can be added up. The substitute for a null priority is
    // needed on both sides: a comparison with null is unknown, and a row without priority would
    // then not even reach itself. Several rows of one kind still count as 1 because of EXISTS.
    return QStringLiteral("IIF(EXISTS (SELECT 1 FROM LISTA_DESCONTOS K WHERE K.%1 = %2"
                          " AND COALESCE(K.PRIORIDADE, -2147483647) >= COALESCE(L.PRIORIDADE, -2147483647)), 1, 0)")
        .arg(QLatin1String(coluna), QLatin1String(chave));
}

// The discount of the match (product, laboratory or sub-assortment group)
// whose priority is strictly higher than the other two, a missing match
// ranking lowest: the best row of the three kinds, kept only when no match
// of another kind reaches its priority; among rows of that priority, the
// highest discount. 0 without matches or with a tie.
QString descontoDaLista()
{
    // The row's own kind reaches its priority, so a sum of 1 means that no other kind does. With a
    // product row of priority 5 and discount 10 and a laboratory row of priority 3 and discount
    // 20, the product row sorts first, the sum is 1 and the result is 10. With both at priority 5,
    // the laboratory row sorts first, the sum is 2 and the result is 0.
    return s("COALESCE((SELECT FIRST 1 IIF(") + alcanca("ITEM_CODPRODUTO", "P.CODPRODUTO") + s(" + ")
        + alcanca("LAB_CODLABORATORIO", "P.CODLABORATORIO") + s(" + ")
        + alcanca("GRUPO_GRUPOSUBSORTIMENTO", "P.GRUPOSUBSORTIMENTO")
        + s(" = 1, L.DESCONTO, 0) FROM LISTA_DESCONTOS L WHERE ") + s(DaLista)
        // Expressions, not columns: the small set of matches is sorted
        // rather than walked along the priority index.
        + s(" ORDER BY COALESCE(L.PRIORIDADE, -2147483647) DESC, COALESCE(L.DESCONTO, 0) DESC), 0)");
}

// Checks presence alone, whatever the discount: a product whose matches tie in priority gets
// discount 0 and is still in the list, so it is marked as a promotion.
QString naLista()
{
    return s("EXISTS (SELECT 1 FROM LISTA_DESCONTOS L WHERE ") + s(DaLista) + s(")");
}

QString consulta(Tipo tipo)
{
    // Kept apart because the filters are appended to the WHERE clause first; ORDER BY has to close
    // the statement.
    const QString ordem = s(" ORDER BY P.DESCRICAO");
    if (tipo == Tipo::Digitada) {
        // The list is not consulted here, so GRUPOSUBSORTIMENTO and PROMOCAO are constants that
        // keep the column layout equal to the other forms. With F_CONDDIGITADA = 'T', products
        // whose CODCATEGORIAFORNEC starts with '2' also appear without a condition row, at price
        // 0. The parentheses around the OR are required: AND binds tighter, and without them those
        // products would bypass the criteria.
        return s("SELECT ") + s(PrecoCadeia) + s(" AS PRECOCUSTO,")
            + colunasProduto(s("CAST(UPPER(P.DESCRICAOLABORATORIO) AS VARCHAR(40))"))
            + s(", P.DESCONTO, P.QUANTIDADE, P.PRAZO, CAST('00' AS VARCHAR(6)) AS GRUPOSUBSORTIMENTO,"
                " 0 AS PROMOCAO")
            + s(Juncoes) + s(" WHERE") + s(Criterios)
            + s(" AND (") + s(ComPreco)
            + s(" OR (:F_CONDDIGITADA = 'T' AND P.CODCATEGORIAFORNEC STARTING WITH '2'))") + ordem;
    }
    const QString promocao = s("IIF(") + naLista() + s(", 1, 0)");
    QString sql = s("SELECT ") + s(PrecoCadeia) + s(" AS PRECOCUSTO,") + colunasProduto(s("P.DESCRICAOLABORATORIO"))
        + s(", CAST(") + descontoDaLista() + s(" AS NUMERIC(11, 2)) AS DESCONTO,"
                                               " P.QUANTIDADE, P.PRAZO, P.GRUPOSUBSORTIMENTO, ")
        + promocao + s(" AS PROMOCAO") + s(Juncoes) + s(" WHERE") + s(Criterios) + s(" AND ") + s(ComPreco);
    // P_TODOS = 'T' turns the filter off; otherwise P_PROMOCAO is compared with the mark, 1 for
    // products in the list and 0 for the rest.
    if (tipo == Tipo::Todos)
        sql += s(" AND (:P_TODOS = 'T' OR ") + promocao + s(" = :P_PROMOCAO)");
    else
        sql += s(" AND ") + naLista();
    return sql + ordem;
}

// The template and the working text start out equal, so the query can run as it stands before the
// first preparar().
ConsultaPreco consultaPreco(const char *nome, Tipo tipo)
{
    ConsultaPreco c;
    c.nome = s(nome);
    c.modelo = consulta(tipo);
    c.sql = c.modelo;
    return c;
}

// The rows of a procedure of other conditions of one product.
const char *const CondicoesProduto =
    "SELECT CODPRODUTO, FCOMPRA_CODFORMADECOMPRA, FCOMPRA_CODFORMADECOMPRAFORNEC, FCOMPRA_DESCRICAO, DESCONTO";

// Written for the alias F, so a query that uses it must name FORMADECOMPRA as F. The outer
// parentheses keep the OR together when further conditions follow.
const char *const Promocional =
    "(UPPER(F.DESCRICAO) CONTAINING 'PELUVIA' OR UPPER(F.DESCRICAO) CONTAINING 'NOX J')";

// For "I" this gives (I.DESCONTO > 0 OR I.DESCONTOFINANCEIRO > 0). A null discount does not
// satisfy its comparison, so a row with both null does not qualify.
QString descontoPositivo(const char *tabela)
{
    return QStringLiteral("(%1.DESCONTO > 0 OR %1.DESCONTOFINANCEIRO > 0)").arg(QLatin1String(tabela));
}

// Money fields get 18 digits in total, with the scale giving the decimals; the other types leave
// the precision at its default.
ds::FieldDef campo(const char *nome, ds::FieldType tipo, int tamanho = 0, int escala = 0)
{
    ds::FieldDef f;
    f.name = s(nome);
    f.type = tipo;
    f.size = tamanho;
    f.scale = escala;
    if (tipo == ds::FieldType::Money)
        f.precision = 18;
    return f;
}

} // namespace

// Call it before adapting the query for a new search: changes to sql and parameters left from the
// previous one would otherwise carry over.
void ConsultaPreco::preparar()
{
    sql = modelo;
    parametros.clear();
}

// Matches the category line of Criterios character for character, so that it can be located inside
// a price query. Change both together.
const QString &TdmBuscaProdutos::criterioCategoria()
{
    static const QString c = s("(:F_SEM_CATEGORIA = 'T' OR P.CODCATEGORIA = :CODCATEGORIA)");
    return c;
}

// Builds the condition for several categories, with markers :CAT_1 to :CAT_n that need a value
// each. F_MUITAS_CAT = 'T' switches it off.
QString TdmBuscaProdutos::condicaoListaCategorias(int quantidade)
{
    // An empty IN list is not valid SQL, so an empty selection becomes a false condition that
    // matches no product unless the flag turns it off.
    if (quantidade <= 0)
        return s("(:F_MUITAS_CAT = 'T' OR 1 = 0)");
    // The engine takes at most 1500 values in one IN list.
    constexpr int PorLista = 1000;
    QStringList listas;
    // For 2500 categories this makes three lists, with markers 1 to 1000, 1001 to 2000 and 2001 to
    // 2500; the numbering runs on across lists, so the markers stay distinct.
    for (int inicio = 0; inicio < quantidade; inicio += PorLista) {
        QStringList marcas;
        for (int i = inicio; i < std::min(quantidade, inicio + PorLista); ++i)
            marcas << QStringLiteral(":CAT_%1").arg(i + 1);
        listas << s("P.CODCATEGORIA IN (") + marcas.join(s(", ")) + s(")");
    }
    // The outer parentheses let the whole text stand between ANDs without its ORs absorbing the
    // neighbouring criteria.
    return s("(:F_MUITAS_CAT = 'T' OR ") + listas.join(s(" OR ")) + s(")");
}

// Some texts depend on each other. ORDER BY 6 in the split query means FLAGNOXJ, which follows the
// five columns of CondicoesProduto; adding a column there shifts the sort. In
// qryProdutoOutraCondicao the current condition's code is excluded with LIKE, so a % or _ in the
// value acts as a wildcard and can exclude more than one condition. qryPrazo leaves out the codes
// that contain an underscore.
TdmBuscaProdutos::TdmBuscaProdutos()
    : qryPrecoProdutoSAP(consultaPreco("qryPrecoProdutoSAP", Tipo::Digitada))
    , qryPrecoProdutoSAP_DESC(consultaPreco("qryPrecoProdutoSAP_DESC", Tipo::Todos))
    , qryPrecoProdutoSAP_FECHADA(consultaPreco("qryPrecoProdutoSAP_FECHADA", Tipo::Fechada))
    , qryUltimoPedidoEdicao(triplo(
          model::Nomes{s("dspUltimoPedidoEdicao"), s("qryUltimoPedidoEdicao")},
          s("SELECT FIRST 1 P.CODPEDIDO, P.NUMPEDIDO FROM PEDIDO P"
            " JOIN USUARIO U ON U.CODUSUARIO = P.CODUSUARIO"
            " WHERE U.CODLICENCA > 0 AND U.NUMPROXPEDIDO > 0"
            " AND P.CODSTATUSPEDIDO IN (1, 101, 102, 103, 104)"
            " ORDER BY P.DATAATUALIZACAO DESC")))
    , qryProdutos(triplo(model::Nomes{s("dspProdutos"), s("qryProdutos")},
                         s("SELECT CODPRODUTO FROM BUSCAR_PRODUTOS_OUTRA_CONDICAO(:I_CODFORMADECOMPRAFORNEC,"
                           " :I_CODCLIENTE)")))
    , qryProdutosDesconto(triplo(
          model::Nomes{s("dspProdutosDesconto"), s("qryProdutosDesconto")},
          s(CondicoesProduto)
              + s(" FROM BUSCA_DESC_PRODUTOS_CONDICAO(:I_CODFORMADECOMPRAFORNEC, :I_CODCLIENTE, :I_CODPRODUTO)"
                  " ORDER BY FCOMPRA_DESCRICAO, DESCONTO")))
    , qryOutrasCondicoesProdutos(triplo(
          model::Nomes{s("dspOutrasCondicoesProdutos"), s("cdsOutrasCondicoesProdutos")},
          s(CondicoesProduto)
              + s(", IIF(UPPER(FCOMPRA_DESCRICAO) CONTAINING 'NOX J', 1, 0) AS FLAGNOXJ"
                  " FROM BUSCA_DESC_PRODUTOS_CONDICAO(:I_CODFORMADECOMPRAFORNEC, :I_CODCLIENTE, :I_CODPRODUTO)"
                  " ORDER BY 6 DESC, FCOMPRA_DESCRICAO")))
    , qryProdutoOutraCondicao(triplo(
          model::Nomes{s("dspProdutoOutraCondicao"), s("qryProdutoOutraCondicao")},
          s("SELECT FIRST 1 P.CODPRODUTO FROM PRECOPRODUTO P WHERE P.CODPRODUTO = :I_CODPRODUTO"
            " AND EXISTS (SELECT 1 FROM FORMADECOMPRA F"
            "   JOIN CLIENTEFORMADECOMPRA CF ON CF.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
            "    AND CF.CODCLIENTE = :I_CODCLIENTE"
            "   JOIN PESQUISADESCONTO PD ON PD.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
            "  WHERE NOT (F.CODFORMADECOMPRAFORNEC LIKE CAST(:I_CODFORMADECOMPRAFORNEC AS VARCHAR(8000))) AND ")
              + s(Promocional)
              + s("    AND (EXISTS (SELECT 1 FROM ITEMDESCONTO I WHERE I.CODDESCONTO = PD.CODDESCONTO"
                  "                 AND I.CODPRODUTO = P.CODPRODUTO AND ")
              + descontoPositivo("I")
              + s(")      OR EXISTS (SELECT 1 FROM LABORATORIODESCONTO LD WHERE LD.CODDESCONTO = PD.CODDESCONTO"
                  "                 AND LD.CODLABORATORIO = P.CODLABORATORIO AND ")
              + descontoPositivo("LD")
              + s(")      OR EXISTS (SELECT 1 FROM GRUPOSUBSORTIMENTODESCONTO G"
                  "                 WHERE G.CODDESCONTO = PD.CODDESCONTO"
                  "                 AND G.GRUPOSUBSORTIMENTO = P.GRUPOSUBSORTIMENTO AND ")
              + descontoPositivo("G") + s(")))")))
    , qryPrazo(triplo(model::Nomes{s("dspPrazo"), s("qryPrazo")},
                      s("SELECT F.CODFORMADECOMPRA, F.CODFORMADECOMPRAFORNEC, F.DESCRICAO, PR.PRAZOINICIAL,"
                        " PR.PRAZO2, PR.PRAZO3, PR.PRAZO4, PR.PRAZO5"
                        " FROM FORMADECOMPRA F"
                        " JOIN PESQUISAPRAZO PP ON PP.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
                        " JOIN PRAZO PR ON PR.CODPRAZO = PP.CODPRAZO WHERE ")
                          + s(Promocional)
                          + s(" AND POSITION('_' IN F.CODFORMADECOMPRAFORNEC) = 0 ORDER BY F.CODFORMADECOMPRA")))
    , qryCondicaoOriginal(triplo(
          model::Nomes{s("dspCondicaoOriginal"), s("qryCondicaoOriginal")},
          s("SELECT F.CODFORMADECOMPRA, F.CODFORMADECOMPRAFORNEC, T.CODTIPOFATURAMENTO,"
            " T.CODTIPOFATURAMENTOFORNEC FROM FORMADECOMPRA F"
            " JOIN FORMADECOMPRATIPOFATURAMENTO FT ON FT.CODFORMADECOMPRA = F.CODFORMADECOMPRA"
            " JOIN TIPOFATURAMENTO T ON T.CODTIPOFATURAMENTO = FT.CODTIPOFATURAMENTO"
            " WHERE UPPER(F.CODFORMADECOMPRAFORNEC) = UPPER(CAST(:P_CODFORMADECOMPRAFORNEC AS VARCHAR(8000)))"
            " ORDER BY F.CODFORMADECOMPRA, T.CODTIPOFATURAMENTO")))
    , qryPACOTES_ITEMPEDIDO_APAGAR(s("DELETE FROM PACOTES_ITEMPEDIDO"))
    , cdsOutrasCondicoesPagamento(addDataSet(s("cdsOutrasCondicoesPagamento")))
    , cdsItemPedidoCondicaoPagamento(addDataSet(s("cdsItemPedidoCondicaoPagamento")))
{
    using T = ds::FieldType;
    // No SELECT is given for this data set or the next, so their columns have to be declared here.
    cdsOutrasCondicoesPagamento.setFieldDefs({
        campo("FCOMPRA_CODFORMADECOMPRA", T::Integer),
        campo("FCOMPRA_CODFORMADECOMPRAFORNEC", T::Text, 256),
        campo("FCOMPRA_DESCRICAO", T::Text, 256),
        campo("FLAGNOXJ", T::Integer),
    });
    cdsOutrasCondicoesPagamento.setSort({{s("FCOMPRA_DESCRICAO")}});
    // The two factors carry four decimals, while weight, price and discount carry two.
    cdsItemPedidoCondicaoPagamento.setFieldDefs({
        campo("FCOMPRA_CODFORMADECOMPRA", T::Integer),
        campo("CODITEMPEDIDO", T::Integer),
        campo("PESO", T::Money, 0, 2),
        campo("PRECO", T::Money, 0, 2),
        campo("DESCONTO", T::Money, 0, 2),
        campo("CODPRODUTO", T::Integer),
        campo("QUANTIDADE", T::Integer),
        campo("CODPEDIDO", T::Integer),
        campo("CODPRODUTOFORNEC", T::Text, 32),
        campo("PRAZO", T::Integer),
        campo("CODPRODUTOCLIENTE", T::Text, 128),
        campo("DATAATUALIZACAO", T::DateTime),
        campo("CODUNIDADEVENDA", T::Integer),
        campo("FATORESTOQUE", T::Money, 0, 4),
        campo("FATORPRECO", T::Money, 0, 4),
        campo("FLAGINDICERELACAOVENDAESTOQUE", T::Integer),
    });
}

// Ends an open search while the members it uses still exist.
TdmBuscaProdutos::~TdmBuscaProdutos()
{
    fecharCursor();
}

// Can be called with no search open: the transaction part is then skipped. The cursor goes before
// its transaction, since it reads within it. A database error from the rollback is swallowed, so
// it reaches neither the caller nor the destructor.
void TdmBuscaProdutos::fecharCursor()
{
    busca.leitor.stop();
    busca.cursor.reset();
    if (busca.transacao) {
        try {
            if (busca.transacao->isActive())
                busca.transacao->rollback(); // read only: nothing to keep
        } catch (const db::Error &) {
        }
        // Runs after a failed rollback too, so no old transaction is left for the next search.
        busca.transacao.reset();
    }
}

// Reads the products once and then answers from memory. The condition and client parameters of
// qryProdutos are not set here, so they must be in place before the first call; when they change,
// esquecerProdutosOutraCondicao() has to run or the old set is returned. The reference points to
// the member, so its contents change with a later clearing.
const QSet<int> &TdmBuscaProdutos::produtosOutraCondicao()
{
    // A separate flag, rather than a test for an empty set, so that a client without such products
    // does not cause a query on each call.
    if (!m_produtosLidos) {
        m_produtosOutraCondicao.clear();
        entity::reopen(qryProdutos.cds);
        const int codigo = qryProdutos.cds.fieldIndex(s("CODPRODUTO"));
        for (int i = 0; i < qryProdutos.cds.recordCount(); ++i)
            m_produtosOutraCondicao.insert(ds::toInteger(qryProdutos.cds.valueAt(i, codigo)));
        // Set after the loop: if reading raises, the set stays marked as unread and the next call
        // starts again from an empty one.
        m_produtosLidos = true;
    }
    return m_produtosOutraCondicao;
}

// Drops the rows, the set and the flag together, so that the next request queries again with the
// parameters of that moment.
void TdmBuscaProdutos::esquecerProdutosOutraCondicao()
{
    qryProdutos.cds.close();
    m_produtosOutraCondicao.clear();
    m_produtosLidos = false;
}
