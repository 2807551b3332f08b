/*
 * Runs product searches against a real test database and checks which products come back, in what
 * order and with what price, stock, colour and discount. The fixture fills the tables, creates the
 * search engine and hands it one result set; buscar() runs a search with fixed customer data, and
 * produtos() and linha() read the rows it left in that set. Engine settings such as the stock
 * filter, packet size and callbacks persist between searches, so they are set before the search
 * they should affect. A derived fixture adds enough rows to exercise reading the result in
 * packets.
 */
#include "screens/order/search/BuscaProdutos.h"
#include "screens/order/search/uDmBuscaProdutos.h"

#include "foundation/dataset/DataSet.h"
#include "foundation/dataset/DataSetModel.h"
#include "foundation/utils/Messages.h"
#include "model/common/ModelTestFixture.h"

#include <QSet>

#include <vector>

namespace {

using testsupport::insert;

// Every search of these tests prices for customer 10 (state SP, price list
// 01), branch state MG, purchase mode 20 and stock group 5.
const QString Cliente = QStringLiteral("SP");
const QString Lista = QStringLiteral("01");
const QString Filial = QStringLiteral("MG");
// The period takes in the registration dates of 101 (2026-12-01), 103 (2026-11-20) and 107
// (2026-12-10) and leaves out the other products, so search types restricted to new products can
// return no more than these three.
const QDate Inicio(2026, 11, 1);
const QDate Fim(2026, 12, 31);

// The parse result is dereferenced directly, so the text must be a valid amount with a dot before
// the decimals. The null QChar means no thousands separator is accepted.
core::Money din(const char *texto)
{
    return *core::Money::parse(QString::fromLatin1(texto), u'.', QChar());
}

// Stands in for the message boxes: a message becomes one string "kind|text|caption" in vistas, so
// a test can compare all three parts at once and no dialog blocks the run.
struct Mensagens : Utils::MessageSink
{
    void show(const QString &kind, const QString &text, const QString &caption) override
    {
        vistas << kind + QLatin1Char('|') + text + QLatin1Char('|') + caption;
    }
    // Questions are answered with no and leave no trace in vistas.
    bool askYesNo(const QString &, const QString &) override { return false; }
    QStringList vistas;
};

// A search's arguments; the values a search type does not use stay as
// they are.
struct Busca
{
    // buscar() narrows this to quint8, so it has to stay within 0 to 255. The default 0 searches
    // without any criterion.
    int tipo = 0;
    QString descricao;
    QString codigo;
    QString ean;
    int categoria = 0;
    QString lista;
    QString laboratorio;
    // digitada and promocao choose which query runs: both 0 takes the price tables, digitada 1 the
    // typed condition and promocao 1 the own list of the purchase mode.
    int digitada = 0;
    int promocao = 0;
};

// The expected lists in the tests follow from the rows inserted here, so changing a product,
// price, stock or discount row means tracing those lists again. Codes 101 to 108 are in
// alphabetical order of description except 107, which sorts before 104.
class BuscaProdutosTest : public modeltest::ModelTest
{
protected:
    void SetUp() override
    {
        modeltest::ModelTest::SetUp();
        // The sink is a plain pointer to a fixture member, so TearDown has to clear it before the
        // fixture is destroyed.
        Utils::setMessageSink(&mensagens);
        db::Database d = banco();
        insert(d, QStringLiteral("CATEGORIA"), {{"CODCATEGORIA", 1}, {"CODCATEGORIAFORNEC", "100"}});
        insert(d, QStringLiteral("CATEGORIA"), {{"CODCATEGORIA", 2}, {"CODCATEGORIAFORNEC", "200"}});
        insert(d, QStringLiteral("CATEGORIA"), {{"CODCATEGORIA", 3}, {"CODCATEGORIAFORNEC", "300"}});
        insert(d, QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 1}, {"DESCRICAO", "LAB ALFA"}});
        insert(d, QStringLiteral("LABORATORIO"), {{"CODLABORATORIO", 2}, {"DESCRICAO", "LAB BETA"}});
        insert(d, QStringLiteral("CLIENTE"), {{"CODCLIENTE", 10}});
        // Billing type 50 is tied to purchase mode 20 below. The original condition lookup returns
        // both, with their supplier codes 1234 and TF50.
        insert(d, QStringLiteral("TIPOFATURAMENTO"), {{"CODTIPOFATURAMENTO", 50}, {"CODTIPOFATURAMENTOFORNEC", "TF50"}});
        insert(d, QStringLiteral("FORMADECOMPRA"), {{"CODFORMADECOMPRA", 20}, {"CODFORMADECOMPRAFORNEC", "1234"}});
        // Mode 21 exists for the A915 price row of 104 that a search with mode 20 must not pick
        // up.
        insert(d, QStringLiteral("FORMADECOMPRA"), {{"CODFORMADECOMPRA", 21}, {"CODFORMADECOMPRAFORNEC", "4321"}});
        insert(d, QStringLiteral("FORMADECOMPRATIPOFATURAMENTO"),
               {{"CODFORMADECOMPRATIPOFAT", 1}, {"CODFORMADECOMPRA", 20}, {"CODTIPOFATURAMENTO", 50}});

