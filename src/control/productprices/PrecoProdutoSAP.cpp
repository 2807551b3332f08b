/*
 * Builds and runs one SELECT for three kinds of search, put together from shared SQL fragments and
 * a set of filter bits. The two public methods turn their arguments into named parameters and an
 * Argumentos, map the requested kind to bits through filtrosDoTipo, and hand both to executar.
 * That function adds the WHERE conditions and the joins the chosen column list depends on, then
 * binds the values and returns the rows as a packet. Every search runs through the same dataset of
 * the data module, sqlPrecoProdutoSAP, so each one replaces the SQL and parameters of the one
 * before.
 */
#include "control/productprices/PrecoProdutos.h"

#include "foundation/connection/DataModule.h"

// The condition-price searches over the product dictionary: the cost price
// of each product from the condition tables, its stock in one stock group
// and its discount from LISTA_DESCONTOS.

namespace {

// One bit for each optional WHERE condition, so a kind can combine several with |. executar tests
// each bit on its own and reads only the Argumentos fields that belong to the bits set.
enum Filtro : unsigned {
    Datas = 1u << 0,
    Descricao = 1u << 1,
    Codigo = 1u << 2,
    Ean = 1u << 3,
    DescricaoLaboratorio = 1u << 4,
    Categoria = 1u << 5,
    ListaCategorias = 1u << 6,
    CodigoLaboratorio = 1u << 7,
};

// The filters each kind switches on; a kind not listed filters nothing.
unsigned filtrosDoTipo(int tipo, bool simulador)
{
    switch (tipo) {
    case 1: return Datas;
    case 2: return Descricao;
    case 3: return Codigo;
    case 4: return Ean;
    // The simulator matches a laboratory by code, the other searches by description text. Kinds 8
    // and 9 make the same choice.
    case 5: return simulador ? CodigoLaboratorio : DescricaoLaboratorio;
    case 6: return Categoria;
    case 7: return simulador ? 0u : ListaCategorias;
    case 8: return Descricao | (simulador ? CodigoLaboratorio : DescricaoLaboratorio);
    case 9: return Codigo | (simulador ? CodigoLaboratorio : DescricaoLaboratorio);
    case 10: return Descricao | Categoria;
    case 11: return Codigo | Categoria;
    case 12: return Datas | Descricao;
    case 13: return Datas | Codigo;
    // Without a category list the simulator drops the whole combination, description included:
    // kind 14 gives 0 there, but Descricao | ListaCategorias elsewhere.
    case 14: return simulador ? 0u : Descricao | ListaCategorias;
    case 15: return simulador ? 0u : Codigo | ListaCategorias;
    default: return 0u;
    }
}

// The first non-null amount wins, in the order A910, A911, A915, A916. The result is NULL when
// none of the four has a price, and executar relies on that to tell unpriced products apart.
const QString Custo = QStringLiteral("COALESCE(A0.MONTANTE, A1.MONTANTE, A5.MONTANTE, A6.MONTANTE)");

// The price and stock conditions sit in the ON clauses so that a product without a match keeps its
// row with NULLs; in the WHERE clause they would remove it. The UPPER calls on the columns pair
// with the toUpper calls in condicao.
const QString Origem = QStringLiteral(
    " FROM PRECOPRODUTO P"
    " LEFT JOIN PRODUTO PR ON PR.CODPRODUTO = P.CODPRODUTO"
    " LEFT JOIN A910 A0 ON A0.CODPRODUTO = P.CODPRODUTO AND UPPER(A0.ESTADOCLIENTE) = :P_ESTADOCLIENTE"
    " LEFT JOIN A911 A1 ON A1.CODPRODUTO = P.CODPRODUTO AND UPPER(A1.CTGLISTAPRECO) = :P_CATEGORIALISTAPRECO"
    " LEFT JOIN A915 A5 ON A5.CODPRODUTO = P.CODPRODUTO AND UPPER(A5.ESTADOFILIAL) = :P_ESTADOFILIAL"
    "  AND A5.CODCLIENTE = :P_CODCLIENTE AND A5.CODFORMADECOMPRA = :P_CODFORMADECOMPRA"
    " LEFT JOIN A916 A6 ON A6.CODPRODUTO = P.CODPRODUTO AND UPPER(A6.ESTADOFILIAL) = :P_ESTADOFILIAL"
    "  AND UPPER(A6.ESTADOCLIENTE) = :P_ESTADOCLIENTE AND A6.CODFORMADECOMPRA = :P_CODFORMADECOMPRA"
    " LEFT JOIN ESTOQUE E ON E.CODPRODUTO = P.CODPRODUTO AND E.CODGRUPOESTOQUE = :P_CODGRUPOESTOQUE");

// The same table is joined three times, once for each key a discount can hang on. Any column list
// or condition that names LI, LL or LG needs this fragment in the FROM clause.
const QString DescontosDaLista = QStringLiteral(
    " LEFT JOIN LISTA_DESCONTOS LI ON LI.ITEM_CODPRODUTO = P.CODPRODUTO"
    " LEFT JOIN LISTA_DESCONTOS LL ON LL.LAB_CODLABORATORIO = P.CODLABORATORIO"
    " LEFT JOIN LISTA_DESCONTOS LG ON LG.GRUPO_GRUPOSUBSORTIMENTO = P.GRUPOSUBSORTIMENTO");

// The row of one kind (product, laboratory, group) wins when its priority is
// strictly above each other kind's row that exists.
QString vence(const char *a, const char *chaveA, const char *b, const char *chaveB, const char *c, const char *chaveC)
{
    // A NULL key means the left join found no row, so that rival is ignored. A missing priority
    // counts as -2147483647 and loses to any higher one. On a tie neither side wins: product 5
    // against laboratory 5 makes both conditions false.
    return QStringLiteral("%1.%2 IS NOT NULL"
                          " AND (%3.%4 IS NULL OR COALESCE(%1.PRIORIDADE, -2147483647) > COALESCE(%3.PRIORIDADE, -2147483647))"
                          " AND (%5.%6 IS NULL OR COALESCE(%1.PRIORIDADE, -2147483647) > COALESCE(%5.PRIORIDADE, -2147483647))")
        .arg(QLatin1String(a), QLatin1String(chaveA), QLatin1String(b), QLatin1String(chaveB), QLatin1String(c),
             QLatin1String(chaveC));
}

QString descontoEscolhido()
{
    // Strict comparison lets at most one of the three conditions hold, so the order of the WHEN
    // branches does not matter. A tie at the top falls through to ELSE and gives a discount of 0.
    return QStringLiteral("CAST(CASE WHEN %1 THEN COALESCE(LI.DESCONTO, 0) WHEN %2 THEN COALESCE(LL.DESCONTO, 0)"
                          " WHEN %3 THEN COALESCE(LG.DESCONTO, 0) ELSE 0 END AS NUMERIC(11,2))")
        .arg(vence("LI", "ITEM_CODPRODUTO", "LL", "LAB_CODLABORATORIO", "LG", "GRUPO_GRUPOSUBSORTIMENTO"),
             vence("LL", "LAB_CODLABORATORIO", "LI", "ITEM_CODPRODUTO", "LG", "GRUPO_GRUPOSUBSORTIMENTO"),
             vence("LG", "GRUPO_GRUPOSUBSORTIMENTO", "LI", "ITEM_CODPRODUTO", "LL", "LAB_CODLABORATORIO"));
}

// Tests only that a row exists, so a product whose priorities tie still yields 1 although its
// discount is 0.
const QString EmPromocao = QStringLiteral(
    "IIF(LI.ITEM_CODPRODUTO IS NOT NULL OR LL.LAB_CODLABORATORIO IS NOT NULL"
    " OR LG.GRUPO_GRUPOSUBSORTIMENTO IS NOT NULL, 1, 0)");

// The cost divided by the tax factor, to whole cents rounded half to even,
// in integers: cents * 10000 / (factor * 10000).
QString precoSimulado()
{
    // For a cost of 10.00 and a factor of 0.88, n is 10000000 and f is 8800. The quotient is 1136
    // with remainder 3200; twice that is 6400, below 8800, so the price stays 11.36. V.VALOR must
    // not be zero, since f is the divisor.
    const QString n = QStringLiteral("(CAST(COALESCE(%1, 0) * 100 AS BIGINT) * 10000)").arg(Custo);
    const QString f = QStringLiteral("CAST(V.VALOR * 10000 AS BIGINT)");
    const QString q = QStringLiteral("(%1 / %2)").arg(n, f);
    const QString r = QStringLiteral("MOD(%1, %2)").arg(n, f);
    // On an exact half, MOD(q, 2) adds one only to an odd quotient: with a factor of 2, costs of
    // 0.03 and 0.05 both give 0.02. The cast to two decimals comes before the division by 100,
    // because dividing plain integers would lose the cents.
    return QStringLiteral("CAST(%1 + CASE WHEN 2 * %2 > %3 THEN 1 WHEN 2 * %2 = %3 THEN MOD(%1, 2) ELSE 0 END"
                          " AS NUMERIC(18,2)) / 100")
        .arg(q, r, f);
}

enum class Consulta { Digitada, Descontos, Simulador };

// The expressions use aliases that exist only with the matching joins: V for Simulador, and LI, LL
// and LG for Descontos. A change here has to be kept in step with the joins executar adds.
QString selecao(Consulta consulta)
{
    const bool descontos = consulta == Consulta::Descontos;
    QStringList c;
    c << QStringLiteral("CAST(COALESCE(%1, 0) AS NUMERIC(11,2)) AS PRECOCUSTO").arg(Custo);
    for (const char *coluna : {"CODPRODUTO", "CODPRODUTOFORNEC", "DESCRICAO", "CODEAN13", "PESO", "DATACADASTRO",
                               "FLAGKIT", "CODSIMILAR", "CODCATEGORIA", "CODLABORATORIO", "PISCOFINS", "PERCENTUAL",
                               "QUANTIDADE", "PRAZO"})
        c << QStringLiteral("P.") + QLatin1String(coluna);
    // The fixed value replaces the one from PRODUTO when the stock row is missing, its quantity is
    // zero or its situation is 'N'. The next two columns report a missing stock row as quantity 0
    // and situation 'N', which agrees with this.
    c << QStringLiteral("CAST(IIF(E.CODESTOQUE IS NULL OR E.ESTOQUE = 0 OR E.SITUACAOESTOQUE = 'N', '003737FF',"
                        " PR.COREXIBICAO) AS VARCHAR(32)) AS COREXIBICAO")
      << QStringLiteral("COALESCE(E.ESTOQUE, 0) AS ESTOQUE")
      << QStringLiteral("CAST(COALESCE(E.SITUACAOESTOQUE, 'N') AS CHAR(1)) AS SITUACAOESTOQUE")
      << (descontos ? QStringLiteral("P.DESCRICAOLABORATORIO")
                    : QStringLiteral("UPPER(P.DESCRICAOLABORATORIO) AS DESCRICAOLABORATORIO"))
      << QStringLiteral("CAST(0 AS NUMERIC(10,2)) AS PRECOCUSTOANTERIOR")
      << (consulta == Consulta::Simulador ? precoSimulado() + QStringLiteral(" AS PRECOVENDA")
                                          : QStringLiteral("CAST(0 AS NUMERIC(10,2)) AS PRECOVENDA"))
      << QStringLiteral("CAST(0 AS NUMERIC(10,2)) AS PRECOVENDAANTERIOR")
      << QStringLiteral("CAST(0 AS NUMERIC(10,2)) AS PRECOCUSTOHISTORICO")
      << (descontos ? descontoEscolhido() + QStringLiteral(" AS DESCONTO") : QStringLiteral("P.DESCONTO"));
    // Digitada fills these two columns with constants so that its rows have the same columns as
    // Descontos. Simulador returns neither.
    if (consulta == Consulta::Descontos)
        c << EmPromocao + QStringLiteral(" AS PROMOCAO") << QStringLiteral("P.GRUPOSUBSORTIMENTO");
    else if (consulta == Consulta::Digitada)
        c << QStringLiteral("0 AS PROMOCAO") << QStringLiteral("CAST('00' AS VARCHAR(6)) AS GRUPOSUBSORTIMENTO");
    return QStringLiteral("SELECT ") + c.join(QStringLiteral(", "));
}

// Carries the filter values of either public method. The simulator leaves descricaoLaboratorio and
// categorias empty, which works because filtrosDoTipo never sets their bits for it.
struct Argumentos
{
    QDate dataDe, dataAte;
    QString descricao, codProdutoFornec, codEan13, descricaoLaboratorio;
    int codLaboratorio = 0;
    int codCategoria = 0;
    std::vector<int> categorias;
};

void prefixo(QStringList &onde, model::Parametros &p, const char *coluna, const char *nome, const QString &valor)
{
    // Both tests must hold, so the start value has to be a true prefix of everything the LIKE
    // accepts, or rows would be lost. STARTING WITH can use an index.
    onde << QStringLiteral("(P.%1 STARTING WITH :%2_INICIO AND P.%1 LIKE :%2)").arg(QLatin1String(coluna), QLatin1String(nome));
    // Wildcards inside the value stay active: AB%C becomes AB%C% and also finds ABXXC10.
    p.emplace_back(nome, valor + u'%');
    p.emplace_back((QLatin1String(nome) + QStringLiteral("_INICIO")).toLatin1().constData(), precos::inicioLiteral(valor));
}

} // namespace

