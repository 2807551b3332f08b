// The procedures that fill the price list PRECOPRODUTO: the price-group list
// of a customer and branch (stock colour, price change, mix discounts, the
// count in SYSPARAM) and the product dictionary without prices.

#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

namespace {

// Sets up one customer, one branch and the links from them to a price group, then has each test
// add products, fill PRECOPRODUTO through a procedure and read the table back.
// ATUALIZA_PRECOPRODUTO finds the prices through the customer-branch link and its price group, and
// the stock through the branch's stock group. ATUALIZA_PRECOPRODUTO_SAP takes no arguments and
// needs no price rows. Either one replaces the earlier list and writes the new row count to
// SYSPARAM, so tests can call them repeatedly without clearing anything.
class PriceListProceduresTest : public testsupport::DatabaseTestForEachUser
{
protected:
    void SetUp() override
    {
        DatabaseTestForEachUser::SetUp();
        insert("CATEGORIA", {{"CODCATEGORIA", 1}, {"CODCATEGORIAFORNEC", "CAT1"}});
        // The description is 60 characters long so that the cut to 40 in the price list can be
        // checked.
        insert("LABORATORIO", {{"CODLABORATORIO", 1}, {"DESCRICAO", QString(60, QChar('L'))}, {"REMOVIDO", 0}});
        insert("LABORATORIO", {{"CODLABORATORIO", 2}, {"REMOVIDO", 1}});
        insert("CLIENTE", {{"CODCLIENTE", 1}});
        // Stock counts for this branch only when it is stored under group 33; one case puts it
        // under 34 to show this.
        insert("FILIAL", {{"CODFILIAL", 1}, {"CODGRUPOESTOQUE", 33}});
        insert("GRUPOPRECO", {{"CODGRUPOPRECO", 11}});
        insert("GRUPOPRECO", {{"CODGRUPOPRECO", 12}});
        insert("CLIENTEFILIAL", {{"CODCLIENTEFILIAL", 1}, {"CODCLIENTE", 1}, {"CODFILIAL", 1}});
        // This row is what makes price group 11 valid for the customer and branch. Group 12 exists
        // but is not linked, so its prices must stay out of the list.
        insert("CLIENTEFILIALGRUPOPRECO", {{"CODCLIENTEFILIALGRUPOPRECO", 1}, {"CODCLIENTEFILIAL", 1},
                                           {"CODGRUPOPRECO", 11}});
    }