        // code, description, supplier code, EAN, category, laboratory, registered
        produto(101, "AAS 100MG", "1001", "7891000000011", 1, 1, QDate(2026, 12, 1));
        produto(102, "BENZETACIL", "1002", "7891000000028", 1, 2, QDate(2020, 1, 1));
        produto(103, "CAPTOPRIL 25MG", "2003", "7892000000035", 3, 1, QDate(2026, 11, 20));
        produto(104, "DIPIRONA", "2004", "7892000000042", 1, 2, QDate(2019, 5, 5), "G1");
        // 105 and 106 have no price row at all. They differ in category: supplier code 200 for 105
        // and 300 for 106, which decides whether the typed condition lists them without a price.
        produto(105, "ESPARADRAPO", "2005", "7894000000059", 2, 1, QDate(2019, 5, 5));
        produto(106, "FRALDA", "2006", "7894000000066", 3, 1, QDate(2019, 5, 5));
        produto(107, "D'AGUA COLONIA", "3007", "7893000000073", 3, 2, QDate(2026, 12, 10));
        // The last argument makes 108 inactive. It has a matching A910 price, so its absence from
        // the results comes from the activation state and not from a lack of price.
        produto(108, "HIDRATANTE", "3008", "7893000000080", 3, 2, QDate(2019, 5, 5), {}, 0);

        // Prices: 101 in A910 and A915 (A910 wins), 102 A915, 103 A911 and
        // A916 (A911 wins), 104 A916, 107 A910, 108 A910 but deactivated;
        // rows of other states, lists and modes never count.
        preco(QStringLiteral("A910"), 101, "10.00", {{"ESTADOCLIENTE", Cliente}});
        // The prices that must not match are large and distinct (99.00, 98.00, 97.00). If a state,
        // list or mode condition were dropped, the amount found would show which one: 104 would
        // cost 99.00 instead of 5.55.
        preco(QStringLiteral("A910"), 104, "99.00", {{"ESTADOCLIENTE", "RJ"}});
        preco(QStringLiteral("A910"), 107, "8.00", {{"ESTADOCLIENTE", Cliente}});
        preco(QStringLiteral("A910"), 108, "1.00", {{"ESTADOCLIENTE", Cliente}});
        preco(QStringLiteral("A911"), 103, "3.00", {{"CTGLISTAPRECO", Lista}});
        preco(QStringLiteral("A911"), 102, "98.00", {{"CTGLISTAPRECO", "02"}});
        preco(QStringLiteral("A915"), 101, "12.00", a915(10, 20));
        preco(QStringLiteral("A915"), 102, "7.50", a915(10, 20));
        // Right customer and branch, but purchase mode 21, so 104 falls through to its A916 price.
        preco(QStringLiteral("A915"), 104, "97.00", a915(10, 21));
        preco(QStringLiteral("A916"), 103, "4.00", a916(20));
        preco(QStringLiteral("A916"), 104, "5.55", a916(20));

        // Stock of group 5: 101 in stock, 103 none, 104 situation N, 107
        // in stock; 102 has a row of another group only.
        estoque(101, 5, 50, "S");
        estoque(103, 5, 0, "S");
        // 104 has 10 units but situation N, which is enough to give it the no-stock colour and to
        // drop it under the stock filter.
        estoque(104, 5, 10, "N");
        estoque(107, 5, 3, "S");
        estoque(102, 6, 40, "S");

        // Discount list: 101 by product (priority 5, 10%) and by laboratory 1
        // (priority 3, 4%), so 103 gets the laboratory's; 104 by product and
        // by group at the same priority 3.
        desconto(5, "ITEM_CODPRODUTO", 101, "10.00");
        desconto(3, "LAB_CODLABORATORIO", 1, "4.00");
        // 104 belongs to laboratory 2, so the laboratory row above does not reach it. Its two own
        // rows tie at priority 3 with 8% and 6%, and a tie yields a discount of 0.00 while
        // PROMOCAO is still 1.
        desconto(3, "ITEM_CODPRODUTO", 104, "8.00");
        desconto(3, "GRUPO_GRUPOSUBSORTIMENTO", QStringLiteral("G1"), "6.00");

        // A promotional condition of customer 10 (code 5555, terms 30 and
        // 60 days) that discounts product 103.
        insert(d, QStringLiteral("FORMADECOMPRA"), {{"CODFORMADECOMPRA", 30}, {"CODFORMADECOMPRAFORNEC", "5555"},
                                                    {"DESCRICAO", "CONDICAO PELUVIA"}});
        insert(d, QStringLiteral("CLIENTEFORMADECOMPRA"),
               {{"CODCLIENTEFORMADECOMPRA", 1}, {"CODCLIENTE", 10}, {"CODFORMADECOMPRA", 30}});
        insert(d, QStringLiteral("DESCONTO"), {{"CODDESCONTO", 40}, {"GRANULARIDADE", 2}, {"PRIORIDADE", 1}});
        // Links condition 30 to discount 40, whose item row below gives product 103 its 7.00.
        // Without this link the condition would have no products to offer.
        insert(d, QStringLiteral("PESQUISADESCONTO"),
               {{"CODPESQUISADESCONTO", 1}, {"CODFORMADECOMPRA", 30}, {"CODDESCONTO", 40}});
        insert(d, QStringLiteral("ITEMDESCONTO"),
               {{"CODITEMDESCONTO", 1}, {"CODDESCONTO", 40}, {"CODPRODUTO", 103}, {"DESCONTO", QStringLiteral("7.00")}});
        insert(d, QStringLiteral("PRAZO"), {{"CODPRAZO", 60}, {"GRANULARIDADE", 1}, {"TIPOPRAZO", 1},
                                            {"PRAZOINICIAL", 30}, {"PRAZO2", 60}, {"PRAZO3", 0}});
        // The terms are found through billing type and condition together. Type 50 is the one tied
        // to mode 20, the mode the tests start from.
        insert(d, QStringLiteral("PESQUISAPRAZO"), {{"CODPESQUISAPRAZO", 1}, {"CODTIPOFATURAMENTO", 50},
                                                    {"CODFORMADECOMPRA", 30}, {"CODPRAZO", 60}});

