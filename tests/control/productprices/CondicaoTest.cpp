/*
 * Runs the condition-price searches of PrecoProduto against a seeded database and compares one
 * column of the returned packet, product by product. SetUp writes the products, their price-list
 * rows and the amounts of four condition tables; the tests add stock or discounts on top, since a
 * search only sees what is in the database when it runs. The searches go through busca, or call
 * the simulator directly, and porProduto turns the packet into a map, so the expectations do not
 * depend on row order. The expected figures follow from the amounts in SetUp, so a change there
 * moves the results of several tests.
 */
#include "PrecoProdutoFixture.h"

#include <map>

namespace {

// The parse result is dereferenced without a check, so the text must be a well-formed number with
// a point as decimal separator.
core::Money dinheiro(const char *texto)
{
    return *core::Money::parse(QString::fromUtf8(texto), u'.');
}

// Rows of a packet by product: (column value) per CODPRODUTO.
std::map<int, QString> porProduto(const QVariant &pacote, const QString &campo)
{
    // The packet is loaded into a local data set, so walking it moves no cursor that a
    // PrecoProduto object shares with others.
    ds::DataSet ds;
    ds.setData(pacote.value<ds::DataPacket>());
    std::map<int, QString> m;
    for (ds.first(); !ds.eof(); ds.next()) {
        const ds::Field f = ds.fieldByName(campo);
        // A later row with the same product overwrites the earlier one, so the size of the map
        // counts products, not rows. Money is written with two decimals, so 1.1 reads "1.10";
        // other types are trimmed, which drops the padding of fixed-width text.
        m[ds.fieldByName(QStringLiteral("CODPRODUTO")).asInteger()] =
            f.type() == ds::FieldType::Money ? f.asMoney().toString(2, u'.', QChar()) : f.asString().trimmed();
    }
    return m;
}

// The dictionary of the order screen: customer 7 of state SP and price-list
// category A1, a branch of state MG, purchase mode 3.
class Condicao : public precostest::PrecoProdutoTest
{
protected:
    void SetUp() override
    {
        // The base step comes first: it inserts category 1 and laboratory 1, which linha puts into
        // its rows by default.
        PrecoProdutoTest::SetUp();
        // Customer 8 is there for the A915 amount further down that must not count for customer 7.
        for (int cliente : {7, 8})
            insere(QStringLiteral("CLIENTE"), {{"CODCLIENTE", cliente}});
        // Purchase mode 3 is the one busca asks for and the one named in the A915 and A916
        // amounts.
        insere(QStringLiteral("FORMADECOMPRA"), {{"CODFORMADECOMPRA", 3}});
        // product, distributor category, sub-assortment group, PIS class
        const struct { int produto; const char *categoria, *grupo, *pis; } dicionario[] = {
            {1, "10", "G1", "N"}, {2, "10", "G1", "N"}, {3, "10", "G2", "S"}, {4, "10", "G2", "I"},
            {5, "21", "G3", "N"}, {6, "10", "G3", "N"}, {7, "10", "G3", "N"},
        };
        for (const auto &d : dicionario) {
            // The display colour differs from the out-of-stock colour, so the stock test can tell
            // which of the two came back.
            insere(QStringLiteral("PRODUTO"), {{"CODPRODUTO", d.produto}, {"CODPRODUTOFORNEC", QStringLiteral("F%1").arg(d.produto)},
                                               {"COREXIBICAO", "00FF00"}});
            // The values given here win over the defaults of linha, so these rows lie in price
            // group 0 instead of 1.
            linha(d.produto, QStringLiteral("PRODUTO %1").arg(d.produto),
                  {{"CODGRUPOPRECO", 0}, {"CODCATEGORIAFORNEC", d.categoria}, {"GRUPOSUBSORTIMENTO", d.grupo},
                   {"PIS", d.pis}, {"DESCRICAOLABORATORIO", "Lab um"}});
        }
        // The cost chain: A910 before A911 before A915 before A916.
        montante("A910", "CODA910", 1, {{"ESTADOCLIENTE", "sp"}}, "1.10");
        // Neighbouring tables of the chain are told apart by a product that has an amount in both:
        // product 1 in A910 and A911, product 2 in A911 and A915, product 3 in A915 and A916.
        // Product 4 has A916 alone. Different amounts per table show which one was taken.
        montante("A911", "CODA911", 1, {{"CTGLISTAPRECO", "A1"}}, "2.20");
        // Written in lower case on purpose of the match: the search passes "A1", and product 2
        // gets its 2.20 only if letter case is ignored.
        montante("A911", "CODA911", 2, {{"CTGLISTAPRECO", "a1"}}, "2.20");
        montante("A915", "CODA915", 2, {{"ESTADOFILIAL", "MG"}, {"CODCLIENTE", 7}, {"CODFORMADECOMPRA", 3}}, "3.30");
        montante("A915", "CODA915", 3, {{"ESTADOFILIAL", "MG"}, {"CODCLIENTE", 7}, {"CODFORMADECOMPRA", 3}}, "3.30");
        montante("A916", "CODA916", 3, {{"ESTADOFILIAL", "MG"}, {"ESTADOCLIENTE", "SP"}, {"CODFORMADECOMPRA", 3}}, "4.40");
        montante("A916", "CODA916", 4, {{"ESTADOFILIAL", "MG"}, {"ESTADOCLIENTE", "SP"}, {"CODFORMADECOMPRA", 3}}, "10.00");
        // Amounts of another condition do not count.
        montante("A910", "CODA910", 7, {{"ESTADOCLIENTE", "RJ"}}, "9.99");
        // With this row product 7 has amounts for state RJ and for customer 8 only, so it has to
        // stay out of the results, just like product 6, which has no amount at all.
        montante("A915", "CODA915", 7, {{"ESTADOFILIAL", "MG"}, {"CODCLIENTE", 8}, {"CODFORMADECOMPRA", 3}}, "9.99");
    }