    // A product of laboratory `lab` with one price in `group`.
    void product(int code, int group, const QString &sale, const QVariant &previous, int lab = 1, int active = 1)
    {
        // The date 1900-01-01 acts as no deactivation at all: products carrying it are listed,
        // while a date three days ago keeps a product out of the dictionary. The colour is the
        // product's own and shows only when stock is available.
        insert("PRODUTO", {{"CODPRODUTO", code}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", lab},
                           {"ESTADOATIVACAO", active}, {"REMOVIDO", 0}, {"COREXIBICAO", "00FF00FF"},
                           {"DATADESATIVACAO", QDate(1900, 1, 1)}});
        insert("PRECO", {{"CODPRECO", 100 + code}, {"CODPRECOFORNEC", QString::number(code)},
                         {"CODGRUPOPRECO", group}, {"CODPRODUTO", code},
                         {"PRECOVENDA", sale}, {"PRECOVENDAANTERIOR", previous}, {"PRECOCUSTO", "7.35"},
                         {"PISCOFINS", "1.10"}, {"DATAATUALIZACAO", QDateTime(QDate(2026, 1, 2), QTime(0, 0))}});
    }
    void stock(int code, int group, const QVariant &amount, const QVariant &situation)
    {
        // The key combines product and last digit of the group, for example 1013 for product 1 in
        // group 33 and 1054 for product 5 in group 34, so rows of both groups cannot collide.
        insert("ESTOQUE", {{"CODESTOQUE", 1000 + code * 10 + group % 10}, {"CODPRODUTO", code},
                           {"CODGRUPOESTOQUE", group}, {"ESTOQUE", amount}, {"SITUACAOESTOQUE", situation}});
    }
};

TEST_P(PriceListProceduresTest, OneRowPerPriceOfTheGroupWithStockColourAndPriceChange)
{
    // A stock group of 0 means that no stock row is added, and a null pointer as previous price is
    // stored as null.
    struct Case { int code; QVariant amount; QVariant situation; int stockGroup; const char *previous; const char *expected; };
    // The percentage is the change from the previous price to 10.00: from 8.00 it is 2 / 8 =
    // 25.00, from 12.50 it is -2.5 / 12.5 = -20.00, and from 3.00 it is 233.33. A previous price
    // of 0 or null gives 0.00 instead of a division. The product keeps its own colour when stock
    // is above 0 and the situation is not 'N'; a null situation does not block it, as case 6
    // shows.
    const QList<Case> cases = {
        // code, stock, situation, stock group, previous price -> ESTOQUE COREXIBICAO PERCENTUAL
        {1, 5, "S", 33, "8.00", "5 00FF00FF 25.00"},
        {2, QVariant(), QVariant(), 0, "0.00", "- 003737FF 0.00"},  // no stock row
        {3, 0, "S", 33, nullptr, "0 003737FF 0.00"},                // no previous price
        {4, 7, "N", 33, "12.50", "7 003737FF -20.00"},
        {5, 9, "S", 34, "10.00", "- 003737FF 0.00"},                // stock of another group only
        {6, 4, QVariant(), 33, "3.00", "4 00FF00FF 233.33"},
    };
    QStringList expected;
    for (const Case &c : cases) {
        product(c.code, 11, "10.00", c.previous ? QVariant(QString(c.previous)) : QVariant());
        if (c.stockGroup)
            stock(c.code, c.stockGroup, c.amount, c.situation);
        expected << QString::number(c.code) + ' ' + c.expected;
    }
    product(7, 11, "10.00", "1.00", 1, 0);  // inactive
    product(8, 11, "10.00", "1.00", 2);     // laboratory removed
    product(9, 12, "10.00", "1.00");        // another price group
    insert("PRECOPRODUTO", {{"CODPRODUTO", 99}});  // a row of an earlier list

    // The last three arguments are the mix mode, its count and the discount type. A count of 0
    // switches the mix off, hence the 'N' and 0.00 checked below.
    exec("EXECUTE PROCEDURE ATUALIZA_PRECOPRODUTO(1, 1, -1, 0, 1)");
    EXPECT_EQ(column("SELECT CODPRODUTO || ' ' || COALESCE(ESTOQUE, '-') || ' ' || COREXIBICAO || ' ' || "
                     "CAST(PERCENTUAL AS VARCHAR(12)) FROM PRECOPRODUTO ORDER BY CODPRODUTO"),
              expected);
    // Row numbers start at 1 again and have no gaps, although the table held an earlier row and
    // three products were left out.
    EXPECT_EQ(column("SELECT CODPRECOPRODUTO FROM PRECOPRODUTO ORDER BY 1"),
              QStringList({"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(scalar("SELECT QUANTIDADEPRECOPRODUTO FROM SYSPARAM").toInt(), 6);
    // DISTINCT reduces the list to one row only if all six agree in these columns, so a single
    // expected row checks them all.
    EXPECT_EQ(rows("SELECT DISTINCT CODGRUPOPRECO, CAST(PRECOCUSTOHISTORICO AS VARCHAR(12)), QUORVELMIX, "
                   "CAST(DESCONTOQUORVELMIX AS VARCHAR(12)), PROMOCAO, CHAR_LENGTH(DESCRICAOLABORATORIO) FROM PRECOPRODUTO"),
              QList<QVariantList>({{11, "7.35", "N", "0.00", 0, 40}}));
    // An inactive index would no longer be maintained or used by queries, so the fill must end
    // with every index of the table active.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'PRECOPRODUTO' "
                     "AND RDB$INDEX_INACTIVE = 1").toInt(), 0);
}

TEST_P(PriceListProceduresTest, TheDefaultSaleUnitAndItsStockUnit)
{
    product(1, 11, "10.00", "10.00");
    product(2, 11, "10.00", "10.00");
    insert("UNIDADEESTOQUE", {{"CODUNIDADEESTOQUE", 5}, {"CODUNIDADEESTOQUEFORNEC", "CX"}, {"REMOVIDO", 0}});
    insert("UNIDADEVENDA", {{"CODUNIDADEVENDA", 50}, {"CODPRODUTO", 1}, {"CODUNIDADEESTOQUE", 5},
                            {"FLAGUNIDADEPADRAO", 1}, {"REMOVIDO", 0}});
    // Product 2 has a sale unit that is not the default. The product must still be listed, with
    // both unit columns null, rather than take this unit or disappear.
    insert("UNIDADEVENDA", {{"CODUNIDADEVENDA", 51}, {"CODPRODUTO", 2}, {"CODUNIDADEESTOQUE", 5},
                            {"FLAGUNIDADEPADRAO", 0}, {"REMOVIDO", 0}});
    exec("EXECUTE PROCEDURE ATUALIZA_PRECOPRODUTO(1, 1, -1, 0, 1)");
    EXPECT_EQ(rows("SELECT CODPRODUTO, CODUNIDADEVENDA, CODUNIDADEESTOQUEFORNEC FROM PRECOPRODUTO ORDER BY 1"),
              QList<QVariantList>({{1, 50, "CX"}, {2, QVariant(), QVariant()}}));
}

TEST_P(PriceListProceduresTest, WithoutAValidPriceGroupTheListIsEmpty)
{
    product(1, 11, "10.00", "10.00");
    exec("EXECUTE PROCEDURE ATUALIZA_PRECOPRODUTO(1, 1, -1, 0, 1)");
    // The list has to hold a row first, otherwise the later count of 0 would not show that the
    // second call empties it. ASSERT ends the test here if that fails.
    ASSERT_EQ(count("PRECOPRODUTO"), 1);
    exec("DELETE FROM CLIENTEFILIALGRUPOPRECO");
    exec("EXECUTE PROCEDURE ATUALIZA_PRECOPRODUTO(1, 1, -1, 0, 1)");
    EXPECT_EQ(count("PRECOPRODUTO"), 0);
    // The stored count has to follow down to 0 as well, not keep the 1 of the previous fill.
    EXPECT_EQ(scalar("SELECT QUANTIDADEPRECOPRODUTO FROM SYSPARAM").toInt(), 0);
}

// The mix mode's items: type 1 takes the financial discount, type 2 the
// commercial one, any other type and a count of 0 change nothing.
TEST_P(PriceListProceduresTest, MixDiscountsByDiscountType)
{
    product(1, 11, "10.00", "10.00");
    product(2, 11, "10.00", "10.00");
    insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}});
    insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 7}});
    insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 8}});
    insert("DESCONTO", {{"CODDESCONTO", 1}, {"GRANULARIDADE", 2}});
    insert("DESCONTO", {{"CODDESCONTO", 2}, {"GRANULARIDADE", 2}});
    // Mode 7 leads to the discount of product 1 and mode 8 to that of product 2. Only mode 7 is
    // passed to the procedure, so product 2 must stay at "N 0.00" in each case.
    insert("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 1}, {"CODDESCONTO", 1}, {"CODFORMADECOMPRA", 7},
                                {"CODTIPOFATURAMENTO", 1}});
    insert("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", 2}, {"CODDESCONTO", 2}, {"CODFORMADECOMPRA", 8},
                                {"CODTIPOFATURAMENTO", 1}});
    // The two values differ, so the result tells which one was taken: 2.25 for type 1 and 4.50 for
    // type 2.
    insert("ITEMDESCONTO", {{"CODITEMDESCONTO", 1}, {"CODDESCONTO", 1}, {"CODPRODUTO", 1}, {"DESCONTO", "4.50"},
                            {"DESCONTOFINANCEIRO", "2.25"}});
    insert("ITEMDESCONTO", {{"CODITEMDESCONTO", 2}, {"CODDESCONTO", 2}, {"CODPRODUTO", 2}, {"DESCONTO", "9.00"},
                            {"DESCONTOFINANCEIRO", "1.00"}});
    struct Case { int exists; int type; QStringList expected; };
    const QList<Case> cases = {
        {1, 1, {"1 S 2.25", "2 N 0.00"}},
        {1, 2, {"1 S 4.50", "2 N 0.00"}},
        {1, 3, {"1 N 0.00", "2 N 0.00"}},
        {0, 1, {"1 N 0.00", "2 N 0.00"}},
    };
    for (const Case &c : cases) {
        // Each call rebuilds the list, so the cases need no clean-up between them. The third case
        // also shows that the 'S' set by the second does not survive.
        exec("EXECUTE PROCEDURE ATUALIZA_PRECOPRODUTO(1, 1, 7, :E, :T)", {{"E", c.exists}, {"T", c.type}});
        EXPECT_EQ(column("SELECT CODPRODUTO || ' ' || QUORVELMIX || ' ' || CAST(DESCONTOQUORVELMIX AS VARCHAR(12)) "
                         "FROM PRECOPRODUTO ORDER BY CODPRODUTO"),
                  c.expected)
            << c.exists << ' ' << c.type;
    }
}