        // Created once the data is in place. The engine keeps the address of resultado and fills
        // it on each search, so the set must outlive the engine.
        motor = std::make_unique<TBuscarProdutos>();
        motor->setResultado(&resultado);
    }

    void TearDown() override
    {
        // The engine goes first, while the result set it points to and the database behind its
        // cursor still exist.
        motor.reset();
        Utils::setMessageSink(nullptr);
        modeltest::ModelTest::TearDown();
    }

    // Inserts the product twice, in PRODUTO and in PRECOPRODUTO, because the typed condition reads
    // its discount from PRECOPRODUTO while the price tables refer to the product code. An empty
    // group is stored as null, not as empty text.
    void produto(int cod, const char *descricao, const char *codigo, const char *ean, int categoria, int lab,
                 const QDate &cadastro, const QString &grupo = {}, int ativo = 1)
    {
        db::Database d = banco();
        const QVariantMap comum{{"CODPRODUTO", cod}, {"DESCRICAO", descricao}, {"CODPRODUTOFORNEC", codigo},
                                {"CODEAN13", ean}, {"CODCATEGORIA", categoria}, {"CODLABORATORIO", lab},
                                {"DATACADASTRO", cadastro}, {"ESTADOATIVACAO", ativo},
                                {"DATADESATIVACAO", QDate(1900, 1, 1)},
                                {"GRUPOSUBSORTIMENTO", grupo.isEmpty() ? QVariant() : QVariant(grupo)}};
        insert(d, QStringLiteral("PRODUTO"), comum);
        QVariantMap p = comum;
        p.insert(QStringLiteral("DESCRICAOLABORATORIO"), lab == 1 ? "LAB ALFA" : "LAB BETA");
        // Has to agree with the supplier codes of the CATEGORIA rows: category 2 gives "200".
        p.insert(QStringLiteral("CODCATEGORIAFORNEC"), QString::number(categoria * 100));
        p.insert(QStringLiteral("COREXIBICAO"), "00000000");
        // Differs from the discount list on purpose of comparison: 101 shows 1.50 under the typed
        // condition and 10.00 in the ordinary search.
        p.insert(QStringLiteral("DESCONTO"), QStringLiteral("1.50"));
        p.insert(QStringLiteral("QUANTIDADE"), 0);
        insert(d, QStringLiteral("PRECOPRODUTO"), p);
    }

    // Key columns of an A915 price: branch state, customer and purchase mode. An A916 price, built
    // by the next function, replaces the customer with the customer's state.
    static QVariantMap a915(int cliente, int forma)
    {
        return {{"ESTADOFILIAL", Filial}, {"CODCLIENTE", cliente}, {"CODFORMADECOMPRA", forma}};
    }
    static QVariantMap a916(int forma)
    {
        return {{"ESTADOFILIAL", Filial}, {"ESTADOCLIENTE", Cliente}, {"CODFORMADECOMPRA", forma}};
    }

    // valores brings the columns that decide whether the price applies; it is taken by value so
    // the key, product and amount can be added. The key column is named after the table, for
    // example CODA910 for A910.
    void preco(const QString &tabela, int cod, const char *montante, QVariantMap valores)
    {
        valores.insert(QStringLiteral("COD") + tabela, ++m_chave);
        valores.insert(QStringLiteral("CODPRODUTO"), cod);
        valores.insert(QStringLiteral("MONTANTE"), QString::fromLatin1(montante));
        insert(banco(), tabela, valores);
    }

    // A product may have rows in several stock groups. The searches look at group 5, so the 40
    // units of 102 in group 6 count as no stock.
    void estoque(int cod, int grupo, int quantidade, const char *situacao)
    {
        insert(banco(), QStringLiteral("ESTOQUE"), {{"CODESTOQUE", ++m_chave}, {"CODESTOQUEFORNEC", "E"},
                                                    {"CODPRODUTO", cod}, {"CODGRUPOESTOQUE", grupo},
                                                    {"ESTOQUE", quantidade}, {"SITUACAOESTOQUE", situacao}});
    }

    // coluna names the one column the discount is keyed on (product, laboratory or group) and
    // chave is its value; the other key columns are left unset. The higher priority number wins,
    // as 101 shows with 5 over 3.
    void desconto(int prioridade, const char *coluna, const QVariant &chave, const char *percentual)
    {
        insert(banco(), QStringLiteral("LISTA_DESCONTOS"),
               {{"CODDESCONTO", ++m_chave}, {"PRIORIDADE", prioridade}, {coluna, chave},
                {"DESCONTO", QString::fromLatin1(percentual)}});
    }

    // Supplies the fixed customer, state, list, mode, stock group and period, so a test states
    // just its criteria. The parameter order differs from the order of the fields in Busca.
    void buscar(const Busca &b)
    {
        motor->buscarPrecoProdutosSAP(quint8(b.tipo), Cliente, Lista, Filial, 10, 20, 5, Inicio, Fim, b.descricao,
                                      b.codigo, b.ean, 0, b.categoria, b.lista, b.digitada, b.laboratorio,
                                      b.promocao);
    }

    // The products of the result, in its order.
    std::vector<int> produtos()
    {
        std::vector<int> out;
        // A closed result reads as an empty list, so comparing with an empty list does not tell
        // "no rows" from "closed". Tests that care check isActive() as well.
        if (!resultado.isActive())
            return out;
        // Rows are read by zero-based index, unlike setRecNo() and recNo(), which count from 1.
        const int f = resultado.fieldIndex(QStringLiteral("CODPRODUTO"));
        for (int i = 0; i < resultado.recordCount(); ++i)
            out.push_back(ds::toInteger(resultado.valueAt(i, f)));
        return out;
    }

    // The row of a product in the result.
    ds::Row linha(int cod)
    {
        // Moves the cursor of resultado to the product, which later edits in a test may rely on. A
        // fatal ASSERT cannot be used in a function that returns a value, so a product not found
        // is reported and the test goes on.
        EXPECT_TRUE(resultado.locate(QStringLiteral("CODPRODUTO"), ds::Value(qint64(cod)))) << cod;
        return resultado.current();
    }

    Mensagens mensagens;
    ds::DataSet resultado;
    std::unique_ptr<TBuscarProdutos> motor;

