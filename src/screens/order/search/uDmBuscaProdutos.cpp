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

const char *const Juncoes =
    " FROM PRECOPRODUTO P"
    " LEFT JOIN A910 ON A910.CODPRODUTO = P.CODPRODUTO AND UPPER(A910.ESTADOCLIENTE) = :ESTADOCLIENTE"
    " LEFT JOIN A911 ON A911.CODPRODUTO = P.CODPRODUTO AND UPPER(A911.CTGLISTAPRECO) = :CTGLISTAPRECO"
    " LEFT JOIN A915 ON A915.CODPRODUTO = P.CODPRODUTO AND UPPER(A915.ESTADOFILIAL) = :ESTADOFILIAL"
    "   AND A915.CODCLIENTE = :CODCLIENTE AND A915.CODFORMADECOMPRA = :CODFORMADECOMPRA"
    " LEFT JOIN A916 ON A916.CODPRODUTO = P.CODPRODUTO AND UPPER(A916.ESTADOFILIAL) = :ESTADOFILIAL"
    "   AND UPPER(A916.ESTADOCLIENTE) = :ESTADOCLIENTE AND A916.CODFORMADECOMPRA = :CODFORMADECOMPRA"
    " LEFT JOIN ESTOQUE E ON E.CODPRODUTO = P.CODPRODUTO AND E.CODGRUPOESTOQUE = :CODGRUPOESTOQUE";

const char *const ComPreco =
    "(A910.CODA910 IS NOT NULL OR A911.CODA911 IS NOT NULL OR A915.CODA915 IS NOT NULL"
    " OR A916.CODA916 IS NOT NULL)";

// Active products, the stock filter and the criteria; a criterion is off
// when its flag is 'T', and F_SEM_FILTRO turns every one off.
const char *const Criterios =
    " P.ESTADOATIVACAO = 1"
    " AND (P.DATADESATIVACAO > CURRENT_DATE OR P.DATADESATIVACAO = DATE '1900-01-01')"
    " AND (:FILTROESTOQUE IS DISTINCT FROM 1"
    "      OR (COALESCE(E.ESTOQUE, 0) > 0 AND COALESCE(E.SITUACAOESTOQUE, 'N') <> 'N'))"
    " AND (:F_SEM_FILTRO = 'T' OR ("
    "      (:F_SEM_DATA = 'T' OR P.DATACADASTRO BETWEEN :DATAINICIAL AND :DATAFINAL)"
    "  AND (:F_SEM_DESCRICAO = 'T' OR P.DESCRICAO LIKE '%' || :DESCRICAO || '%')"
    "  AND (:F_SEM_CODIGO = 'T' OR P.CODPRODUTOFORNEC LIKE '%' || :CODPRODUTOFORNEC || '%')"
    "  AND (:F_SEM_EAN = 'T' OR P.CODEAN13 LIKE '%' || :CODEAN13 || '%')"
    "  AND (:F_SEM_CODLAB = 'T' OR P.CODLABORATORIO = :CODLABORATORIO)"
    "  AND (:F_SEM_DESCLAB = 'T'"
    "       OR UPPER(TRIM(P.DESCRICAOLABORATORIO)) LIKE UPPER(TRIM(:DESCRICAOLABORATORIO)))"
    "  AND (:F_SEM_CATEGORIA = 'T' OR P.CODCATEGORIA = :CODCATEGORIA)))";