    // The caller gives only the columns of the condition; the map is taken by value because the
    // key, product, amount and timestamp are added to it here.
    void montante(const char *tabela, const char *chave, int produto, QVariantMap outros, const char *valor)
    {
        // One counter numbers the rows of all four tables, which keeps the keys unique within each
        // of them.
        outros.insert(QLatin1String(chave), ++m_chave);
        outros.insert(QStringLiteral("CODPRODUTO"), produto);
        outros.insert(QStringLiteral("MONTANTE"), QString::fromUtf8(valor));
        outros.insert(QStringLiteral("DATAATUALIZACAO"), QDateTime::currentDateTime());
        insere(QLatin1String(tabela), outros);
    }

    // The discount is tied to a single key column, named by the caller. The name is put into the
    // statement as text because SQL parameters can stand for values but not for column names; the
    // key is a QVariant since it may be a product number or a group text.
    void desconto(int cod, int prioridade, const char *coluna, const QVariant &chave, const char *valor)
    {
        exec(QStringLiteral("INSERT INTO LISTA_DESCONTOS (CODDESCONTO, PRIORIDADE, %1, DESCONTO) VALUES (:C, :P, :K, :D)")
                 .arg(QLatin1String(coluna)),
             {{"C", cod}, {"P", prioridade}, {"K", chave}, {"D", QString::fromUtf8(valor)}});
    }

    // Holds the condition constant and leaves open what the tests vary: kind of search,
    // typed-by-hand flag, promotion filter, description and stock group. A new PrecoProduto per
    // call keeps one search from inheriting the state of another.
    QVariant busca(int tipo, int digitada, int promocao = 0, const QString &descricao = QStringLiteral("%"),
                   int grupoEstoque = 0)
    {
        PrecoProduto p;
        // The branch state goes in as "mg" while the tables hold "MG", so the costs from A915 and
        // A916 also show that its case does not matter.
        return p.buscarPrecoProdutosSAP(quint8(tipo), QStringLiteral("SP"), QStringLiteral("A1"), QStringLiteral("mg"), 7, 3,
                                        grupoEstoque, QDateTime(), QDateTime(), descricao, QString(), QString(), 0, 0, {},
                                        digitada, QString(), promocao);
    }