private:
    // One counter for the keys of the price, stock and discount rows, so no two of them collide.
    // It stays at 20 in SetUp, well below the keys from 1000 up used by the packet fixture.
    int m_chave = 0;
};

TEST_F(BuscaProdutosTest, PriceChainStockColourAndDiscountOfEveryProduct)
{
    buscar({});
    ASSERT_EQ(produtos(), (std::vector<int>{101, 102, 103, 107, 104}));
    EXPECT_EQ(resultado.fieldDefs().first().name, QStringLiteral("PRECOCUSTO"));
    EXPECT_EQ(resultado.fieldDefs().first().scale, 2);

    struct Esperado
    {
        int cod;
        const char *preco;
        int estoque;
        const char *situacao;
        // The result is 00000000 for a row with stock and situation S, and 003737FF when either
        // fails: 103 fails on quantity, 104 on situation, 102 on both.
        const char *cor;
        const char *desconto;
        // Tells that some discount row matched, not that a discount is given: 104 has 1 with 0.00
        // because of the tie.
        int promocao;
    };
    const Esperado casos[] = {
        {101, "10.00", 50, "S", "00000000", "10.00", 1}, // A910 over A915; product 5 over laboratory 3
        {102, "7.50", 0, "N", "003737FF", "0.00", 0},    // A915; no stock row of the group
        {103, "3.00", 0, "S", "003737FF", "4.00", 1},    // A911 over A916; stock 0; laboratory row
        {104, "5.55", 10, "N", "003737FF", "0.00", 1},   // A916; situation N; product and group tie at 3
        {107, "8.00", 3, "S", "00000000", "0.00", 0},
    };
    for (const Esperado &e : casos) {
        const ds::Row r = linha(e.cod);
        EXPECT_EQ(r.asMoney("PRECOCUSTO"), din(e.preco)) << e.cod;
        EXPECT_EQ(r.asInteger("ESTOQUE"), e.estoque) << e.cod;
        EXPECT_EQ(r.asString("SITUACAOESTOQUE"), QString::fromLatin1(e.situacao)) << e.cod;
        EXPECT_EQ(r.asString("COREXIBICAO"), QString::fromLatin1(e.cor)) << e.cod;
        EXPECT_EQ(r.asMoney("DESCONTO"), din(e.desconto)) << e.cod;
        EXPECT_EQ(r.asInteger("PROMOCAO"), e.promocao) << e.cod;
        // The search leaves the sale price at zero for all products, whatever the cost price and
        // discount are.
        EXPECT_EQ(r.asMoney("PRECOVENDA"), core::Money()) << e.cod;
    }
}

TEST_F(BuscaProdutosTest, TheThreeQueriesAndTheStockFilter)
{
    struct Caso
    {
        const char *nome;
        int digitada;
        int promocao;
        int filtro;
        std::vector<int> esperados;
    };
    // The own list returns the products that a discount row reaches and that have a price, in this
    // data the three with PROMOCAO 1. The stock filter keeps 101 and 107, the two with a quantity
    // above zero and situation S, under both queries it is tried with.
    const Caso casos[] = {
        // Typed condition: category supplier code "2..." without price at 0.00.
        {"typed condition", 1, 0, 0, {101, 102, 103, 107, 104, 105}},
        {"own list of the purchase mode", 0, 1, 0, {101, 103, 104}},
        {"stock filter", 0, 0, 1, {101, 107}},
        {"typed condition with stock filter", 1, 0, 1, {101, 107}},
    };
    for (const Caso &c : casos) {
        // The filter belongs to the engine and stays in force until it is set again, so each case
        // sets it, including those that want it off.
        motor->setFiltroEstoque(c.filtro);
        Busca b;
        b.digitada = c.digitada;
        b.promocao = c.promocao;
        buscar(b);
        EXPECT_EQ(produtos(), c.esperados) << c.nome;
    }
    // The last case left the filter on. It would remove 105, which has no stock row, and the
    // lookup below would not find it.
    motor->setFiltroEstoque(0);
    buscar({.digitada = 1});
    EXPECT_EQ(linha(105).asMoney("PRECOCUSTO"), core::Money());
    EXPECT_EQ(linha(101).asMoney("DESCONTO"), din("1.50"));
    // 101 was stored with a null group, and the query turns that into "00".
    EXPECT_EQ(linha(101).asString("GRUPOSUBSORTIMENTO"), QStringLiteral("00"));
    EXPECT_EQ(linha(101).asString("DESCRICAOLABORATORIO"), QStringLiteral("LAB ALFA"));
}