// The product's columns before its price's discount (DESCRICAOLABORATORIO
// as given).
QString colunasProduto(const QString &descricaoLaboratorio)
{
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

// The best match of the discount list for one key: its priority (a row
// without priority ranks below every other) and, among the rows of that
// priority, the highest discount. NULL when nothing matches.
QString melhorDaLista(const char *coluna, const char *chave, bool prioridade)
{
    return QStringLiteral("(SELECT FIRST 1 %1 FROM LISTA_DESCONTOS L WHERE L.%2 = %3"
                          " ORDER BY L.PRIORIDADE DESC NULLS LAST, L.DESCONTO DESC NULLS LAST)")
        .arg(prioridade ? s("COALESCE(L.PRIORIDADE, -2147483647)") : s("COALESCE(L.DESCONTO, 0)"),
             QLatin1String(coluna), QLatin1String(chave));
}

QString consulta(Tipo tipo)
{
    if (tipo == Tipo::Digitada) {
        return s("SELECT ") + s(PrecoCadeia) + s(" AS PRECOCUSTO,")
            + colunasProduto(s("CAST(UPPER(P.DESCRICAOLABORATORIO) AS VARCHAR(40))"))
            + s(", P.DESCONTO, P.QUANTIDADE, P.PRAZO, CAST('00' AS VARCHAR(6)) AS GRUPOSUBSORTIMENTO,"
                " 0 AS PROMOCAO")
            + s(Juncoes) + s(" WHERE") + s(Criterios)
            + s(" AND (") + s(ComPreco)
            + s(" OR (:F_CONDDIGITADA = 'T' AND P.CODCATEGORIAFORNEC STARTING WITH '2'))"
                " ORDER BY P.DESCRICAO");
    }
    // The three matches of the discount list (product, laboratory,
    // sub-assortment group) are read once per row in a derived table; the
    // discount is that of the match whose priority is strictly the highest
    // (a missing match ranks lowest), else 0; PROMOCAO marks any match.
    const QString sem = s("-2147483648");
    const QString pi = s("COALESCE(X.PRI_ITEM, ") + sem + s(")");
    const QString pl = s("COALESCE(X.PRI_LAB, ") + sem + s(")");
    const QString pg = s("COALESCE(X.PRI_GRUPO, ") + sem + s(")");
    const QString promocao = s("IIF(X.PRI_ITEM IS NULL AND X.PRI_LAB IS NULL AND X.PRI_GRUPO IS NULL, 0, 1)");
    QString sql = s("SELECT X.PRECOCUSTO, X.CODPRODUTO, X.CODPRODUTOFORNEC, X.DESCRICAO, X.CODEAN13, X.PESO,"
                    " X.DATACADASTRO, X.COREXIBICAO, X.FLAGKIT, X.ESTOQUE, X.SITUACAOESTOQUE,"
                    " X.DESCRICAOLABORATORIO, X.CODSIMILAR, X.CODCATEGORIA, X.CODLABORATORIO,"
                    " X.PRECOCUSTOANTERIOR, X.PRECOVENDA, X.PRECOVENDAANTERIOR, X.PRECOCUSTOHISTORICO,"
                    " X.PISCOFINS, X.PERCENTUAL,"
                    " CAST(CASE WHEN ")
        + pi + s(" > ") + pl + s(" AND ") + pi + s(" > ") + pg + s(" THEN X.DESC_ITEM WHEN ")
        + pl + s(" > ") + pi + s(" AND ") + pl + s(" > ") + pg + s(" THEN X.DESC_LAB WHEN ")
        + pg + s(" > ") + pi + s(" AND ") + pg + s(" > ") + pl
        + s(" THEN X.DESC_GRUPO ELSE 0 END AS NUMERIC(11, 2)) AS DESCONTO,"
            " X.QUANTIDADE, X.PRAZO, X.GRUPOSUBSORTIMENTO, ")
        + promocao + s(" AS PROMOCAO FROM (SELECT ") + s(PrecoCadeia) + s(" AS PRECOCUSTO,")
        + colunasProduto(s("P.DESCRICAOLABORATORIO"))
        + s(", P.QUANTIDADE, P.PRAZO, P.GRUPOSUBSORTIMENTO, ")
        + melhorDaLista("ITEM_CODPRODUTO", "P.CODPRODUTO", true) + s(" AS PRI_ITEM, ")
        + melhorDaLista("ITEM_CODPRODUTO", "P.CODPRODUTO", false) + s(" AS DESC_ITEM, ")
        + melhorDaLista("LAB_CODLABORATORIO", "P.CODLABORATORIO", true) + s(" AS PRI_LAB, ")
        + melhorDaLista("LAB_CODLABORATORIO", "P.CODLABORATORIO", false) + s(" AS DESC_LAB, ")
        + melhorDaLista("GRUPO_GRUPOSUBSORTIMENTO", "P.GRUPOSUBSORTIMENTO", true) + s(" AS PRI_GRUPO, ")
        + melhorDaLista("GRUPO_GRUPOSUBSORTIMENTO", "P.GRUPOSUBSORTIMENTO", false) + s(" AS DESC_GRUPO")
        + s(Juncoes) + s(" WHERE") + s(Criterios) + s(" AND ") + s(ComPreco) + s(") X");
    if (tipo == Tipo::Todos)
        sql += s(" WHERE (:P_TODOS = 'T' OR ") + promocao + s(" = :P_PROMOCAO) ORDER BY X.DESCRICAO");
    else
        sql += s(" WHERE NOT (X.PRI_ITEM IS NULL AND X.PRI_LAB IS NULL AND X.PRI_GRUPO IS NULL)"
                 " ORDER BY X.DESCRICAO");
    return sql;
}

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

const char *const Promocional =
    "(UPPER(F.DESCRICAO) CONTAINING 'PELUVIA' OR UPPER(F.DESCRICAO) CONTAINING 'NOX J')";

QString descontoPositivo(const char *tabela)
{
    return QStringLiteral("(%1.DESCONTO > 0 OR %1.DESCONTOFINANCEIRO > 0)").arg(QLatin1String(tabela));
}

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

void ConsultaPreco::preparar()
{
    sql = modelo;
    parametros.clear();
}

const QString &TdmBuscaProdutos::criterioCategoria()
{
    static const QString c = s("(:F_SEM_CATEGORIA = 'T' OR P.CODCATEGORIA = :CODCATEGORIA)");
    return c;
}

QString TdmBuscaProdutos::condicaoListaCategorias(int quantidade)
{
    if (quantidade <= 0)
        return s("(:F_MUITAS_CAT = 'T' OR 1 = 0)");
    // The engine takes at most 1500 values in one IN list.
    constexpr int PorLista = 1000;
    QStringList listas;
    for (int inicio = 0; inicio < quantidade; inicio += PorLista) {
        QStringList marcas;
        for (int i = inicio; i < std::min(quantidade, inicio + PorLista); ++i)
            marcas << QStringLiteral(":CAT_%1").arg(i + 1);
        listas << s("P.CODCATEGORIA IN (") + marcas.join(s(", ")) + s(")");
    }
    return s("(:F_MUITAS_CAT = 'T' OR ") + listas.join(s(" OR ")) + s(")");
}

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
            "  WHERE NOT (F.CODFORMADECOMPRAFORNEC LIKE :I_CODFORMADECOMPRAFORNEC) AND ")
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
            " WHERE UPPER(F.CODFORMADECOMPRAFORNEC) = UPPER(:P_CODFORMADECOMPRAFORNEC)"
            " ORDER BY F.CODFORMADECOMPRA, T.CODTIPOFATURAMENTO")))
    , qryPACOTES_ITEMPEDIDO_APAGAR(s("DELETE FROM PACOTES_ITEMPEDIDO"))
    , cdsOutrasCondicoesPagamento(addDataSet(s("cdsOutrasCondicoesPagamento")))
    , cdsItemPedidoCondicaoPagamento(addDataSet(s("cdsItemPedidoCondicaoPagamento")))
{
    using T = ds::FieldType;
    cdsOutrasCondicoesPagamento.setFieldDefs({
        campo("FCOMPRA_CODFORMADECOMPRA", T::Integer),
        campo("FCOMPRA_CODFORMADECOMPRAFORNEC", T::Text, 256),
        campo("FCOMPRA_DESCRICAO", T::Text, 256),
        campo("FLAGNOXJ", T::Integer),
    });
    cdsOutrasCondicoesPagamento.setSort({{s("FCOMPRA_DESCRICAO")}});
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

TdmBuscaProdutos::~TdmBuscaProdutos()
{
    fecharCursor();
}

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
        busca.transacao.reset();
    }
}

const QSet<int> &TdmBuscaProdutos::produtosOutraCondicao()
{
    if (!qryProdutos.cds.isActive()) {
        entity::reopen(qryProdutos.cds);
        m_produtosOutraCondicao.clear();
        const int codigo = qryProdutos.cds.fieldIndex(s("CODPRODUTO"));
        for (int i = 0; i < qryProdutos.cds.recordCount(); ++i)
            m_produtosOutraCondicao.insert(ds::toInteger(qryProdutos.cds.valueAt(i, codigo)));
    }
    return m_produtosOutraCondicao;
}