    // Incremented before use, so the first key is 1; googletest builds a new fixture object per
    // test and the numbering starts again.
    int m_chave = 0;
};

TEST_F(Condicao, CustoPelaCadeiaDeTabelasDeCondicao)
{
    // First match in the chain, not lowest or highest amount: product 1 has 1.10 in A910 and 2.20
    // in A911 and costs 1.10. Products 5, 6 and 7 have no amount for this condition and are left
    // out rather than listed at zero.
    const std::map<int, QString> comDescontos{{1, "1.10"}, {2, "2.20"}, {3, "3.30"}, {4, "10.00"}};
    EXPECT_EQ(porProduto(busca(2, 0), QStringLiteral("PRECOCUSTO")), comDescontos);
    // Typed by hand: also the categories whose distributor code begins with "2".
    std::map<int, QString> digitada = comDescontos;
    // Product 5 has category 21 and no amount, so it appears with cost zero. Products 6 and 7 are
    // in category 10 and stay out of the typed search too.
    digitada[5] = "0.00";
    EXPECT_EQ(porProduto(busca(2, 1), QStringLiteral("PRECOCUSTO")), digitada);
    // The typed search returns the laboratory name in capitals; the other one returns it as
    // stored.
    EXPECT_EQ(porProduto(busca(2, 1), QStringLiteral("DESCRICAOLABORATORIO")).at(1), QStringLiteral("LAB UM"));
    EXPECT_EQ(porProduto(busca(2, 0), QStringLiteral("DESCRICAOLABORATORIO")).at(1), QStringLiteral("Lab um"));
    // Kind 2 with another description is a prefix.
    EXPECT_EQ(porProduto(busca(2, 0, 0, QStringLiteral("PRODUTO 3")), QStringLiteral("PRECOCUSTO")).size(), 1u);
}

TEST_F(Condicao, EstoqueDoGrupoECorDeExibicao)
{
    // Only product 1, with 12 units and status S, counts as in stock. Product 2 has status S but 0
    // units, product 3 has 5 units but status N, and product 4 has no stock row, so each of the
    // three fails for a different reason.
    insere(QStringLiteral("ESTOQUE"), {{"CODESTOQUE", 1}, {"CODESTOQUEFORNEC", "E1"}, {"CODPRODUTO", 1}, {"CODGRUPOESTOQUE", 4},
                                       {"ESTOQUE", 12}, {"SITUACAOESTOQUE", "S"}});
    insere(QStringLiteral("ESTOQUE"), {{"CODESTOQUE", 2}, {"CODESTOQUEFORNEC", "E2"}, {"CODPRODUTO", 2}, {"CODGRUPOESTOQUE", 4},
                                       {"ESTOQUE", 0}, {"SITUACAOESTOQUE", "S"}});
    insere(QStringLiteral("ESTOQUE"), {{"CODESTOQUE", 3}, {"CODESTOQUEFORNEC", "E3"}, {"CODPRODUTO", 3}, {"CODGRUPOESTOQUE", 4},
                                       {"ESTOQUE", 5}, {"SITUACAOESTOQUE", "N"}});
    // Comes back instead of the product's own 00FF00 when there is nothing to sell.
    const QString falta = QStringLiteral("003737FF");
    EXPECT_EQ(porProduto(busca(0, 0, 0, QString(), 4), QStringLiteral("COREXIBICAO")),
              (std::map<int, QString>{{1, "00FF00"}, {2, falta}, {3, falta}, {4, falta}}));
    // Stock group 0 has no rows: no stock, unavailable, out-of-stock colour.
    for (const char *campo : {"ESTOQUE", "SITUACAOESTOQUE", "COREXIBICAO"}) {
        // No stock group is passed, so busca uses 0. The 12 units of product 1 belong to group 4
        // and must not show up here.
        const auto valores = porProduto(busca(0, 0), QLatin1String(campo));
        const QString esperado = QLatin1String(campo) == QLatin1String("ESTOQUE")           ? QStringLiteral("0")
                                 : QLatin1String(campo) == QLatin1String("SITUACAOESTOQUE") ? QStringLiteral("N")
                                                                                             : falta;
        for (const auto &[produto, valor] : valores)
            EXPECT_EQ(valor, esperado) << campo << ' ' << produto;
    }
}

// The product's own row, its laboratory's and its group's: the strictly
// highest priority gives the discount; any row marks the promotion.
TEST_F(Condicao, DescontoDaListaPorPrioridade)
{
    // The larger number is the higher priority: this row with 7 beats the group row with 5 that
    // also matches product 1.
    desconto(1, 7, "ITEM_CODPRODUTO", 1, "12.00");
    desconto(2, 5, "GRUPO_GRUPOSUBSORTIMENTO", "G1", "4.00");   // products 1 and 2
    desconto(3, 5, "ITEM_CODPRODUTO", 3, "6.00");
    desconto(4, 5, "GRUPO_GRUPOSUBSORTIMENTO", "G2", "8.00");   // ties with product 3's row
    const auto descontos = porProduto(busca(0, 0), QStringLiteral("DESCONTO"));
    const auto promocoes = porProduto(busca(0, 0), QStringLiteral("PROMOCAO"));
    // Product 1 takes 12.00 from its own row, product 2 has only the G1 row and takes 4.00, and
    // product 4 only the G2 row and takes 8.00. Product 3 matches two rows of priority 5, so
    // neither is strictly highest and the discount is 0.00.
    EXPECT_EQ(descontos, (std::map<int, QString>{{1, "12.00"}, {2, "4.00"}, {3, "0.00"}, {4, "8.00"}}));
    EXPECT_EQ(promocoes, (std::map<int, QString>{{1, "1"}, {2, "1"}, {3, "1"}, {4, "1"}}));
    // Typed by hand: no discount list.
    EXPECT_EQ(porProduto(busca(0, 1), QStringLiteral("PROMOCAO")).at(1), QStringLiteral("0"));
    // The typed search gives "00" in place of the stored group G1.
    EXPECT_EQ(porProduto(busca(0, 1), QStringLiteral("GRUPOSUBSORTIMENTO")).at(1), QStringLiteral("00"));

    // The promotion filter keeps the marked products, the tie included.
    exec(QStringLiteral("DELETE FROM LISTA_DESCONTOS WHERE CODDESCONTO = 2"));
    // Without discount 2 no row matches product 2, so the filter drops it, while product 1 still
    // has its own row. Product 3 stays although its discount is 0.00: the filter goes by the mark,
    // not by the amount.
    EXPECT_EQ(porProduto(busca(0, 0, 1), QStringLiteral("DESCONTO")),
              (std::map<int, QString>{{1, "12.00"}, {3, "0.00"}, {4, "8.00"}}));
    // With the filter off product 2 is back, which shows it was only filtered out.
    EXPECT_EQ(porProduto(busca(0, 0, 0), QStringLiteral("DESCONTO")).size(), 4u);
}

// The order's discount list built for the purchase-mode code, then read by
// the search: the modes whose code continues "Z001" count, "Z001" itself not.
TEST_F(Condicao, ListaDeDescontosDaCondicaoNaBusca)
{
    insere(QStringLiteral("TIPOFATURAMENTO"), {{"CODTIPOFATURAMENTO", 1}});
    // The two cases differ in the code that decides and in product and discount, so a result can
    // be traced to the mode it came from.
    const struct { int forma; const char *codigo; int produto; const char *desconto; } casos[] = {
        {11, "Z001_A", 1, "5.00"}, {12, "Z001", 2, "6.00"}};
    // One number, 11 or 12, serves as key in all the tables of a case. The rows go in parent
    // first, because the later ones refer to the mode and the discount.
    for (const auto &c : casos) {
        insere(QStringLiteral("FORMADECOMPRA"), {{"CODFORMADECOMPRA", c.forma}, {"CODFORMADECOMPRAFORNEC", c.codigo}});
        insere(QStringLiteral("CLIENTEFORMADECOMPRA"), {{"CODCLIENTEFORMADECOMPRA", c.forma}, {"CODCLIENTE", 7},
                                                        {"CODFORMADECOMPRA", c.forma}});
        insere(QStringLiteral("DESCONTO"), {{"CODDESCONTO", c.forma}, {"GRANULARIDADE", 2}, {"PRIORIDADE", 3}});
        insere(QStringLiteral("ITEMDESCONTO"), {{"CODITEMDESCONTO", c.forma}, {"CODDESCONTO", c.forma},
                                                {"CODPRODUTO", c.produto}, {"DESCONTO", c.desconto}});
        // This row ties the discount to the purchase mode and billing type.
        insere(QStringLiteral("PESQUISADESCONTO"), {{"CODPESQUISADESCONTO", c.forma}, {"CODDESCONTO", c.forma},
                                                    {"CODFORMADECOMPRA", c.forma}, {"CODTIPOFATURAMENTO", 1}});
    }
    PrecoProduto p;
    // The list has to be built before the searches that read it, and busca searches with another
    // object, so the list must reach it from outside p. The call returns 0 on success; after a
    // failure the checks below would say nothing, hence the ASSERT.
    ASSERT_EQ(p.montarListaDescontoSAP(QStringLiteral("Z001"), 7), 0);
    const auto descontos = porProduto(busca(0, 0), QStringLiteral("DESCONTO"));
    EXPECT_EQ(descontos.at(1), QStringLiteral("5.00"));
    EXPECT_EQ(descontos.at(2), QStringLiteral("0.00"));
    // Product 2 is missing here as well, so its discount under the plain "Z001" left no promotion
    // mark either.
    EXPECT_EQ(porProduto(busca(0, 0, 1), QStringLiteral("PROMOCAO")), (std::map<int, QString>{{1, "1"}}));
}

// Every factor of VALORICMSPIS: the cost divided by it, to the cent, half to even.
TEST_F(Condicao, SimuladorPelaTabelaDeFatores)
{
    // Rate and factor are read as text, so they become Money without passing through binary
    // floating point.
    const QList<QVariantList> fatores = testsupport::rows(
        banco(), QStringLiteral("SELECT CAST(ICMS AS VARCHAR(12)), PIS, CAST(VALOR AS VARCHAR(12)) FROM VALORICMSPIS"));
    // Guards the loop below, which would pass without checking anything if the table were empty.
    ASSERT_EQ(fatores.size(), 24);
    // cost of each product: 1 -> 1.10, 2 -> 2.20, 3 -> 3.30 (PIS S), 4 -> 10.00 (PIS I), 5 -> none (category 2x)
    const std::map<int, std::pair<const char *, const char *>> produtos{
        {1, {"N", "1.10"}}, {2, {"N", "2.20"}}, {3, {"S", "3.30"}}, {4, {"I", "10.00"}}, {5, {"N", "0"}}};
    for (const QVariantList &f : fatores) {
        const core::Money icms = dinheiro(f[0].toString().toUtf8().constData());
        const core::Money fator = dinheiro(f[2].toString().toUtf8().constData());
        PrecoProduto p;
        // Only the ICMS rate changes from one factor to the next; the condition is the one busca
        // uses, so the costs are those of the cost test.
        const auto vendas = porProduto(
            p.buscarPrecoProdutosSAPSimuladorTroco(0, QStringLiteral("SP"), QStringLiteral("A1"), QStringLiteral("MG"), 7, 3, 0,
                                                   QDateTime(), QDateTime(), QString(), QString(), QString(), 0, 0,
                                                   QString(), icms),
            QStringLiteral("PRECOVENDA"));
        // Product 5 has no cost, yet at() demands it in the result: the simulator has to list it,
        // with 0.00.
        for (const auto &[produto, pisCusto] : produtos) {
            // A product is compared only with the factors of its own PIS class. The column is
            // trimmed so that padding cannot make the comparison fail.
            if (f[1].toString().trimmed() != QLatin1String(pisCusto.first))
                continue;
            // With the factor 0.7519, a cost of 1.10 gives 1.4629..., so 1.46, and 2.20 gives
            // 2.9259..., so 2.93. Half to even matters only when the quotient lies exactly between
            // two cents.
            const QString esperado =
                dinheiro(pisCusto.second).dividedBy(fator, core::Money::Rounding::HalfEven, 2).toString(2, u'.', QChar());
            EXPECT_EQ(vendas.at(produto), esperado) << f[0].toString().toStdString() << ' ' << pisCusto.first << ' ' << produto;
        }
    }
    // The worked case: PIS 'N', cost 10.00, ICMS 18 -> 10.00 / 0.7519.
    exec(QStringLiteral("UPDATE A911 SET MONTANTE = 10 WHERE CODPRODUTO = 2"));
    PrecoProduto p;
    const auto vendas = porProduto(p.buscarPrecoProdutosSAPSimuladorTroco(2, QStringLiteral("sp"), QStringLiteral("a1"),
                                                                          QStringLiteral("MG"), 7, 3, 0, QDateTime(), QDateTime(),
                                                                          QStringLiteral("PRODUTO 2"), QString(), QString(), 0,
                                                                          0, QString(), dinheiro("18")),
                                   QStringLiteral("PRECOVENDA"));
    // The division gives 13.2996..., rounded to 13.30. The description limits the result to
    // product 2, whose new A911 amount of 10 still comes before its 3.30 in A915; state and
    // category in lower case change nothing.
    EXPECT_EQ(vendas, (std::map<int, QString>{{2, "13.30"}}));
}

} // namespace
