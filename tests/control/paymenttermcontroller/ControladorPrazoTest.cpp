/*
 * Runs the payment term controller against seeded tables and an order held in memory, and checks
 * the terms it loads, the days it puts on the items and the text lines it builds. A case first
 * writes the edition file, the term rows and the order, and creates the controller last, because
 * the term list is examined right after construction. calcularPrazos(true) then changes the item
 * set in place, where prazos() reads the days, while linhasPrazo() gives the text. The remaining
 * tests cover the inconsistency log, the short term text of a purchase mode and the lifetime of
 * the shared list.
 */
#include "PrazoFixture.h"

#include "control/paymenttermcontroller/uDmControladoraPrazos.h"
#include "core/Win1252.h"
#include "model/common/Pacotes.h"

#include <functional>

using namespace prazotest;

namespace {

// Term 10 with its granularity, calculation type and instalments.
struct Termo
{
    // Decides what the days depend on: 2 the product, 3 its quantity band, 4 the category, 5 the
    // laboratory; with 1 and 6 the items stay at 0 and only the lines differ.
    int granularidade;
    // Varied only in the VANTORIM cases of granularity 1, where it selects the mode; the other
    // cases leave it at 0.
    int tipoPrazo;
    int prazoInicial;
    int totalParcelas;
    int intervalo;
};

// One case: the edition and term going in, the order, and the days and lines that must come out.
struct Granularidade
{
    const char *nome;
    const char *edicao;
    Termo termo;
    std::vector<Item> itens;
    // One entry for each element of itens, in the same order.
    std::vector<int> prazos;
    QStringList linhas;
};

// Adds the rows that hang on a term or a discount. itemPrazo() and categoria() write CODPRAZO 10
// themselves, so they serve only tests built on term 10.
class ControladorPrazoTest : public PrazoTest
{
protected:
    void limpa()
    {
        // Rows that refer to others go first: bands before term items, and these with the
        // category, laboratory and search rows before PRAZO. Emptying the tables lets each case of
        // a loop insert the same codes again.
        for (const char *t : {"INTERVALOITEMPRAZO", "ITEMPRAZO", "CATEGORIAPRAZO", "LABORATORIOPRAZO", "PESQUISAPRAZO",
                              "PRAZO", "PESQUISADESCONTOPRAZO", "DESCONTOPRAZO", "PESQUISADESCONTO", "DESCONTO"})
            testsupport::exec(banco(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    // Term 10 found for billing type 1 with purchase mode 5: by its search
    // row of any mode (most editions) and of the exact pair (VANTORIM).
    void termo10(const Termo &t)
    {
        prazo(10, {{"GRANULARIDADE", t.granularidade}, {"TIPOPRAZO", t.tipoPrazo}, {"PRAZOINICIAL", t.prazoInicial},
                   {"TOTALPARCELAS", t.totalParcelas}, {"INTERVALO", t.intervalo}});
        // The arguments are row code, billing type, purchase mode and term code.
        pesquisa(1, 1, -1, 10);
        pesquisa(2, 1, 5, 10);
        // Product 1: 2 units to be present, days from 3; product 2: from 1.
        itemPrazo(1, 1, 30, 2, 3);
        itemPrazo(2, 2, 45, 1, 1);
        // The bands belong to product 1 alone. Its 25 units pass 10 and 20 and get the 50 days of
        // the higher band, 5 units reach neither and keep the 30 of the term item, and product 2
        // keeps its 45.
        insere("INTERVALOITEMPRAZO", {{"CODINTERVALOITEMPRAZO", 1}, {"CODITEMPRAZO", 1}, {"QUANTIDADEMINIMA", 10}, {"PRAZO", 40}});
        insere("INTERVALOITEMPRAZO", {{"CODINTERVALOITEMPRAZO", 2}, {"CODITEMPRAZO", 1}, {"QUANTIDADEMINIMA", 20}, {"PRAZO", 50}});
        // Categories 1 and 2 and 3 (no product of the orders below).
        categoria(1, 1, 30, 2, 30);
        categoria(2, 2, 10, 1, 0);
        categoria(3, 3, 90, 1, 0);
        // Laboratory 1 gives a single line at day 28 with the 100,00 of product 1.
        insere("LABORATORIOPRAZO", {{"CODLABORATORIOPRAZO", 1}, {"CODLABORATORIO", 1}, {"CODPRAZO", 10},
                                    {"PRAZOINICIAL", 28}, {"TOTALPARCELAS", 1}, {"INTERVALO", 0}});
        // Laboratory 2 starts at day 0 with two instalments 14 days apart: products 2 and 3 add up
        // to 50 + 30 = 80, so 40,00 falls on day 0 and 40,00 on day 14.
        insere("LABORATORIOPRAZO", {{"CODLABORATORIOPRAZO", 2}, {"CODLABORATORIO", 2}, {"CODPRAZO", 10},
                                    {"PRAZOINICIAL", 0}, {"TOTALPARCELAS", 2}, {"INTERVALO", 14}});
    }

    // obrigatoria is the number of units that must be ordered for the product to count as present,
    // minima the number from which its days apply. Two units of product 1 reach the first (2) but
    // not the second (3), so VANTORIM leaves that item at 0.
    void itemPrazo(int cod, int produto, int dias, int obrigatoria, int minima)
    {
        insere("ITEMPRAZO", {{"CODITEMPRAZO", cod}, {"CODPRAZO", 10}, {"CODPRODUTO", produto}, {"PRAZO", dias},
                             {"QUANTIDADEMINIMAOBRIGATORIA", obrigatoria}, {"QUANTIDADEMINIMA", minima}});
    }

    // Category 1 with 30, 2, 30 splits its 100,00 into 50,00 at day 30 and 50,00 at day 60.
    void categoria(int cod, int categoria, int inicial, int parcelas, int intervalo)
    {
        insere("CATEGORIAPRAZO", {{"CODCATEGORIAPRAZO", cod}, {"CODCATEGORIA", categoria}, {"CODPRAZO", 10},
                                  {"PRAZOINICIAL", inicial}, {"TOTALPARCELAS", parcelas}, {"INTERVALO", intervalo}});
    }

    // Rule and search row share one code, and the row is fixed to billing type 1 and purchase mode
    // 5, the only pair for which the tests expect these rules.
    void descontoPrazo(int cod, int prioridade, int granularidade)
    {
        insere("DESCONTOPRAZO", {{"CODDESCONTOPRAZO", cod}, {"PRIORIDADE", prioridade}, {"GRANULARIDADE", granularidade},
                                 {"PRAZOINICIAL", 30}, {"TOTALPARCELAS", 1}, {"VALORMINIMO", QStringLiteral("5.5")},
                                 {"TIPOPRAZO", 2}, {"INTERVALO", 0}, {"QUANTIDADEMINIMA", 0}, {"DESCONTO", 0},
                                 {"DESCONTOFINANCEIRO", 0}});
        insere("PESQUISADESCONTOPRAZO", {{"CODPESQUISADESCONTOPRAZO", cod}, {"CODTIPOFATURAMENTO", 1},
                                         {"CODFORMADECOMPRA", 5}, {"CODDESCONTOPRAZO", cod}});
    }

    // The search row has billing type -1 and is still found by the orders of billing type 1 below.
    // minimo is written with a decimal point, unlike the texts given to dinheiro().
    void desconto(int cod, int formaDeCompra, int prioridade, const char *minimo)
    {
        insere("DESCONTO", {{"CODDESCONTO", cod}, {"PRIORIDADE", prioridade}, {"VALORMINIMO", QString::fromLatin1(minimo)}});
        insere("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", cod}, {"CODTIPOFATURAMENTO", -1},
                                    {"CODFORMADECOMPRA", formaDeCompra}, {"CODDESCONTO", cod}});
    }

    QStringList log()
    {
        // The file is decoded from Windows-1252 before the accented message can be compared. The
        // empty text after the last line end is dropped, so the size of the list is the number of
        // lines written.
        return core::fromWin1252(testsupport::readFile(programa + QStringLiteral("log/QUILLOTRA.LOG")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

TEST_F(ControladorPrazoTest, ItemTermsByGranularityAndTheLinesTheyGive)
{
    // First day 60, one instalment, interval 30: the lines fall on days 60 and 90, and both carry
    // the whole 200,00 because the total is divided by one instalment.
    const Termo produtos{2, 0, 60, 1, 30};
    // The 19500 below is units times days times line value: 5 x 30 x 100 for product 1 plus 1 x 45
    // x 100 for product 2. In the split sale 100 + 50 = 150 over two instalments gives 75,00
    // twice.
    const Granularidade casos[] = {
        // Product 2 of the term is missing: the term does not apply.
        {"products, one missing", "Z8SOFTWARE", produtos, {{1, 5, "100"}, {3, 1, "100"}}, {0, 0},
         {"60 dias 200,00", "90 dias 200,00"}},
        // Mean R(19500 / 200) = R(97,5) = 98 is above the first day 60.
        {"products, all present", "Z8SOFTWARE", produtos, {{1, 5, "100"}, {2, 1, "100"}}, {30, 45},
         {"60 dias 200,00", "90 dias 200,00"}},
        {"products, below the quantity to be present", "Z8SOFTWARE", produtos, {{1, 1, "100"}, {2, 1, "100"}}, {0, 0},
         {"60 dias 200,00", "90 dias 200,00"}},
        {"products, VANTORIM takes each one present", "VANTORIM", produtos, {{1, 5, "100"}, {3, 1, "100"}}, {30, 0}, {}},
        {"products, VANTORIM below the quantity for the days", "VANTORIM", produtos, {{1, 2, "100"}, {3, 1, "100"}},
         {0, 0}, {}},
        {"products, TELVANO takes each one present", "TELVANO", produtos, {{1, 5, "100"}, {3, 1, "100"}}, {30, 0},
         {"60 dias 0,00", "90 dias 0,00"}},
        {"bands, the band of 20", "Z8SOFTWARE", {3, 0, 0, 0, 0}, {{1, 25, "100"}, {2, 1, "100"}}, {50, 45},
         {" À vista 200,00"}},
        {"bands, below every band: the term item's days", "Z8SOFTWARE", {3, 0, 0, 0, 0}, {{1, 5, "100"}, {2, 1, "100"}},
         {30, 45}, {" À vista 200,00"}},
        {"categories", "Z8SOFTWARE", {4, 0, 0, 0, 0}, {{1, 1, "100"}, {2, 1, "50"}}, {30, 10},
         {"GENERICOS  30 dias 50,00", "GENERICOS  60 dias 50,00", "ETICOS  10 dias 50,00"}},
        {"laboratories", "Z8SOFTWARE", {5, 0, 0, 0, 0}, {{1, 1, "100"}, {2, 1, "50"}, {3, 1, "30"}}, {28, 0, 0},
         {"LAB UM  28 dias 100,00", "LAB DOIS  À vista 40,00", "LAB DOIS  14 dias 40,00"}},
        {"whole order: split sale", "Z8SOFTWARE", {1, 0, 30, 2, 30}, {{1, 1, "100"}, {2, 1, "50"}}, {0, 0},
         {"30 dias 75,00", "60 dias 75,00"}},
        {"product line: direct from day 0", "Z8SOFTWARE", {6, 0, 30, 2, 30}, {{1, 1, "200"}, {2, 1, "50"}}, {0, 0},
         {" À vista 250,00"}},
        {"product line, VANTORIM: no total, no line", "VANTORIM", {6, 0, 30, 2, 30}, {{1, 1, "200"}}, {0}, {}},
        {"VANTORIM, type 4: no mode", "VANTORIM", {1, 4, 30, 2, 30}, {{1, 1, "200"}}, {0}, {}},
        {"VANTORIM, type 0: no mode", "VANTORIM", {1, 0, 30, 2, 30}, {{1, 1, "200"}}, {0}, {}},
        {"VANTORIM, type 5: fixed sale", "VANTORIM", {1, 5, 30, 2, 30}, {{1, 1, "200"}, {2, 1, "50"}}, {0, 0},
         {" À vista 250,00"}},
        // Only the low 8 bits count: 261 is 5.
        {"VANTORIM, type 261: fixed sale", "VANTORIM", {1, 261, 30, 2, 30}, {{1, 1, "200"}}, {0}, {" À vista 200,00"}},
        {"VANTORIM, type 7: nothing", "VANTORIM", {1, 7, 30, 2, 30}, {{1, 1, "200"}}, {0}, {}},
    };
    for (const Granularidade &g : casos) {
        SCOPED_TRACE(g.nome);
        limpa();
        termo10(g.termo);
        edicao(QString::fromLatin1(g.edicao));
        std::vector<Item> comDias = g.itens;
        // Starting from 99 makes an expected 0 meaningful: it shows that the controller reset the
        // item and did not just leave it alone.
        for (Item &i : comDias)
            i.prazo = 99;   // every item starts over from 0
        pedido(5, 1, comDias);
        auto c = controlador();
        // Term 10 has two search rows that fit this order, yet it may enter the list only once.
        // The check is fatal because front() needs an entry.
        ASSERT_EQ(c->listaPrazos().size(), 1u);
        EXPECT_EQ(c->listaPrazos().front().codPrazo, 10);
        c->calcularPrazos(true);
        EXPECT_EQ(prazos(), g.prazos);
        EXPECT_EQ(c->linhasPrazo(), g.linhas);
        // The fixture hands the allocation set over unopened, so it is the controller that opened
        // it.
        ASSERT_TRUE(alocacao.isActive());
        // The shared list must be closed again once the calculation is done.
        EXPECT_EQ(criaDmControladoraPrazos().cdsControladoraPrazos.isActive(), false);
    }
}

// Two category rows of the same category reach the same item: its one
// allocation row takes the days of the last, both rows give their lines; a
// product no longer available belongs to no category.
TEST_F(ControladorPrazoTest, ItemReachedByTwoRowsAndAnUnavailableProduct)
{
    limpa();
    edicao(QStringLiteral("Z8SOFTWARE"));
    prazo(10, {{"GRANULARIDADE", 4}});
    pesquisa(1, 1, -1, 10);
    categoria(1, 1, 30, 1, 0);
    categoria(2, 1, 60, 1, 0);
    // Product 3 is of category 1 like product 1. Were it still counted, its 40 would turn the
    // amounts below from 100,00 into 140,00.
    testsupport::exec(banco(), QStringLiteral("UPDATE PRODUTO SET REMOVIDO = 1 WHERE CODPRODUTO = 3"));
    // Product 2 is of category 2, which has no row in this test, so it stays at 0 as well.
    pedido(5, 1, {{1, 1, "100"}, {3, 1, "40"}, {2, 1, "10"}});
    auto c = controlador();
    c->calcularPrazos(true);
    EXPECT_EQ(prazos(), (std::vector<int>{60, 0, 0}));
    EXPECT_EQ(c->linhasPrazo(), (QStringList{"GENERICOS  30 dias 100,00", "GENERICOS  60 dias 100,00"}));
    ASSERT_EQ(alocacao.recordCount(), 1);
    alocacao.first();
    // pedido() numbers the items from 101, so this is the item of product 1.
    EXPECT_EQ(alocacao.fieldByName(QStringLiteral("CODITEMPEDIDO")).asInteger(), 101);
    EXPECT_EQ(alocacao.fieldByName(QStringLiteral("PRAZO")).asInteger(), 60);
}

// One load of the term list: the setting and purchase mode going in, and the codes, priorities,
// minimum value and flag that must come out.
struct Carga
{
    const char *nome;
    // Value of DESCONTOPRAZOUNICO: 0 loads terms, 1 loads the discount terms, 2 loads nothing.
    int unico;
    int formaDeCompra;
    std::vector<int> codigos;
    std::vector<int> prioridades;
    // Expected of every loaded entry; where the list stays empty it is not compared.
    const char *minimo;
    // True only for purchase mode 6. Modes 0 and -2 end with an empty list too, but do not raise
    // the flag.
    bool semPrazo;
};

TEST_F(ControladorPrazoTest, EntriesOfTheConditionByPriority)
{
    // With mode -1 the rules of priority 7 and 3 compete, and 3 wins with its minimum of 99 for
    // both terms. Mode 5 has a rule of its own, so its priority 8 is taken although a lower one
    // exists under -1. The discount terms sort the other way, 5, 3, 1.
    const Carga casos[] = {
        // Rules of purchase mode -1, lowest priority first: the first gives both.
        {"any purchase mode: every search row of the billing type", 0, -1, {10, 11}, {3, 3}, "99", false},
        {"purchase mode 5: its rules", 0, 5, {10, 11}, {8, 8}, "1", false},
        {"single discount-term mode, higher priority first", 1, 5, {22, 23, 21}, {5, 3, 1}, "5,5", false},
        {"neither mode", 2, 5, {}, {}, "0", false},
        {"purchase mode without terms", 0, 6, {}, {}, "0", true},
        {"no purchase mode", 0, 0, {}, {}, "0", false},
        {"purchase mode below -1", 0, -2, {}, {}, "0", false},
    };
    edicao(QStringLiteral("Z8SOFTWARE"));
    prazo(10, {{"GRANULARIDADE", 1}, {"TOTALPARCELAS", 1}});
    prazo(11, {{"GRANULARIDADE", 2}, {"TOTALPARCELAS", 1}});
    pesquisa(1, 1, -1, 10);
    pesquisa(2, 1, -1, 11);
    // A row of another billing type: it must not bring term 11 in a second time.
    pesquisa(3, 2, -1, 11);
    desconto(1, -1, 7, "12.5");
    desconto(2, -1, 3, "99");
    desconto(3, 5, 8, "1");
    descontoPrazo(21, 1, 2);
    descontoPrazo(22, 5, 4);
    descontoPrazo(23, 3, 5);
    for (const Carga &k : casos) {
        SCOPED_TRACE(k.nome);
        (*configuracao)->DESCONTOPRAZOUNICO = k.unico;
        // The item starts with 7 days, so a reset to 0 can be told from an item left alone.
        pedido(k.formaDeCompra, 1, {{1, 1, "10", 7}});
        auto c = controlador();
        std::vector<int> codigos, prioridades;
        for (const TPrazo &e : c->listaPrazos()) {
            codigos.push_back(e.codPrazo);
            prioridades.push_back(e.prioridade);
            EXPECT_EQ(e.valorMinimo, dinheiro(k.minimo));
            EXPECT_EQ(e.codFormadeCompra, k.formaDeCompra);
            EXPECT_EQ(e.codTipoFaturamento, 1);
        }
        EXPECT_EQ(codigos, k.codigos);
        EXPECT_EQ(prioridades, k.prioridades);
        EXPECT_EQ(c->semPrazo(), k.semPrazo);
        c->calcularPrazos(true);
        // With setting 0 the items go back to 0 even when no term was loaded; with 1 and also with
        // 2 they keep their 7.
        if (k.unico == 0) {
            EXPECT_EQ(prazos(), std::vector<int>{0});
        } else {
            EXPECT_EQ(prazos(), std::vector<int>{7});   // the single discount-term mode leaves the items
        }
        if (codigos.empty()) {
            EXPECT_TRUE(c->linhasPrazo().isEmpty());
        }
    }
    // The rule's fields in the single discount-term mode.
    (*configuracao)->DESCONTOPRAZOUNICO = 1;
    // An order without items still loads the list, which depends on the condition alone.
    pedido(5, 1, {});
    auto c = controlador();
    ASSERT_EQ(c->listaPrazos().size(), 3u);
    // The first entry is rule 22, the one of highest priority, hence granularity 4.
    const TPrazo &e = c->listaPrazos().front();
    EXPECT_EQ(e.granularidade, 4);
    EXPECT_EQ(e.prazoInicial, 30);
    EXPECT_EQ(e.totalParcelas, 1);
    EXPECT_EQ(e.quantidadeItens, 0);
}

TEST_F(ControladorPrazoTest, InconsistencyLineIsWrittenOncePerRun)
{
    edicao(QStringLiteral("Z8SOFTWARE"));
    prazo(10, {{"GRANULARIDADE", 1}});
    prazo(11, {{"GRANULARIDADE", 1}});
    // Two terms for the same billing type and purchase mode are what the controller reports as an
    // inconsistency.
    pesquisa(1, 1, -1, 10);
    pesquisa(2, 1, -1, 11);
    // Switches the log on; TearDown sets the flag back to 0.
    Utils::flagGravaLogQuillotra = 1;
    // The second controller meets the same two terms and still loads both, but must not add a
    // second line.
    for (int vez = 0; vez < 2; ++vez) {
        pedido(-1, 1, {{1, 1, "10"}});
        auto c = controlador();
        EXPECT_EQ(c->listaPrazos().size(), 2u);
    }
    const QStringList linhas = log();
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas[0].endsWith(QStringLiteral(
        "Inconsistência na carga: mais de um prazo possível para codFormadeCompra: -1 e codTipoFaturamento: 1")))
        << linhas[0].toStdString();
}

TEST_F(ControladorPrazoTest, ShortTermTextOfAPurchaseMode)
{
    for (int f : {7, 8, 9})
        formaDeCompra(f, 3);
    // A first day of 0 is left out when later days follow, giving 28 / 56; on its own, as in term
    // 31, it becomes the cash text.
    prazo(30, {{"PRAZOINICIAL", 0}, {"PRAZO2", 28}, {"PRAZO3", 56}});
    prazo(31, {{"PRAZOINICIAL", 0}});
    // The negative PRAZO2 and the PRAZO4 that is not set are skipped, which leaves 30 / 60 / 90.
    prazo(32, {{"PRAZOINICIAL", 30}, {"PRAZO2", -5}, {"PRAZO3", 60}, {"PRAZO5", 90}});
    prazo(33, {{"PRAZOINICIAL", 0}});
    // Stored before the row of term 30, so taking the first row would give the cash text of term
    // 33.
    pesquisa(1, -1, 5, 33);
    pesquisa(2, -1, 5, 30);   // the lowest term code is taken
    pesquisa(3, -1, 7, 31);
    pesquisa(4, -1, 8, 32);
    pesquisa(5, 1, 9, 30);    // a billing type of its own only
    const std::pair<int, const char *> casos[] = {
        {5, "28 / 56 dia(s)"}, {7, "À vista"}, {8, "30 / 60 / 90 dia(s)"}, {9, ""}, {6, ""},
    };
    // The text needs only the purchase mode and the database, so the controller is built without
    // any order set.
    ControladorPrazo c(nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(c.listaPrazos().empty());
    for (const auto &[forma, texto] : casos) {
        SCOPED_TRACE(forma);
        // The same controller serves all cases, so the empty text for 9 also shows that the text
        // of 8 was replaced.
        c.calculaPrazoSAP(forma);
        EXPECT_EQ(c.prazoSAP(), QString::fromUtf8(texto));
    }
    EXPECT_TRUE(mensagens.textos.isEmpty());
}

TEST_F(ControladorPrazoTest, DestroyingAControllerFreesTheSharedList)
{
    EXPECT_EQ(model::retornaVersao(QStringLiteral("_PaymentTermController")), QStringLiteral("z8VERSAO=1.29.2.11"));
    // Purchase mode 0 loads no term, and the shared list exists all the same.
    pedido(0, 1, {});
    auto c = controlador();
    EXPECT_NE(DmControladoraPrazos(), nullptr);
    c.reset();
    EXPECT_EQ(DmControladoraPrazos(), nullptr);
}

} // namespace
