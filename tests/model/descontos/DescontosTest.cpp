/*
 * Checks the discount rules, their item, quantity band, line, category and laboratory details, and
 * the search rows that attach a rule to a billing type and a purchase mode. Each test inserts its
 * rows through the fixture, opens a list with a look-up and then reads the row copied into the
 * object. The rule list is shared by the objects, so one object can read the row another one
 * opened, and the order of calls matters. DescontosSAP adds purchase modes linked to a customer,
 * for the look-ups by the beginning of a mode's code.
 */
#include "DescontosFixture.h"

#include "model/categorydiscount/CategoriaDesconto.h"
#include "model/desconto/Descontos.h"
#include "model/discountitems/ItemDescontos.h"
#include "model/discountline/LinhaDesconto.h"
#include "model/discountrangeitems/IntervaloDescontoItens.h"
#include "model/discountsearch/PesquisaDescontos.h"
#include "model/laboratorydiscount/LaboratorioDesconto.h"

#include "support/db/TestDatabase.h"

namespace {

class Descontos : public descontostest::DescontosTest
{
protected:
    // R1 (priority 9) attached to (5, 12) twice over, R2 (priority 3) to (-1, 12).
    void duasRegras()
    {
        regra(1, 9, 1, {{QStringLiteral("DESCONTO"), 10}, {QStringLiteral("CODDESCONTOFORNEC"), QStringLiteral("R1")}});
        regra(2, 3);
        // Two search rows for the same pair: the look-ups must still list rule 1 once.
        pesquisa(10, 5, 12, 1);
        pesquisa(11, 5, 12, 1);
        pesquisa(20, -1, 12, 2);
    }