namespace {

// parametros is taken by value because the filters append their own entries to those of the
// caller. Anything ondeExtra refers to must already be in it.
QVariant executar(TdmPrecoProduto &dm, Consulta consulta, unsigned filtros, const Argumentos &a,
                  model::Parametros parametros, const QString &ondeExtra)
{
    QStringList onde;
    // A deactivation date of today already excludes the product, 1900-01-01 is accepted like a
    // future date, and a NULL date fails both tests.
    onde << QStringLiteral("P.ESTADOATIVACAO = 1 AND (P.DATADESATIVACAO > CURRENT_DATE OR P.DATADESATIVACAO = DATE '1900-01-01')");
    // Descontos requires a price. The other searches also admit unpriced products whose
    // CODCATEGORIAFORNEC starts with 2, and those show a cost of 0. The parentheses keep the OR
    // from swallowing the conditions joined by AND.
    onde << (consulta == Consulta::Descontos
                 ? Custo + QStringLiteral(" IS NOT NULL")
                 : QStringLiteral("(%1 IS NOT NULL OR P.CODCATEGORIAFORNEC STARTING WITH '2')").arg(Custo));
    if (!ondeExtra.isEmpty())
        onde << ondeExtra;
    if (filtros & Datas) {
        onde << QStringLiteral("P.DATACADASTRO BETWEEN :P_DATAINICIAL AND :P_DATAFINAL");
        parametros.emplace_back("P_DATAINICIAL", a.dataDe);
        parametros.emplace_back("P_DATAFINAL", a.dataAte);
    }
    if (filtros & Descricao)
        prefixo(onde, parametros, "DESCRICAO", "P_DESCRICAO", a.descricao);
    if (filtros & Codigo)
        prefixo(onde, parametros, "CODPRODUTOFORNEC", "P_CODPRODUTOFORNEC", a.codProdutoFornec);
    if (filtros & Ean)
        prefixo(onde, parametros, "CODEAN13", "P_CODEAN13", a.codEan13);
    if (filtros & DescricaoLaboratorio) {
        // No wildcard is added here, unlike in prefixo, so the text matches the whole description
        // unless the caller puts % in it.
        onde << QStringLiteral("UPPER(TRIM(P.DESCRICAOLABORATORIO)) LIKE :P_DESCRICAOLABORATORIO");
        parametros.emplace_back("P_DESCRICAOLABORATORIO", a.descricaoLaboratorio.trimmed().toUpper());
    }
    if (filtros & Categoria) {
        onde << QStringLiteral("P.CODCATEGORIA = :P_CODCATEGORIA");
        parametros.emplace_back("P_CODCATEGORIA", a.codCategoria);
    }
    if (filtros & CodigoLaboratorio) {
        onde << QStringLiteral("P.CODLABORATORIO = :P_CODLABORATORIO");
        parametros.emplace_back("P_CODLABORATORIO", a.codLaboratorio);
    }
    if (filtros & ListaCategorias) {
        QStringList marcas;
        for (size_t i = 0; i < a.categorias.size(); ++i) {
            // Each category gets its own parameter: the list 3, 7 becomes IN
            // (:P_LISTA_0,:P_LISTA_1).
            const QByteArray nome = QStringLiteral("P_LISTA_%1").arg(i).toLatin1();
            marcas << u':' + QString::fromLatin1(nome);
            parametros.emplace_back(nome.constData(), a.categorias[i]);
        }
        // An empty list becomes IN (NULL), which is valid SQL but never true, so the search
        // returns no rows instead of all of them.
        onde << QStringLiteral("P.CODCATEGORIA IN (%1)").arg(marcas.isEmpty() ? QStringLiteral("NULL") : marcas.join(u','));
    }

    QString origem = Origem;
    if (consulta == Consulta::Descontos)
        origem += DescontosDaLista;
    // This is an inner join, so a product with no VALORICMSPIS row for its PIS and the given ICMS
    // is left out of the simulation.
    if (consulta == Consulta::Simulador)
        origem += QStringLiteral(" JOIN VALORICMSPIS V ON V.PIS = P.PIS AND V.ICMS = :P_ICMS");

    const model::Triplo &t = dm.sqlPrecoProdutoSAP;
    EntidadeGenerica::fechaClientDataSetsAtivos(&dm);
    t.dsp.setSql(selecao(consulta) + origem + QStringLiteral(" WHERE ") + onde.join(QStringLiteral(" AND ")));
    t.dsp.clearParameters();
    for (const model::Parametro &p : parametros) {
        // Names the statement does not contain are skipped silently, so a misspelt parameter
        // leaves its placeholder unset here without any error from this loop.
        if (t.dsp.params().contains(p.nome))
            t.dsp.setParam(p.nome, p.valor);
    }
    entity::reopen(t.cds);
    // The packet is taken while the dataset is open, and closing it afterwards leaves it ready for
    // the next search.
    const QVariant pacote = model::pacote(t);
    t.cds.close();
    return pacote;
}

// These names must match the placeholders in Origem, which every search uses.
model::Parametros condicao(const QString &estadoCliente, const QString &categoriaListaPreco, const QString &estadoFilial,
                           int codCliente, int codFormaDeCompra, int codGrupoEstoque)
{
    // States and categories compare without regard to case.
    return {{"P_ESTADOCLIENTE", estadoCliente.toUpper()},
            {"P_CATEGORIALISTAPRECO", categoriaListaPreco.toUpper()},
            {"P_ESTADOFILIAL", estadoFilial.toUpper()},
            {"P_CODCLIENTE", codCliente},
            {"P_CODFORMADECOMPRA", codFormaDeCompra},
            {"P_CODGRUPOESTOQUE", codGrupoEstoque}};
}

} // namespace