TEST_F(BuscaProdutosTest, EverySearchTypeTakesItsCriteria)
{
    // Designated initializers name just the criteria a type uses; the remaining fields keep their
    // defaults and must not influence the result.
    struct Caso
    {
        Busca busca;
        std::vector<int> esperados;
    };
    // Types from 8 on combine two criteria, and both must hold. Type 12 with "O" matches
    // CAPTOPRIL, COLONIA and DIPIRONA, but DIPIRONA was registered in 2019, so 103 and 107 remain.
    // Type 7 with "3, 99" shows that an unknown category adds nothing, and type 5 that laboratory
    // names match in any case and accept a % pattern.
    const Caso casos[] = {
        {{.tipo = 0}, {101, 102, 103, 107, 104}},
        {{.tipo = 1}, {101, 103, 107}},
        {{.tipo = 2, .descricao = "MG"}, {101, 103}},
        {{.tipo = 2, .descricao = "%"}, {101, 102, 103, 107, 104}},
        {{.tipo = 3, .codigo = "200"}, {103, 104}},
        {{.tipo = 4, .ean = "7892"}, {103, 104}},
        {{.tipo = 5, .laboratorio = "lab alfa"}, {101, 103}},
        {{.tipo = 5, .laboratorio = "LAB B%"}, {102, 107, 104}},
        {{.tipo = 6, .categoria = 1}, {101, 102, 104}},
        {{.tipo = 7, .lista = "3, 99"}, {103, 107}},
        {{.tipo = 8, .descricao = "ON", .laboratorio = "LAB BETA"}, {107, 104}},
        {{.tipo = 9, .codigo = "100", .laboratorio = "LAB ALFA"}, {101}},
        {{.tipo = 10, .descricao = "MG", .categoria = 3}, {103}},
        {{.tipo = 11, .codigo = "100", .categoria = 1}, {101, 102}},
        {{.tipo = 12, .descricao = "O"}, {103, 107}},
        {{.tipo = 13, .codigo = "300"}, {107}},
        {{.tipo = 14, .descricao = "IL", .lista = "1, 3"}, {102, 103}},
        {{.tipo = 15, .codigo = "2", .lista = "3"}, {103}},
        {{.tipo = 16, .ean = "7891", .laboratorio = "LAB BETA"}, {102}},
        {{.tipo = 17, .ean = "789"}, {101, 103, 107}},
        {{.tipo = 18, .ean = "7893", .lista = "3"}, {107}},
        {{.tipo = 19, .ean = "7892", .categoria = 1}, {104}},
    };
    for (const Caso &c : casos) {
        buscar(c.busca);
        EXPECT_EQ(produtos(), c.esperados) << "type " << c.busca.tipo;
    }
}

TEST_F(BuscaProdutosTest, TypedTextsOnlyMatchAsTextsOrPatterns)
{
    // Counted before the searches, so the comparison after the loop shows that none of the texts
    // changed the table.
    const int antes = testsupport::count(banco(), QStringLiteral("PRECOPRODUTO"));
    struct Caso
    {
        Busca busca;
        std::vector<int> esperados;
    };
    // Quotes in a text are searched as characters: D'AGUA finds 107, and texts shaped like SQL
    // find nothing. % and _ still work as wildcards, so "%_" matches any description with at least
    // one character. Texts of 300 characters give an empty result instead of a database error.
    const Caso casos[] = {
        {{.tipo = 2, .descricao = "'; DROP TABLE PRECOPRODUTO; --"}, {}},
        {{.tipo = 2, .descricao = "D'AGUA"}, {107}},
        {{.tipo = 2, .descricao = "%_"}, {101, 102, 103, 107, 104}},
        {{.tipo = 3, .codigo = "1' OR '1' = '1"}, {}},
        {{.tipo = 5, .laboratorio = "' OR 1 = 1 --"}, {}},
        {{.tipo = 8, .descricao = QString(300, u'A'), .laboratorio = QString(300, u'L')}, {}},
        {{.tipo = 16, .ean = QString(300, u'7')}, {}},
    };
    for (const Caso &c : casos) {
        buscar(c.busca);
        EXPECT_EQ(produtos(), c.esperados) << c.busca.descricao.toStdString();
    }
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("PRECOPRODUTO")), antes);

    // A category list with anything but integers is refused before any SQL runs.
    EXPECT_THROW(buscar({.tipo = 7, .lista = "1) OR (1 = 1"}), db::Error);
    // The refusal also closes the result of the previous search, so old rows are not mistaken for
    // the answer to the refused one.
    EXPECT_FALSE(resultado.isActive());
    // An empty list is accepted, unlike a malformed one, and simply finds no products.
    buscar({.tipo = 7, .lista = ""});
    EXPECT_TRUE(produtos().empty());
}

TEST_F(BuscaProdutosTest, ExtraColumnsFilledAsRowsArrive)
{
    // The engine asks this callback for the quantity by product code. nullopt leaves the field
    // null, which keeps "no quantity" apart from a quantity of 0.
    motor->setQuantidadeItem([](int cod) -> std::optional<qint64> {
        return cod == 101 ? std::optional<qint64>(7) : std::nullopt;
    });
    // Must run before the search, because the column is filled as rows are read. Customer 10 has
    // 103 under condition 5555, so that row receives its own product code and 101 stays null.
    motor->buscarProdutosOutrasCondicoes(QStringLiteral("1234"), 10);
    buscar({});
    EXPECT_EQ(linha(101).asInteger("QUANTIDADE_ITEM"), 7);
    EXPECT_TRUE(linha(102).isNull("QUANTIDADE_ITEM"));
    EXPECT_EQ(linha(103).asInteger("PRODUTOOUTRACONDICAO"), 103);
    EXPECT_TRUE(linha(101).isNull("PRODUTOOUTRACONDICAO"));

    // QUANTIDADE stays editable.
    resultado.edit();
    // The cursor is still on 101, where the last linha() call put it, so the edit goes to that
    // row.
    resultado.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(4);
    resultado.post();
    EXPECT_EQ(resultado.fieldByName(QStringLiteral("QUANTIDADE")).asInteger(), 4);

    // A customer <= 0 empties the list.
    motor->buscarProdutosOutrasCondicoes(QStringLiteral("1234"), 0);
    // A new search is needed, since emptying the list does not touch rows already read.
    buscar({});
    EXPECT_TRUE(linha(103).isNull("PRODUTOOUTRACONDICAO"));
}