    // Walks the open list and returns the rule keys in list order. Each key is read before moving
    // on, and the n-th Proximo runs against the end, after which ultimo must be true. A look-up
    // without result gives -1, and then nothing is walked.
    QList<int> regras(Desconto &d, int n)
    {
        QList<int> codigos;
        if (n <= 0)
            return codigos;
        EXPECT_EQ(d.primeiro(), 1);
        for (int i = 0; i < n; ++i) {
            codigos << d.getCodDesconto();
            d.Proximo();
        }
        EXPECT_TRUE(d.ultimo());
        return codigos;
    }
};

TEST_F(Descontos, RulesByModeByPairAndByPairHighestFirst)
{
    duasRegras();
    Desconto d;
    // Only the mode is given, so both billing types count: rule 2 through type -1 and rule 1
    // through type 5.
    EXPECT_EQ(d.buscarDesconto(12), 2);                     // each rule once, lowest priority first
    EXPECT_EQ(regras(d, 2), (QList<int>{2, 1}));
    EXPECT_EQ(d.buscarDesconto(12, 5), 1);
    EXPECT_EQ(d.getCodDesconto(), 1);
    // Takes the billing type first, while buscarDesconto above takes the mode first.
    EXPECT_EQ(d.buscarDescontoTF_FC(5, 12), 1);
    EXPECT_EQ(regras(d, 1), QList<int>{1});
    // Priority 20 beats the 9 of rule 1, so rule 3 has to come first although it was added last.
    regra(3, 20);
    pesquisa(30, 5, 12, 3);
    EXPECT_EQ(d.buscarDescontoTF_FC(5, 12), 2);
    EXPECT_EQ(regras(d, 2), (QList<int>{3, 1}));             // PRIORIDADE descending
    EXPECT_FALSE(CriaDmDesconto().sqlDescontoTF_FC.cds.isActive());

    // None: -1.
    EXPECT_EQ(d.buscarDesconto(99), -1);
    EXPECT_EQ(d.buscarDesconto(12, 99), -1);
    EXPECT_EQ(d.buscarDescontoTF_FC(-1, 99), -1);
    EXPECT_EQ(d.listarDescontos(), -1);
}

TEST_F(Descontos, RuleByKeyDefaultsAndTheRuleList)
{
    duasRegras();
    // A new object has zeros, an empty supplier code and today's date at midnight, and does not
    // open the list.
    Desconto vazio;
    EXPECT_EQ(vazio.getCodDesconto(), 0);
    EXPECT_EQ(vazio.getDesconto(), core::Money());
    EXPECT_TRUE(vazio.getCodDescontoFornec().isEmpty());
    EXPECT_EQ(vazio.getDataAtualizacao(), hoje());
    EXPECT_EQ(vazio.primeiro(), 0);   // the list is not open
    EXPECT_FALSE(vazio.ultimo());

    // The constructor with a key loads that rule at once.
    Desconto d(1);
    EXPECT_EQ(d.getPrioridade(), 9);
    EXPECT_EQ(d.getDesconto(), centavos(1000));
    EXPECT_EQ(d.getCodDescontoFornec(), QStringLiteral("R1"));
    EXPECT_EQ(d.dadosDesconto(77), -1);
    EXPECT_EQ(d.dadosDesconto(2), 1);
    // A rule no search row reaches is found by its key too.
    regra(4, 1);
    EXPECT_EQ(d.dadosDesconto(4), 1);

    // Opens the list with the lowest priority first, so rule 2 is the current row that the other
    // object picks up below.
    EXPECT_EQ(d.buscarDesconto(12), 2);
    Desconto outro;
    EXPECT_EQ(outro.dadosDesconto(), 2);   // the shared list's current row
    EXPECT_EQ(outro.getCodDesconto(), 2);
    // A successful Locate also copies the row it found into the object.
    EXPECT_TRUE(outro.Locate(QStringLiteral("PRIORIDADE"), 9));
    EXPECT_EQ(outro.getCodDesconto(), 1);
    // Several fields are separated by semicolons, with the values in the same order: rule 2 with
    // priority 3.
    EXPECT_TRUE(outro.Locate(QStringLiteral("CODDESCONTO;PRIORIDADE"), QVariantList{2, 3}));
    EXPECT_EQ(outro.getCodDesconto(), 2);
    // No rule has priority 4. After a failed search the object keeps rule 2.
    EXPECT_FALSE(outro.Locate(QStringLiteral("PRIORIDADE"), 4));
    EXPECT_EQ(outro.getCodDesconto(), 2);
}

TEST_F(Descontos, ProductDiscountsThroughTheProcedure)
{
    duasRegras();
    Desconto d;
    QVariant pacote;
    // The schema's procedure reads the listed products from its work table,
    // which it empties: rule 1 (every item) once, whatever its search rows.
    ASSERT_EQ(d.buscaDescontoProduto(5, 12, QStringLiteral("1,2,1"), pacote), 1);
    {
        ds::DataSet linhas;
        linhas.setData(pacote.value<ds::DataPacket>());
        EXPECT_EQ(linhas.current().asInteger(QStringLiteral("R_CODDESCONTO")), 1);
        EXPECT_EQ(linhas.current().asInteger(QStringLiteral("R_GRANULARIDADE")), 1);
    }
    // The work table is empty again after the call, so the product list of one call cannot leak
    // into the next.
    EXPECT_EQ(testsupport::count(banco(), QStringLiteral("VALIDACAO_CODPRODUTO")), 0);
    // No product listed: nothing, not even the rule of every item.
    EXPECT_EQ(d.buscaDescontoProduto(5, 12, QString(), pacote), -1);

    // Replaces the procedure with one that echoes its parameters, to show that each arrives in its
    // place: it gives no row unless the billing type is 5, returns the purchase mode as
    // R_CODDESCONTO and the length of the product list as R_CODPRODUTO.
    testsupport::immediate(banco(), QStringLiteral(
        "ALTER PROCEDURE BUSCA_DESCONTO (P_TIPOFATURAMENTO INTEGER, P_FORMACOMPRA INTEGER, P_CODPRODUTO VARCHAR(16384))"
        " RETURNS (R_CODDESCONTO INTEGER, R_GRANULARIDADE INTEGER, R_CODPRODUTO INTEGER, R_DESCONTO FLOAT,"
        " R_DESCONTOFINANCEIRO FLOAT, R_QUANTIDADEMINIMA INTEGER, R_PRIORIDADE INTEGER, R_CATEGORIA INTEGER,"
        " R_QUANTIDADEMINIMAOBRIGATORIA INTEGER, R_VALORMINIMO FLOAT) AS BEGIN"
        " IF (P_TIPOFATURAMENTO <> 5) THEN EXIT;"
        " R_CODDESCONTO = P_FORMACOMPRA; R_CODPRODUTO = CHAR_LENGTH(P_CODPRODUTO); R_DESCONTO = 10.5;"
        " R_VALORMINIMO = 99.99; SUSPEND; END"));
    // Billing type -1 makes the procedure leave without a row, which must become -1.
    EXPECT_EQ(d.buscaDescontoProduto(-1, 12, QStringLiteral("1,2"), pacote), -1);
    ASSERT_EQ(d.buscaDescontoProduto(5, 12, QStringLiteral("1,22"), pacote), 1);
    ds::DataSet linhas;
    linhas.setData(pacote.value<ds::DataPacket>());
    ASSERT_EQ(linhas.recordCount(), 1);
    // 12 is the purchase mode handed back, and the 4 below is the length of "1,22", so the list
    // reached the procedure unchanged.
    EXPECT_EQ(linhas.current().asInteger(QStringLiteral("R_CODDESCONTO")), 12);
    EXPECT_EQ(linhas.current().asInteger(QStringLiteral("R_CODPRODUTO")), 4);
    // FLOAT columns arrive as fixed point.
    EXPECT_EQ(linhas.fieldByName(QStringLiteral("R_DESCONTO")).type(), ds::FieldType::Money);
    // 10.5 and 99.99 come back as exactly 1050 and 9999 cents, with no trace of the binary
    // fractions of FLOAT.
    EXPECT_EQ(linhas.current().asMoney(QStringLiteral("R_DESCONTO")), centavos(1050));
    EXPECT_EQ(linhas.current().asMoney(QStringLiteral("R_VALORMINIMO")), centavos(9999));
}

// Adds purchase modes whose codes resemble one another and links them to customer 1, which the
// look-ups by code require.
class DescontosSAP : public descontostest::DescontosTest
{
protected:
    void SetUp() override
    {
        descontostest::DescontosTest::SetUp();
        // Modes Z001_A (20), Z0012 (21), Z001 itself (22), ZX01A (23), Z_01A (24), all linked to customer 1.
        int n = 0;
        // The codes are chosen to separate a true extension of "Z001" from the code itself and
        // from those that would match only if "_" were a wildcard.
        for (const auto &[cod, fornec] : std::initializer_list<std::pair<int, const char *>>{
                 {20, "Z001_A"}, {21, "Z0012"}, {22, "Z001"}, {23, "ZX01A"}, {24, "Z_01A"}}) {
            formaDeCompra(cod, QLatin1String(fornec));
            inserir(QStringLiteral("CLIENTEFORMADECOMPRA"), {{QStringLiteral("CODCLIENTEFORMADECOMPRA"), ++n},
                                                            {QStringLiteral("CODCLIENTE"), 1},
                                                            {QStringLiteral("CODFORMADECOMPRA"), cod}});
        }
    }