QVariant PrecoProduto::buscarPrecoProdutosSAP(quint8 tipo, const QString &estadoCliente, const QString &categoriaListaPreco,
                                              const QString &estadoFilial, int codCliente, int codFormaDeCompra,
                                              int codGrupoEstoque, const QDateTime &dataDe, const QDateTime &dataAte,
                                              const QString &descricao, const QString &codProdutoFornec,
                                              const QString &codEan13, int codLaboratorio, int codCategoria,
                                              const std::vector<int> &categorias, int condicaoDigitada,
                                              const QString &descricaoLaboratorio, int filtroPromocao)
{
    const Consulta consulta = condicaoDigitada == 1 ? Consulta::Digitada : Consulta::Descontos;
    int kind = tipo;
    // A lone % as description asks for everything, so kind 2 becomes 0 and runs unfiltered.
    // Combined kinds such as 8 or 12 keep their description condition.
    if (descricao == QLatin1String("%") && kind == 2)
        kind = 0;
    model::Parametros parametros =
        condicao(estadoCliente, categoriaListaPreco, estadoFilial, codCliente, codFormaDeCompra, codGrupoEstoque);
    QString promocao;
    // The condition needs the discount joins, so it applies to Descontos alone. Zero turns it off
    // and 1 keeps products with a discount row; EmPromocao yields only 0 or 1, so any other value
    // matches nothing.
    if (consulta == Consulta::Descontos && filtroPromocao != 0) {
        promocao = EmPromocao + QStringLiteral(" = :P_FILTROPROMOCAO");
        parametros.emplace_back("P_FILTROPROMOCAO", filtroPromocao);
    }
    // The fields are filled by position, and codLaboratorio and codCategoria are both int, so
    // swapping them would still compile. The time of day is dropped from both dates.
    const Argumentos a{dataDe.date(), dataAte.date(), descricao, codProdutoFornec, codEan13, descricaoLaboratorio,
                       codLaboratorio, codCategoria, categorias};
    return executar(m_dm, consulta, filtrosDoTipo(kind, false), a, std::move(parametros), promocao);
}

QVariant PrecoProduto::buscarPrecoProdutosSAPSimuladorTroco(quint8 tipo, const QString &estadoCliente,
                                                            const QString &categoriaListaPreco, const QString &estadoFilial,
                                                            int codCliente, int codFormaDeCompra, int codGrupoEstoque,
                                                            const QDateTime &dataDe, const QDateTime &dataAte,
                                                            const QString &descricao, const QString &codProdutoFornec,
                                                            const QString &codEan13, int codLaboratorio, int codCategoria,
                                                            const QString &, core::Money icms)
{
    model::Parametros parametros =
        condicao(estadoCliente, categoriaListaPreco, estadoFilial, codCliente, codFormaDeCompra, codGrupoEstoque);
    // Together with the product's own PIS, this value picks the VALORICMSPIS row whose factor
    // divides the cost.
    parametros.emplace_back("P_ICMS", ds::Value(icms));
    const Argumentos a{dataDe.date(), dataAte.date(), descricao, codProdutoFornec, codEan13, {},
                       codLaboratorio, codCategoria, {}};
    return executar(m_dm, Consulta::Simulador, filtrosDoTipo(tipo, true), a, std::move(parametros), {});
}