TEST_F(BuscaProdutosTest, OtherConditionsOfAProduct)
{
    // The code passed is the condition in use, which is left out of the lookup: 103 is found under
    // 5555 when coming from 1234, but not when coming from 5555 itself.
    EXPECT_TRUE(motor->produtoEmOutraCondicao(QStringLiteral("1234"), 10, 103));
    EXPECT_FALSE(motor->produtoEmOutraCondicao(QStringLiteral("1234"), 10, 101));
    EXPECT_FALSE(motor->produtoEmOutraCondicao(QStringLiteral("5555"), 10, 103)); // its own condition

    TdmBuscaProdutos &m = motor->modulo();
    ASSERT_TRUE(motor->buscaOutraCondicaoProduto(QString(), 10, 103)); // "0000"
    // On success the conditions found stay open in the module for the caller to read, and the
    // caller closes them.
    ds::DataSet &outras = m.qryOutrasCondicoesProdutos.cds;
    ASSERT_EQ(outras.recordCount(), 1);
    EXPECT_EQ(outras.fieldByName(QStringLiteral("FCOMPRA_CODFORMADECOMPRA")).asInteger(), 30);
    EXPECT_EQ(outras.fieldByName(QStringLiteral("FLAGNOXJ")).asInteger(), 0);
    // Closed by hand, so that the isActive() check after the next call shows that a lookup without
    // a match leaves no set open.
    outras.close();
    EXPECT_FALSE(motor->buscaOutraCondicaoProduto(QString(), 10, 101));
    EXPECT_FALSE(outras.isActive());

    QStringList mostrados;
    // Plays the part of the window that shows the conditions. Both sets are open just for the
    // duration of the call, so the texts are copied out here and compared afterwards.
    motor->setMostrarCondicoes([&](const QString &descricao, ds::DataSet &prazos, ds::DataSet &condicoes) {
        condicoes.first();
        const QString codigo = condicoes.fieldByName(QStringLiteral("FCOMPRA_CODFORMADECOMPRAFORNEC")).asString();
        mostrados << descricao << condicoes.fieldByName(QStringLiteral("FCOMPRA_DESCRICAO")).asString()
                  << condicoes.fieldByName(QStringLiteral("DESCONTO")).asMoney().toString(2, u'.', QChar())
                  << TBuscarProdutos::textoPrazo(prazos, codigo + QStringLiteral("_X"));
    });
    // The blanks around the description are gone by the time the callback receives it. The term
    // text drops PRAZO3 because it is 0, leaving "30 / 60 dia(s)".
    EXPECT_TRUE(motor->buscaDescontos(QStringLiteral("1234"), 10, 103, QStringLiteral("  CAPTOPRIL 25MG  ")));
    EXPECT_EQ(mostrados, (QStringList{"CAPTOPRIL 25MG", "CONDICAO PELUVIA", "7.00", "30 / 60 dia(s)"}));
    EXPECT_TRUE(mensagens.vistas.isEmpty());

    // Without another condition the callback is not called: the user gets one message instead, and
    // the query sets end up closed.
    EXPECT_FALSE(motor->buscaDescontos(QStringLiteral("1234"), 10, 101, QStringLiteral("AAS")));
    EXPECT_EQ(mensagens.vistas,
              QStringList{QStringLiteral("AVIS|Este produto não está em outras condições de pagamento!|Atenção")});
    EXPECT_FALSE(m.qryPrazo.cds.isActive());
    EXPECT_FALSE(m.qryProdutosDesconto.cds.isActive());

    // The conditions offered to the split keep the order of their descriptions.
    ds::DataSet &oferecidas = m.cdsOutrasCondicoesPagamento;
    oferecidas.open();
    // Appended against the alphabet, so first() landing on condition 30 shows that the set sorts
    // itself by description.
    oferecidas.appendRecord({qint64(31), QStringLiteral("6666"), QStringLiteral("NOX J"), qint64(1)});
    oferecidas.appendRecord({qint64(30), QStringLiteral("5555"), QStringLiteral("CONDICAO PELUVIA"), qint64(0)});
    oferecidas.first();
    EXPECT_EQ(oferecidas.fieldByName(QStringLiteral("FCOMPRA_CODFORMADECOMPRA")).asInteger(), 30);
    TBuscarProdutos::fechaClientDataSetsAtivos(m);
    EXPECT_FALSE(oferecidas.isActive());
}