TEST_P(PriceListProceduresTest, TheDictionaryHoldsEveryAvailableProductWithoutPrices)
{
    const QDate today = QDate::currentDate();
    struct Case { int code; QDate deactivation; int lab; bool listed; };
    // Dates are relative to today so the cases hold on any day. The deactivation date is the first
    // day without the product: tomorrow's is still listed and today's is not. Case 5 fails only
    // because its laboratory is removed.
    const QList<Case> cases = {
        {1, QDate(1900, 1, 1), 1, true},
        {2, today.addDays(1), 1, true},
        {3, today, 1, false},
        {4, today.addDays(-3), 1, false},
        {5, QDate(1900, 1, 1), 2, false},
    };
    QStringList expected;
    for (const Case &c : cases) {
        insert("PRODUTO", {{"CODPRODUTO", c.code}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", c.lab},
                           {"ESTADOATIVACAO", 1}, {"REMOVIDO", 0}, {"DATADESATIVACAO", c.deactivation},
                           {"GRUPOSUBSORTIMENTO", "G1"}});
        // Without a price row both cost columns are 0.00, and stock situation and mix flag are
        // 'N'. The colour must be empty text and not null, because a null would wipe out the whole
        // joined line.
        if (c.listed)
            expected << QString::number(c.code) + " CAT1 G1 0.00 0.00 N N []";
    }
    exec("EXECUTE PROCEDURE ATUALIZA_PRECOPRODUTO_SAP");
    EXPECT_EQ(column("SELECT CODPRODUTO || ' ' || CODCATEGORIAFORNEC || ' ' || GRUPOSUBSORTIMENTO || ' ' || "
                     "CAST(PRECOCUSTO AS VARCHAR(12)) || ' ' || CAST(PRECOCUSTOHISTORICO AS VARCHAR(12)) || ' ' || "
                     "SITUACAOESTOQUE || ' ' || QUORVELMIX || ' [' || COREXIBICAO || ']' FROM PRECOPRODUTO ORDER BY 1"),
              expected);
    // The count covers the listed products only, 2 of the 5 inserted.
    EXPECT_EQ(scalar("SELECT QUANTIDADEPRECOPRODUTO FROM SYSPARAM").toInt(), expected.size());
}

Q_TEST_FOR_EACH_USER(PriceListProceduresTest);

} // namespace