    // Returns the priorities in packet order. The tests give each rule a priority of its own, so
    // the list shows both which rules were found and how they were sorted.
    QList<int> prioridades(const QVariant &pacote)
    {
        ds::DataSet linhas;
        linhas.setData(pacote.value<ds::DataPacket>());
        QList<int> out;
        for (linhas.first(); !linhas.eof(); linhas.next())
            out << linhas.current().asInteger(QStringLiteral("PRIORIDADE"));
        return out;
    }
};

TEST_F(DescontosSAP, ModesWhoseCodeExtendsTheGivenOne)
{
    regra(1, 1);
    regra(2, 2);
    regra(3, 3);
    regra(4, 4);
    regra(5, 5);
    pesquisa(1, -1, 20, 1);
    pesquisa(2, -1, 21, 2);
    pesquisa(3, -1, 22, 3);
    pesquisa(4, -1, 23, 4);
    pesquisa(5, -1, 24, 5);
    Desconto d;
    // The arguments are code, order value, quantity and customer. Z001_A and Z0012 extend "Z001"
    // and give rules 1 and 2. The mode whose code is exactly Z001 is left out, and so is rule 3.
    EXPECT_EQ(prioridades(d.buscarDescontoSAP(QStringLiteral("Z001"), centavos(1000), 1, 1)), (QList<int>{2, 1}));
    // "_" is a character of the code, not a wildcard.
    EXPECT_EQ(prioridades(d.buscarDescontoSAP(QStringLiteral("Z_01"), centavos(1000), 1, 1)), QList<int>{5});
    // Only modes linked to the customer.
    inserir(QStringLiteral("CLIENTE"), {{QStringLiteral("CODCLIENTE"), 2}});
    // Customer 2 exists but has no linked mode, so the same code finds nothing.
    EXPECT_TRUE(prioridades(d.buscarDescontoSAP(QStringLiteral("Z001"), centavos(1000), 1, 2)).isEmpty());

    // Starts from 9 so that a value the call leaves unwritten would show.
    int qmin = 9, qmax = 9;
    core::Money vmin = centavos(9), vmax = centavos(9);
    EXPECT_EQ(d.retornaValorQuantidadeMimMaxSAP(QStringLiteral("Z001"), qmin, qmax, vmin, vmax), 1);
    EXPECT_EQ(qmin, 0);   // null reads as 0
    executar(QStringLiteral("UPDATE DESCONTO SET QUANTIDADEMINIMA = 3, QUANTIDADEMAXIMA = 30, VALORMINIMO = 10,"
                            " VALORMAXIMO = 500.25 WHERE CODDESCONTO = 2"));
    // Rules 1 and 2 both match and one is reported. The limits come from rule 2, which has the
    // higher priority.
    EXPECT_EQ(d.retornaValorQuantidadeMimMaxSAP(QStringLiteral("Z001"), qmin, qmax, vmin, vmax), 1);
    EXPECT_EQ(qmin, 3);
    EXPECT_EQ(qmax, 30);
    EXPECT_EQ(vmin, centavos(1000));
    EXPECT_EQ(vmax, centavos(50025));
    // Search rows of another billing type do not count here.
    executar(QStringLiteral("UPDATE PESQUISADESCONTO SET CODTIPOFATURAMENTO = 5"));
    EXPECT_EQ(d.retornaValorQuantidadeMimMaxSAP(QStringLiteral("Z001"), qmin, qmax, vmin, vmax), 0);
    // Finding nothing sets all four outputs to zero, instead of leaving the values of the call
    // before.
    EXPECT_EQ(qmin, 0);
    EXPECT_EQ(qmax, 0);
    EXPECT_EQ(vmin, core::Money());
    EXPECT_EQ(vmax, core::Money());
    EXPECT_EQ(d.retornaValorQuantidadeMimMaxSAP(QStringLiteral("SEMREGRA"), qmin, qmax, vmin, vmax), 0);
}

// Tries each limit on both of its sides. Limits are inclusive: 10 items pass a maximum of 10,
// 50.00 passes a minimum of 50, and 100.00 passes a maximum of 100.
TEST_F(DescontosSAP, LimitsOfQuantityAndValue)
{
    regra(1, 1, 1, {{QStringLiteral("QUANTIDADEMAXIMA"), 10}});
    // A maximum of 0 means no maximum: rule 2 still applies to 11 items.
    regra(2, 2, 1, {{QStringLiteral("QUANTIDADEMAXIMA"), 0}, {QStringLiteral("VALORMINIMO"), 50}});
    regra(3, 3, 1, {{QStringLiteral("QUANTIDADEMINIMA"), 5}, {QStringLiteral("VALORMAXIMO"), 100}});
    for (int r = 1; r <= 3; ++r)
        pesquisa(r, 5, 20, r);
    Desconto d;
    // The value is in cents, so 4999 is 49.99, one cent below the minimum of rule 2, and 10001 is
    // one cent above the maximum of rule 3.
    const struct
    {
        int quantidade;
        qint64 centavos;
        QList<int> prioridades;
    } casos[] = {
        {10, 4999, {3, 1}},    // below 50: not rule 2
        {10, 5000, {3, 2, 1}},
        {11, 5000, {3, 2}},    // above 10 items: not rule 1
        {11, 10001, {2}},      // above 100: not rule 3
        {4, 10000, {2, 1}},    // below 5 items: not rule 3
        {5, 10000, {3, 2, 1}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(prioridades(d.buscarDescontoSAP(QStringLiteral("Z001"), centavos(c.centavos), c.quantidade, 1)),
                  c.prioridades)
            << c.quantidade << " " << c.centavos;
}

// Granularity 2 takes the discount from the item rows and 5 from the laboratory rows, giving one
// result row for each detail.
TEST_F(DescontosSAP, TheDiscountComesFromTheDetailOfTheGranularity)
{
    regra(2, 2, 2);
    regra(5, 5, 5);
    // The 40 on the rule itself must not show up: the result for granularity 1 is 0.00.
    regra(1, 1, 1, {{QStringLiteral("DESCONTO"), 40}});
    for (int r : {1, 2, 5})
        pesquisa(r, 5, 20, r);
    // A detail discount of 0 falls back to the financial one, so product 1 gets 3.50. Product 2
    // has a discount of 7 and keeps it, whatever its financial 2.
    itemDesconto(1, 2, 1, {{QStringLiteral("DESCONTO"), 0}, {QStringLiteral("DESCONTOFINANCEIRO"), QStringLiteral("3.5")}});
    itemDesconto(2, 2, 2, {{QStringLiteral("DESCONTO"), 7}, {QStringLiteral("DESCONTOFINANCEIRO"), 2}});
    inserir(QStringLiteral("LABORATORIODESCONTO"),
            {{QStringLiteral("CODLABORATORIODESCONTO"), 1}, {QStringLiteral("CODDESCONTO"), 5},
             {QStringLiteral("CODLABORATORIO"), 1}, {QStringLiteral("DESCONTO"), 0}, {QStringLiteral("DESCONTOFINANCEIRO"), 0}});
    Desconto d;
    ds::DataSet linhas;
    linhas.setData(d.buscarDescontoSAP(QStringLiteral("Z001"), centavos(1000), 1, 1).value<ds::DataPacket>());
    QStringList lidas;
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        const ds::Row r = linhas.current();
        // Each row becomes granularity:product:laboratory:discount. A code that does not apply
        // reads as empty, so "2:1::3.50" is an item row for product 1.
        lidas << QStringLiteral("%1:%2:%3:%4")
                     .arg(r.asInteger(QStringLiteral("GRANULARIDADE")))
                     .arg(r.asString(QStringLiteral("ITEM_CODPRODUTO")))
                     .arg(r.asString(QStringLiteral("LAB_CODLABORATORIO")))
                     .arg(r.asMoney(QStringLiteral("DESCONTO")).toString(2, u'.', QChar()));
    }
    EXPECT_EQ(linhas.fieldByName(QStringLiteral("DESCONTO")).type(), ds::FieldType::Money);
    // Checks only that the column is there, under the name exactly as spelled here.
    EXPECT_GE(linhas.fieldIndex(QStringLiteral("GRUPO_GRUPOSUBSORTIMEBTO")), 0);
    EXPECT_EQ(lidas, (QStringList{QStringLiteral("5::1:0.00"), QStringLiteral("2:1::3.50"), QStringLiteral("2:2::7.00"),
                                  QStringLiteral("1:::0.00")}));
}

TEST_F(Descontos, ItemRowsLookUpsAndWriters)
{
    regra(1, 1, 2);
    regra(2, 1, 3);
    pesquisa(1, 5, 12, 1);
    itemDesconto(10, 1, 1, {{QStringLiteral("QUANTIDADEMINIMA"), 4}});
    itemDesconto(11, 1, 2);
    itemDesconto(12, 2, 1, {{QStringLiteral("QUANTIDADEMINIMA"), 9}});
    ItemDesconto i;
    EXPECT_EQ(i.getCodItemDesconto(), 0);
    // The default is the current moment, not midnight as for the rules, so a few seconds of
    // difference are allowed.
    EXPECT_LE(qAbs(i.getDataAtualizacao().secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(i.dadosItemDesconto(), 0);   // the list is not open
    EXPECT_EQ(i.dadosItemDesconto(11), 1);
    EXPECT_EQ(i.getCodProduto(), 2);
    // Takes the rule first and then the product: rule 2 with product 1 is row 12.
    EXPECT_EQ(i.buscarItemDesconto(2, 1), 1);
    EXPECT_EQ(i.getCodItemDesconto(), 12);
    EXPECT_EQ(i.buscarItemDesconto(2, 2), 0);
    // Returns the number of rows and also copies the first one into the object, unlike
    // BuscaItemsDesconto below.
    EXPECT_EQ(i.quantidadeItemDesconto(1), 2);
    EXPECT_EQ(i.getCodItemDesconto(), 10);
    // Cleared so that a copy made by the next call would be seen.
    i.setCodItemDesconto(0);
    EXPECT_EQ(i.BuscaItemsDesconto(1), 2);
    EXPECT_EQ(i.getCodItemDesconto(), 0);    // nothing copied
    QVariant pacote;
    i.getItemsDescontos(pacote);
    EXPECT_EQ(pacote.value<ds::DataPacket>().recordCount(), 2);
    // Moves the shared list directly. dadosItemDesconto without a key must then copy whatever row
    // is current, here row 11.
    CriaDmItemDescontos().qryItemDesconto.cds.next();
    EXPECT_EQ(i.dadosItemDesconto(), 2);
    EXPECT_EQ(i.getCodItemDesconto(), 11);
    // Leaves the list open but without rows, which is enough for adicionar further down.
    EXPECT_EQ(i.listarItemDesconto(), 0);
    EXPECT_EQ(model::contar(CriaDmItemDescontos().qryItemDesconto), 0);

    // The rule of the product's first row must be attached to the mode.
    EXPECT_EQ(i.pesquisaQuantidadeMinima(12, 1), 4);
    EXPECT_EQ(i.pesquisaQuantidadeMinima(12, 2), 0);   // null
    EXPECT_EQ(i.pesquisaQuantidadeMinima(99, 1), 0);

    // Writers.
    ItemDesconto novo;
    novo.setCodItemDesconto(13);
    novo.setCodDesconto(2);
    novo.setCodProduto(2);
    novo.setDesconto(centavos(1250));
    // Closed on purpose: adding goes through the open list and must report -1 without one.
    CriaDmItemDescontos().qryItemDesconto.cds.close();
    EXPECT_EQ(novo.adicionar(), -1);          // the list is not open
    novo.listarItemDesconto();
    EXPECT_EQ(novo.adicionar(), 0);
    EXPECT_EQ(novo.adicionar(), -1);          // the key exists: refused, not reported as done
    EXPECT_EQ(coluna(QStringLiteral("SELECT DESCONTO || '' FROM ITEMDESCONTO WHERE CODITEMDESCONTO = 13")),
              QStringList{QStringLiteral("12.50")});
    // Loads the stored row first, so that alterar writes back a complete row with only the minimum
    // changed.
    ASSERT_EQ(novo.dadosItemDesconto(13), 1);
    novo.setQuantidadeMinima(6);
    EXPECT_EQ(novo.alterar(), 0);
    EXPECT_EQ(coluna(QStringLiteral("SELECT QUANTIDADEMINIMA FROM ITEMDESCONTO WHERE CODITEMDESCONTO = 13")),
              QStringList{QStringLiteral("6")});
    EXPECT_EQ(novo.remover(13), 0);
    EXPECT_EQ(contar(QStringLiteral("ITEMDESCONTO"), QStringLiteral("CODITEMDESCONTO = 13")), 0);
    // Removing a key that is already gone also gives 0, so the result does not tell whether a row
    // was deleted.
    EXPECT_EQ(novo.remover(13), 0);           // nothing to remove
}

TEST_F(Descontos, SearchRowsByKeyPairModeAndBillingType)
{
    regra(1, 1);
    pesquisa(4, 5, 12, 1);
    pesquisa(3, 5, 12, 1);
    pesquisa(5, -1, 12, 1);
    pesquisa(6, 5, -1, 1);
    PesquisaDesconto p;
    EXPECT_EQ(p.getCodPesquisaDesconto(), 0);
    EXPECT_EQ(p.getDataAtualizacao(), hoje());
    EXPECT_EQ(p.primeiro(), 0);
    EXPECT_EQ(p.dadosPesquisaDesconto(5), 1);
    EXPECT_EQ(p.getCodTipoFaturamento(), -1);
    // The two rows of the pair went in as 4 and then 3, to show that they are sorted by key.
    EXPECT_EQ(p.buscarPesquisaDesconto(5, 12), 2);
    EXPECT_EQ(p.getCodPesquisaDesconto(), 3);   // by key ascending
    EXPECT_EQ(p.Proximo(), 2);
    EXPECT_EQ(p.getCodPesquisaDesconto(), 4);
    EXPECT_EQ(p.primeiro(), 1);
    EXPECT_EQ(p.getCodPesquisaDesconto(), 3);
    // Three rows have mode 12, but only row 5 is returned: the search by mode alone takes rows
    // whose billing type is -1.
    EXPECT_EQ(p.buscarPesquisaDescontoPorFormadeCompra(12), 1);
    EXPECT_EQ(p.getCodPesquisaDesconto(), 5);
    // The mirror case: with only the billing type given, the row must have mode -1, which leaves
    // row 6.
    EXPECT_EQ(p.buscarPesquisaDescontoPorTipoFaturamento(5), 1);
    EXPECT_EQ(p.getCodPesquisaDesconto(), 6);
    EXPECT_EQ(p.buscarPesquisaDescontoPorTipoFaturamento(99), 0);
    EXPECT_EQ(p.buscarPesquisaDesconto(-1, 12), 1);   // -1 is matched exactly
}

// A band applies from its minimum quantity up to the start of the next. The look-up returns how
// many bands the quantity has reached and copies the highest of them.
TEST_F(Descontos, TheBandThatAppliesToAQuantity)
{
    regra(1, 1, 3);
    itemDesconto(10, 1, 1);
    itemDesconto(11, 1, 2);
    for (const auto &[cod, minimo, desconto] : std::initializer_list<std::tuple<int, int, int>>{{1, 1, 2}, {2, 10, 5}, {3, 50, 8}})
        inserir(QStringLiteral("INTERVALODESCONTOITEM"),
                {{QStringLiteral("CODINTERVALODESCONTOITEM"), cod}, {QStringLiteral("CODITEMDESCONTO"), 10},
                 {QStringLiteral("QUANTIDADEMINIMA"), minimo}, {QStringLiteral("DESCONTO"), desconto}});
    IntervaloDescontoItem b;
    // Values on both sides of each start: 9 reaches only the first band, 10 and 49 the second as
    // well, 50 and 1000 all three.
    const struct
    {
        int quantidade;
        int bandas;
        int inicio;
    } casos[] = {{9, 1, 1}, {10, 2, 10}, {49, 2, 10}, {50, 3, 50}, {1000, 3, 50}};
    for (const auto &c : casos) {
        EXPECT_EQ(b.recuperarDesconto(10, c.quantidade), c.bandas) << c.quantidade;
        EXPECT_EQ(b.getQuantidadeMinima(), c.inicio) << c.quantidade;
    }
    // Still the band of the last case: 1000 items get the 8.00 of the band that starts at 50.
    EXPECT_EQ(b.getDesconto(), centavos(800));
    // Zero is below the first start, 1, so no band applies. Item 11, next, has no bands at all.
    // Both give -1.
    EXPECT_EQ(b.recuperarDesconto(10, 0), -1);
    EXPECT_EQ(b.recuperarDesconto(11, 5), -1);
    // Without a quantity all the bands are listed with the highest start first, so 50 is copied
    // here and the last row is the one that starts at 1.
    EXPECT_EQ(b.recuperarDesconto(10), 3);
    EXPECT_EQ(b.getQuantidadeMinima(), 50);
    CriaDmIntervaloDescontoItens().sqlQryIntervaloDescontoItem.cds.last();
    b.dadoIntervaloDescontoItens();
    EXPECT_EQ(b.getQuantidadeMinima(), 1);
    EXPECT_EQ(b.recuperarDesconto(11), -1);
    // Returns the lowest start of the item's bands, or 0 when it has none.
    EXPECT_EQ(b.recuperarQuantidadeMinima(10), 1);
    EXPECT_EQ(b.recuperarQuantidadeMinima(11), 0);

    // The writers of the bands change nothing.
    b.adicionarDesconto();
    b.alterarDesconto();
    b.removerDesconto();
    b.ValidaIntervaloComercial(1);
    b.ValidaIntervaloFinanceiro(1);
    EXPECT_EQ(contar(QStringLiteral("INTERVALODESCONTOITEM")), 3);
}

TEST_F(Descontos, LineDiscountsOfARule)
{
    regra(1, 1, 6);
    regra(2, 1, 6);
    for (const auto &[cod, linha, desconto] : std::initializer_list<std::tuple<int, const char *, int>>{
             {21, "12", 1}, {20, "7", 1}, {30, "X", 2}})
        inserir(QStringLiteral("LINHADESCONTO"),
                {{QStringLiteral("CODLINHADESCONTO"), cod}, {QStringLiteral("CODLINHA"), QLatin1String(linha)},
                 {QStringLiteral("CODDESCONTO"), desconto}, {QStringLiteral("NIVEL"), 1},
                 {QStringLiteral("DESCONTO"), QStringLiteral("2.5")}, {QStringLiteral("QUANTIDADEMINIMA"), 0}});
    LinhaDescontos padrao;
    EXPECT_EQ(padrao.getCodLinhaDesconto(), 0);
    EXPECT_EQ(padrao.getDataAtualizacao(), hoje());

    // The constructor with a rule opens the rule's lines and copies the first by key.
    LinhaDescontos l(1);
    EXPECT_EQ(l.getCodLinhaDesconto(), 20);   // by key
    EXPECT_EQ(l.getCodLinha(), 7);
    EXPECT_EQ(l.getDesconto(), centavos(250));
    EXPECT_EQ(l.buscarLinhaDesconto(2), 1);
    // The code is stored as text and read as a number, so "X" becomes 0 instead of failing.
    EXPECT_EQ(l.getCodLinha(), 0);            // not a number
    EXPECT_EQ(l.buscarLinhaDesconto(99), 0);

    // Reopened with the parameters as they stand.
    EXPECT_EQ(l.buscarLinhaDesconto(1), 2);
    // The 2 does not select rule 2, which has a single line: both lines of rule 1 come back,
    // because that is the rule of the latest look-up.
    EXPECT_EQ(l.dadosLinhaDesconto(2), 2);
    EXPECT_EQ(l.getCodLinhaDesconto(), 20);
    EXPECT_EQ(l.listarLinhaDesconto(), 2);
    EXPECT_EQ(l.dadosLinhaDesconto(), 2);
    l.buscarLinhaDesconto(99);
    // The rule in force is now 99, which has no lines. Reopening the list answers -1, whereas
    // buscarLinhaDesconto answers 0 for the same rule.
    EXPECT_EQ(l.listarLinhaDesconto(), -1);
}

TEST_F(Descontos, CategoryAndLaboratoryRowsOfARule)
{
    regra(1, 1, 4);
    regra(2, 1, 5);
    inserir(QStringLiteral("CATEGORIA"), {{QStringLiteral("CODCATEGORIA"), 2}});
    inserir(QStringLiteral("CATEGORIADESCONTO"),
            {{QStringLiteral("CODCATEGORIADESCONTO"), 1}, {QStringLiteral("CODDESCONTO"), 1}, {QStringLiteral("CODCATEGORIA"), 1},
             {QStringLiteral("DESCONTO"), 4}, {QStringLiteral("DESCONTOFINANCEIRO"), 1}, {QStringLiteral("QUANTIDADEMINIMA"), 3}});
    inserir(QStringLiteral("CATEGORIADESCONTO"),
            {{QStringLiteral("CODCATEGORIADESCONTO"), 2}, {QStringLiteral("CODDESCONTO"), 1}, {QStringLiteral("CODCATEGORIA"), 2},
             {QStringLiteral("DESCONTO"), QStringLiteral("6.5")}});
    inserir(QStringLiteral("LABORATORIODESCONTO"),
            {{QStringLiteral("CODLABORATORIODESCONTO"), 1}, {QStringLiteral("CODDESCONTO"), 2},
             {QStringLiteral("CODLABORATORIO"), 1}, {QStringLiteral("DESCONTOFINANCEIRO"), QStringLiteral("2.5")},
             {QStringLiteral("QUANTIDADEMINIMA"), 7}});

    CategoriaDesconto c(1);
    // Created after c and before c is used: opening the empty list of rule 2 must not disturb the
    // rows c already has.
    CategoriaDesconto nenhuma(2);
    EXPECT_EQ(nenhuma.quantidade(), 0);
    EXPECT_FALSE(nenhuma.localizarCategoria(1));
    EXPECT_EQ(c.quantidade(), 2);   // its own rows, whatever another object opened
    // Finding a category also copies its row, so the getters below change from 6.50 to 4.00 as the
    // search moves.
    ASSERT_TRUE(c.localizarCategoria(2));
    EXPECT_EQ(c.getDesconto(), centavos(650));
    ASSERT_TRUE(c.localizarCategoria(1));
    EXPECT_EQ(c.getDesconto(), centavos(400));
    EXPECT_EQ(c.getDescontoFinanceiro(), centavos(100));
    EXPECT_EQ(c.getQuantidadeMinima(), 3);
    EXPECT_FALSE(c.localizarCategoria(3));
    // Without a rule the object simply has no rows.
    EXPECT_EQ(CategoriaDesconto().quantidade(), 0);

    LaboratorioDesconto l(2);
    EXPECT_EQ(l.quantidade(), 1);
    // Laboratory 2 has no row in this rule, and a failed search does not stop the next one from
    // finding laboratory 1.
    EXPECT_FALSE(l.localizarLaboratorio(2));
    ASSERT_TRUE(l.localizarLaboratorio(1));
    EXPECT_EQ(l.getDescontoFinanceiro(), centavos(250));
    EXPECT_EQ(l.getQuantidadeMinima(), 7);
    EXPECT_EQ(LaboratorioDesconto(1).quantidade(), 0);
}

} // namespace