TEST_F(BuscaProdutosTest, TermTextOfACondition)
{
    // A set built in memory with the fields textoPrazo() reads, so the wording is tested without
    // the database.
    ds::DataSet prazos({{QStringLiteral("CODFORMADECOMPRAFORNEC"), ds::FieldType::Text},
                        {QStringLiteral("PRAZOINICIAL"), ds::FieldType::Integer},
                        {QStringLiteral("PRAZO2"), ds::FieldType::Integer},
                        {QStringLiteral("PRAZO3"), ds::FieldType::Integer},
                        {QStringLiteral("PRAZO4"), ds::FieldType::Integer},
                        {QStringLiteral("PRAZO5"), ds::FieldType::Integer}});
    prazos.open();
    prazos.appendRecord({QStringLiteral("1111"), qint64(0), qint64(0), qint64(0), qint64(0), qint64(0)});
    prazos.appendRecord({QStringLiteral("2222"), qint64(28), qint64(0), qint64(56), qint64(-1), qint64(90)});
    // The code is cut at the underscore, so "1111_AB" finds 1111. Terms of zero or less are
    // skipped wherever they stand: 28, 0, 56, -1, 90 becomes "28 / 56 / 90". With no positive term
    // the text is "À vista", and an unknown code gives an empty text.
    const std::pair<const char *, const char *> casos[] = {
        {"1111_AB", "À vista"},
        {"2222", "28 / 56 / 90 dia(s)"},
        {"3333", ""},
    };
    for (const auto &[codigo, texto] : casos)
        EXPECT_EQ(TBuscarProdutos::textoPrazo(prazos, QString::fromUtf8(codigo)), QString::fromUtf8(texto)) << codigo;
}

TEST_F(BuscaProdutosTest, OriginalConditionLastOrderAndQuantityCache)
{
    // Filled with values that neither call should return, so an output left untouched would be
    // noticed.
    int forma = 0, tipo = 0;
    QString formaFornec = QStringLiteral("x"), tipoFornec = QStringLiteral("x");
    motor->buscaCodigoCondicaoPagamentoOriginal(QStringLiteral("1234_X"), forma, formaFornec, tipo, tipoFornec);
    EXPECT_EQ(forma, 20);
    EXPECT_EQ(formaFornec, QStringLiteral("1234"));
    EXPECT_EQ(tipo, 50);
    EXPECT_EQ(tipoFornec, QStringLiteral("TF50"));
    // Without an underscore suffix there is no original condition. The four outputs still hold the
    // values of the first call, so this shows that they are reset to -1 and empty text.
    motor->buscaCodigoCondicaoPagamentoOriginal(QStringLiteral("1234"), forma, formaFornec, tipo, tipoFornec);
    EXPECT_EQ(forma, -1);
    EXPECT_EQ(formaFornec, QString());
    EXPECT_EQ(tipo, -1);
    EXPECT_EQ(tipoFornec, QString());

    // With no orders the answer is 0, not an error.
    EXPECT_EQ(motor->getUltimoPedidoEdicao(), 0);
    db::Database d = banco();
    insert(d, QStringLiteral("USUARIO"), {{"CODUSUARIO", 1}, {"CODLICENCA", 1}, {"NUMPROXPEDIDO", 2}});
    insert(d, QStringLiteral("USUARIO"), {{"CODUSUARIO", 2}, {"CODLICENCA", 0}, {"NUMPROXPEDIDO", 2}});
    // Orders differ in status, user and update time. The update time decides which is the last, so
    // it is passed in rather than taken from the clock.
    const auto pedido = [&](int cod, int status, int usuario, const QDateTime &quando) {
        insert(d, QStringLiteral("PEDIDO"), {{"CODPEDIDO", cod}, {"CODSTATUSPEDIDO", status}, {"CODUSUARIO", usuario},
                                             {"CODCLIENTE", 10}, {"DATAATUALIZACAO", quando}});
    };
    const QDateTime base(QDate(2026, 12, 1), QTime(10, 0));
    pedido(1, 1, 1, base);
    // The expected answer: a minute newer than order 1. The two orders after it are newer still,
    // so failing to exclude either one would change the result to 3 or 4.
    pedido(2, 103, 1, base.addSecs(60));
    pedido(3, 4, 1, base.addSecs(120));  // invoiced
    pedido(4, 1, 2, base.addSecs(180));  // user without licence
    EXPECT_EQ(motor->getUltimoPedidoEdicao(), 2);

    insert(d, QStringLiteral("PACOTES_ITEMPEDIDO"), {{"CODPRODUTO", 101}, {"QUANTIDADE", 3}});
    motor->apagaProdutosQTDPACOTES();
    EXPECT_EQ(testsupport::count(d, QStringLiteral("PACOTES_ITEMPEDIDO")), 0);
}

// Adds products 1000 to 1244 in one block run by the database engine. Their descriptions start
// with "ZZ", so they sort after the five priced products of the base fixture and the first packet
// begins with those.
class BuscaEmPacotesTest : public BuscaProdutosTest
{
protected:
    void SetUp() override
    {
        BuscaProdutosTest::SetUp();
        // 245 more products priced in A910: 250 in all.
        testsupport::immediate(banco(), QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1000; BEGIN"
            " WHILE (I < 1245) DO BEGIN"
            "  INSERT INTO PRODUTO (CODPRODUTO, CODCATEGORIA, DESCRICAO, CODEAN13, CODPRODUTOFORNEC, CODLABORATORIO,"
            "   REMOVIDO, ESTADOATIVACAO, DATADESATIVACAO, DATAATUALIZACAO)"
            "   VALUES (:I, 1, 'ZZ ' || :I, '0', 'Z' || :I, 1, 0, 1, DATE '1900-01-01', CURRENT_TIMESTAMP);"
            "  INSERT INTO PRECOPRODUTO (CODPRODUTO, DESCRICAO, CODPRODUTOFORNEC, CODCATEGORIA, CODLABORATORIO,"
            "   ESTADOATIVACAO, DATADESATIVACAO) VALUES (:I, 'ZZ ' || :I, 'Z' || :I, 1, 1, 1, DATE '1900-01-01');"
            "  INSERT INTO A910 (CODA910, CODPRODUTO, ESTADOCLIENTE, MONTANTE, DATAATUALIZACAO)"
            "   VALUES (:I, :I, 'SP', 1, CURRENT_TIMESTAMP);"
            "  I = I + 1;"
            " END END"));
    }
};

TEST_F(BuscaEmPacotesTest, PacketsOf100Then100ThenTheRest)
{
    // The grid model is attached before the search, so its row count shows whether it is told
    // about rows that arrive later.
    ds::DataSetModel grade(&resultado);
    // The packet size has to be set before the search, which reads the first packet itself and
    // keeps the cursor open for the rest.
    motor->setTamanhoPacote(100);
    buscar({});
    EXPECT_EQ(resultado.recordCount(), 100);
    EXPECT_EQ(grade.rowCount(), 100);
    EXPECT_TRUE(motor->temMaisLinhas());
    resultado.setRecNo(40);
    EXPECT_TRUE(motor->buscarProximoPacote(100));
    EXPECT_EQ(resultado.recordCount(), 200);
    EXPECT_EQ(grade.rowCount(), 200);
    EXPECT_EQ(resultado.recNo(), 40); // the cursor stays where the user is
    // Asks for 100 and gets the remaining 50. A short packet still returns true; false means that
    // no row was added.
    EXPECT_TRUE(motor->buscarProximoPacote(100));
    EXPECT_EQ(resultado.recordCount(), 250);
    EXPECT_EQ(grade.rowCount(), 250);
    EXPECT_EQ(grade.data(grade.index(249, 3)).toString(),
              ds::toText(resultado.valueAt(249, resultado.fieldIndex(QStringLiteral("DESCRICAO")))));
    EXPECT_FALSE(motor->temMaisLinhas());
    EXPECT_FALSE(motor->buscarProximoPacote(100));
    EXPECT_EQ(resultado.recordCount(), 250);
    // Rows that arrive in packets are loaded data and do not count as pending changes.
    EXPECT_EQ(resultado.changeCount(), 0);

    // The packets are the query's order without gaps or repeats.
    const std::vector<int> todos = produtos();
    // 250 distinct codes in 250 rows rule out repeats, and the loop below checks that descriptions
    // do not fall from one row to the next, including across packet borders.
    EXPECT_EQ(QSet<int>(todos.begin(), todos.end()).size(), 250);
    const int desc = resultado.fieldIndex(QStringLiteral("DESCRICAO"));
    for (int i = 1; i < resultado.recordCount(); ++i)
        ASSERT_LE(ds::toText(resultado.valueAt(i - 1, desc)), ds::toText(resultado.valueAt(i, desc))) << i;
}

TEST_F(BuscaEmPacotesTest, SavesCommitWhileTheSearchCursorIsOpen)
{
    motor->setTamanhoPacote(100);
    buscar({});
    ASSERT_TRUE(motor->temMaisLinhas());
    resultado.first();
    // Leaves a pending edit in the first packet, so that the later packets can be shown not to
    // discard it.
    resultado.edit();
    resultado.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(2);
    resultado.post();

    // Orders are saved through this shared module and its transaction, apart from the one that
    // keeps the search cursor open.
    DmQuillotra &dm = DmQuillotra::instance();
    dm.startTransaction();
    testsupport::exec(banco(), QStringLiteral("SELECT 1 FROM RDB$DATABASE")); // another transaction, too
    {
        // The block destroys both statements before the commit.
        db::Statement q(*dm.transaction(), QStringLiteral("INSERT INTO PACOTES_ITEMPEDIDO (CODPRODUTO, QUANTIDADE)"
                                                          " VALUES (101, 2)"));
        q.execute();
        // 1244 is the last product in the search order, so its row has not been read yet. The
        // update therefore touches a table the open cursor still has to read from.
        db::Statement u(*dm.transaction(), QStringLiteral("UPDATE A910 SET MONTANTE = 2 WHERE CODPRODUTO = 1244"));
        u.execute();
    }
    ASSERT_NO_THROW(dm.commit());
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("PACOTES_ITEMPEDIDO")), 1);

    // The commit must not have closed the search cursor: the second and third packets still
    // arrive.
    EXPECT_TRUE(motor->buscarProximoPacote(100));
    EXPECT_EQ(resultado.recordCount(), 200);
    EXPECT_EQ(resultado.changeCount(), 1); // the typed quantity is still pending
    EXPECT_TRUE(motor->buscarProximoPacote(100));
    EXPECT_EQ(resultado.recordCount(), 250);
}

TEST_F(BuscaEmPacotesTest, ADatabaseErrorClosesTheResultAndTheCursor)
{
    // The first search leaves a cursor open with rows to come, so the failing one has an old
    // result and an old cursor to clear away.
    motor->setTamanhoPacote(100);
    buscar({});
    ASSERT_TRUE(motor->temMaisLinhas());
    // A state longer than the column's three characters fails in the engine.
    EXPECT_THROW(motor->buscarPrecoProdutosSAP(0, QStringLiteral("SAO PAULO"), Lista, Filial, 10, 20, 5, Inicio,
                                               Fim, {}, {}, {}, 0, 0, {}, 0, {}, 0),
                 db::Error);
    EXPECT_FALSE(resultado.isActive());
    // With the cursor gone, asking for another packet returns false instead of continuing the
    // earlier search.
    EXPECT_FALSE(motor->temMaisLinhas());
    EXPECT_FALSE(motor->buscarProximoPacote(100));
    // The engine stays usable.
    buscar({.tipo = 2, .descricao = "MG"});
    // The packet size of 100 is still set, but both matches fit in the first packet.
    EXPECT_EQ(produtos(), (std::vector<int>{101, 103}));
}

} // namespace
