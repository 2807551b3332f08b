// The procedures that re-discount the price list for a condition: discount
// pointers by priority and granularity, the single discount-and-term list
// and its cache, the item discounts, the billing coefficient and the TELVANO
// edition's discount factors.

#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

namespace {

// Calls the stored procedures that rewrite the price list for a purchase mode and billing type,
// and reads the list back after each call. The helpers insert price rows, discounts and terms
// whose values differ, so a result shows which source was used. SYSPARAM holds the condition last
// applied, and some procedures do nothing when it is asked for again, so a test that repeats a
// call must change the condition or reset that row. Each test is run once per database user.
class ConditionProceduresTest : public testsupport::DatabaseTestForEachUser
{
protected:
    void SetUp() override
    {
        // Comes first because the inserts below go through the connection of the base fixture.
        DatabaseTestForEachUser::SetUp();
        insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}});
        insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 2}});
        insert("CATEGORIA", {{"CODCATEGORIA", 1}});
        insert("CATEGORIA", {{"CODCATEGORIA", 2}});
        insert("LABORATORIO", {{"CODLABORATORIO", 1}});
        insert("LABORATORIO", {{"CODLABORATORIO", 3}});
        // All five products have category 1 and laboratory 1. Tests give some price rows other
        // values, so a discount that still reaches them was matched on the price row and not on
        // the product.
        for (int p = 1; p <= 5; ++p)
            insert("PRODUTO", {{"CODPRODUTO", p}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 1}});
    }
    // Cost 99.00, discount 50.00 and term 99 are leftovers that a recomputation has to replace, so
    // a column it misses is noticed. The historic cost 10.00 is the base from which the cost is
    // derived.
    void priceRow(int product, int category = 1, int lab = 1, const QString &line = {})
    {
        // An empty line is written as null, not as an empty text.
        insert("PRECOPRODUTO", {{"CODPRODUTO", product}, {"CODCATEGORIA", category}, {"CODLABORATORIO", lab},
                                {"CODLINHA", line.isEmpty() ? QVariant() : QVariant(line)},
                                {"PRECOCUSTO", "99.00"}, {"PRECOCUSTOHISTORICO", "10.00"}, {"DESCONTO", "50.00"},
                                {"PRAZO", 99}, {"PROMOCAO", 0}});
    }
    // One number is the key of both the discount and its search row, which ties it to a mode and
    // to billing type 1. The financial discount is fixed at 0.50, so a result of 0.50 points to
    // that column.
    void discount(int code, int granularity, int priority, int mode, const QString &value = "0.00")
    {
        insert("DESCONTO", {{"CODDESCONTO", code}, {"GRANULARIDADE", granularity}, {"PRIORIDADE", priority},
                            {"DESCONTO", value}, {"DESCONTOFINANCEIRO", "0.50"}});
        insert("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", code}, {"CODDESCONTO", code},
                                    {"CODFORMADECOMPRA", mode}, {"CODTIPOFATURAMENTO", 1}});
    }
    // The priority is a variant so that a test can pass null. Values 1.00 and 2.00 here, against
    // 3.00 and 4.00 in termItem, tell both the level and the column a result came from.
    void termDiscount(int code, int granularity, const QVariant &priority, int mode, int term)
    {
        insert("DESCONTOPRAZO", {{"CODDESCONTOPRAZO", code}, {"GRANULARIDADE", granularity},
                                 {"PRIORIDADE", priority}, {"PRAZOINICIAL", term}, {"DESCONTO", "1.00"},
                                 {"DESCONTOFINANCEIRO", "2.00"}, {"TIPOPRAZO", 1}});
        insert("PESQUISADESCONTOPRAZO", {{"CODPESQUISADESCONTOPRAZO", code}, {"CODDESCONTOPRAZO", code},
                                         {"CODFORMADECOMPRA", mode}, {"CODTIPOFATURAMENTO", 1}});
    }
    void termItem(int code, int termDiscount, int product, int term)
    {
        insert("ITEMDESCONTOPRAZO", {{"CODITEMDESCONTOPRAZO", code}, {"CODDESCONTOPRAZO", termDiscount},
                                     {"CODPRODUTO", product}, {"PRAZO", term}, {"DESCONTO", "3.00"},
                                     {"DESCONTOFINANCEIRO", "4.00"}, {"QUANTIDADEMINIMA", 0}});
    }
    // "product term promotion discount" per row.
    QStringList list()
    {
        // The discount is cast to text so that its two decimals are part of the comparison.
        return column("SELECT CODPRODUTO || ' ' || PRAZO || ' ' || PROMOCAO || ' ' || "
                      "CAST(DESCONTO AS VARCHAR(12)) FROM PRECOPRODUTO ORDER BY CODPRODUTO");
    }
};

// Higher priorities are applied last and win; each granularity reaches its
// rows; discounts without priority count only when no other applies; the
// cost returns to the loaded one and takes the billing coefficient.
TEST_P(ConditionProceduresTest, PointerDiscountsByPriorityAndGranularity)
{
    // The coefficient is a text, here with a decimal comma: 10.00 x 1.10 gives the 11.00 expected
    // below.
    exec("UPDATE TIPOFATURAMENTO SET COEFICIENTEAUMENTO = '1,10' WHERE CODTIPOFATURAMENTO = 1");
    // The discount type selects the column: 1 takes DESCONTO, 2 takes DESCONTOFINANCEIRO.
    insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 1}, {"TIPODESCONTO", 1}});
    insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 2}, {"TIPODESCONTO", 2}});
    priceRow(1, 1, 1, "L1");
    priceRow(2, 2, 1);
    priceRow(3, 1, 3);
    priceRow(4, 1, 1, "L4");
    priceRow(5, 2, 1);
    // Granularity 1 covers every row, so each product starts at 1.00 and keeps it unless a higher
    // priority reaches it.
    discount(1, 1, 1, 1, "1.00");
    // Granularity 4 takes its values from the category rows, so the 0.00 given here must not
    // appear in the result.
    discount(2, 4, 2, 1, "0.00");
    insert("CATEGORIADESCONTO", {{"CODCATEGORIADESCONTO", 1}, {"CODDESCONTO", 2}, {"CODCATEGORIA", 2},
                                 {"DESCONTO", "2.00"}});
    discount(3, 5, 3, 1);
    insert("LABORATORIODESCONTO", {{"CODLABORATORIODESCONTO", 1}, {"CODDESCONTO", 3}, {"CODLABORATORIO", 3},
                                   {"DESCONTO", "3.00"}});
    discount(4, 6, 4, 1);
    insert("LINHADESCONTO", {{"CODLINHADESCONTO", 1}, {"CODDESCONTO", 4}, {"CODLINHA", "L4"}, {"NIVEL", 1},
                             {"DESCONTO", "4.00"}, {"QUANTIDADEMINIMA", 0}});
    // A row of level 2 for the line of product 1. That product ends at 1.00 and not 9.00, so this
    // level is not applied.
    insert("LINHADESCONTO", {{"CODLINHADESCONTO", 2}, {"CODDESCONTO", 4}, {"CODLINHA", "L1"}, {"NIVEL", 2},
                             {"DESCONTO", "9.00"}, {"QUANTIDADEMINIMA", 0}});
    // Product 5 is also in category 2, so it goes from 1.00 to 2.00 and then, by the item discount
    // of priority 5, to 5.00.
    discount(5, 2, 5, 1);
    insert("ITEMDESCONTO", {{"CODITEMDESCONTO", 1}, {"CODDESCONTO", 5}, {"CODPRODUTO", 5}, {"DESCONTO", "5.00"}});
    discount(6, 1, 0, 1, "6.00");  // without priority: other discounts apply
    discount(7, 1, 0, 2, "7.00");  // the only discount of mode 2, financial type

    struct Case { int mode; QStringList expected; };
    const QList<Case> cases = {
        {1, {"1 1 1.00", "2 1 2.00", "3 1 3.00", "4 1 4.00", "5 1 5.00"}},
        {2, {"1 1 0.50", "2 1 0.50", "3 1 0.50", "4 1 0.50", "5 1 0.50"}},
    };
    // Mode 2 starts from the list mode 1 left behind. Reading 0.50 on all five rows shows that the
    // earlier discounts were cleared first.
    for (const Case &c : cases) {
        exec("EXECUTE PROCEDURE APLICA_DESCONTO_APONTADOR(1, 1, :M)", {{"M", c.mode}});
        // The term is left out of this query because these discounts carry none, and the expected
        // texts have no place for it.
        EXPECT_EQ(column("SELECT CODPRODUTO || ' ' || PROMOCAO || ' ' || CAST(DESCONTO AS VARCHAR(12)) "
                         "FROM PRECOPRODUTO ORDER BY CODPRODUTO"),
                  c.expected)
            << c.mode;
        // Still 11.00 after the second call: the coefficient is applied to the historic cost and
        // does not build up to 12.10.
        EXPECT_EQ(column("SELECT DISTINCT CAST(PRECOCUSTO AS VARCHAR(12)) FROM PRECOPRODUTO"), QStringList({"11.00"}));
        EXPECT_EQ(rows("SELECT TIPOFATURAMENTO, FORMADECOMPRA FROM SYSPARAM"), QList<QVariantList>({{1, c.mode}}));
    }
}

TEST_P(ConditionProceduresTest, TheCoefficientTextGivesTheCostPrice)
{
    priceRow(1);
    // Point and comma both work as decimal mark and blanks around the number are ignored. Zero,
    // text that is no number and null all count as a factor of 1, which leaves the cost at 10.00.
    const QList<std::pair<QVariant, QString>> cases = {
        {"1.5", "15.00"}, {"1,25", "12.50"}, {" 0.333 ", "3.33"}, {"0", "10.00"}, {"abc", "10.00"}, {QVariant(), "10.00"},
    };
    for (const auto &[text, cost] : cases) {
        exec("UPDATE TIPOFATURAMENTO SET COEFICIENTEAUMENTO = :C WHERE CODTIPOFATURAMENTO = 1", {{"C", text}});
        exec("EXECUTE PROCEDURE APLICA_COEFICIENTE_AUMENTO(1)");
        // Each case starts again from the historic 10.00, so 1,25 gives 12.50 although the case
        // before it left 15.00. The procedure also clears the discount and the promotion mark.
        EXPECT_EQ(rows("SELECT CAST(PRECOCUSTO AS VARCHAR(12)), CAST(DESCONTO AS VARCHAR(12)), PROMOCAO "
                       "FROM PRECOPRODUTO"),
                  QList<QVariantList>({{cost, "0.00", 0}}))
            << text.toString().toStdString();
    }
}

TEST_P(ConditionProceduresTest, TheSingleTermListAppliesTheHighestPriorityLastAndIsCached)
{
    // Type 2 makes the list use the financial values, 2.00 for the whole list and 4.00 for an
    // item.
    insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 1}, {"TIPODESCONTO", 2}});
    priceRow(1);
    priceRow(2);
    priceRow(3);
    termDiscount(1, 1, 1, 1, 30);
    // The header has term 0 because with granularity 2 the term comes from the item row, here 60
    // for product 2.
    termDiscount(2, 2, 2, 1, 0);
    termItem(1, 2, 2, 60);
    termDiscount(3, 3, 3, 1, 90);  // a granularity the list does not use
    termDiscount(4, 2, QVariant(), 1, 0);
    termItem(2, 4, 3, 15);         // without priority: applied first, then overwritten
    exec("EXECUTE PROCEDURE ATUDESCONTOPRAZOUNICO(1, 1)");
    // Product 2 gets 30 from priority 1 and then 60 from priority 2. Product 3 gets 15 from the
    // entry without priority and then 30, which stays.
    const QStringList expected = {"1 30 1 2.00", "2 60 1 4.00", "3 30 1 2.00"};
    EXPECT_EQ(list(), expected);
    EXPECT_EQ(rows("SELECT TIPOFATURAMENTO, FORMADECOMPRA FROM SYSPARAM"), QList<QVariantList>({{1, 1}}));

    // The same condition again changes nothing; another one recomputes.
    exec("UPDATE PRECOPRODUTO SET PRAZO = 7");
    exec("EXECUTE PROCEDURE ATUDESCONTOPRAZOUNICO(1, 1)");
    // The 7 is a marker written by hand; finding it untouched means the repeated call did not
    // recompute the list.
    EXPECT_EQ(column("SELECT DISTINCT PRAZO FROM PRECOPRODUTO"), QStringList({"7"}));
    // No term discount exists for this condition, so a recomputation clears term, promotion and
    // discount on every row.
    exec("EXECUTE PROCEDURE ATUDESCONTOPRAZOUNICO(1, 2)");
    EXPECT_EQ(list(), QStringList({"1 0 0 0.00", "2 0 0 0.00", "3 0 0 0.00"}));
}

// The edition's variant writes the discount only when the mode's flag is 2,
// or the customer's and the mode's are both 1; its cache holds the customer.
TEST_P(ConditionProceduresTest, TheEditionsTermListWritesTheDiscountByTheFlags)
{
    priceRow(1);
    struct Case { int modeFlag; int customerFlag; const char *expected; };
    // Term 30 and the promotion mark are written in all four cases. Just the discount depends on
    // the flags: mode flag 2 is enough alone, 1 needs the customer's 1 as well, and a customer
    // flag of 1 does nothing when the mode's is 0.
    const QList<Case> cases = {{2, 0, "1 30 1 1.00"}, {1, 1, "1 30 1 1.00"}, {1, 0, "1 30 1 0.00"}, {0, 1, "1 30 1 0.00"}};
    int customer = 0;
    for (const Case &c : cases) {
        // The counter is also the code of the mode and of the term discount. A new number each
        // round gives a condition that is not cached, so no reset is needed.
        ++customer;
        insert("CLIENTE", {{"CODCLIENTE", customer}, {"FLAGDESCONTO", c.customerFlag}});
        insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", customer}, {"TIPODESCONTO", 1}, {"FLAGDESCONTO", c.modeFlag}});
        termDiscount(customer, 1, 1, customer, 30);
        exec("EXECUTE PROCEDURE ATUDESCONTOPRAZOUNICO_SAP(:C, :C, 1)", {{"C", customer}});
        EXPECT_EQ(list(), QStringList({c.expected})) << c.modeFlag << ' ' << c.customerFlag;
        EXPECT_EQ(rows("SELECT CLIENTE, FORMADECOMPRA, TIPOFATURAMENTO FROM SYSPARAM"),
                  QList<QVariantList>({{customer, customer, 1}}));
    }
    // Same mode and billing type, another customer: recomputed.
    exec("UPDATE PRECOPRODUTO SET PRAZO = 7");
    insert("CLIENTE", {{"CODCLIENTE", 9}, {"FLAGDESCONTO", 1}});
    // Mode 4 is the last one of the loop, with flag 0, so the discount remains 0.00 in spite of
    // the customer's flag. The term going from 7 back to 30 is the proof of recomputation.
    exec("EXECUTE PROCEDURE ATUDESCONTOPRAZOUNICO_SAP(9, 4, 1)");
    EXPECT_EQ(list(), QStringList({"1 30 1 0.00"}));
}

TEST_P(ConditionProceduresTest, WhetherAProductHasASingleTerm)
{
    insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 1}});
    insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", 2}});
    termDiscount(1, 2, 5, 1, 0);
    termItem(1, 1, 1, 30);
    // Covers every product of mode 1, which is why product 2 has a term there without an item row
    // of its own.
    termDiscount(2, 1, 3, 1, 30);
    termDiscount(3, 2, 5, 2, 0);
    termItem(2, 3, 1, 30);
    // Each entry is mode, product and answer. Mode 2 has just the item row for product 1, so
    // product 2 gives 0; mode 3 has no discounts at all and gives 0 too.
    const QList<std::tuple<int, int, int>> cases = {{1, 1, 1}, {1, 2, 1}, {2, 1, 1}, {2, 2, 0}, {3, 1, 0}};
    for (const auto &[mode, product, expected] : cases)
        EXPECT_EQ(scalar("EXECUTE PROCEDURE VERIFICAPRODUTODESCPRAZOUNICO(:M, 1, :P)", {{"M", mode}, {"P", product}})
                      .toInt(),
                  expected)
            << mode << ' ' << product;
}

TEST_P(ConditionProceduresTest, ItemDiscountsByTheModesDiscountType)
{
    priceRow(1);
    priceRow(2);
    // Type 1 takes 5.00, type 2 takes the financial 0.50, and type 3 marks the promotion but
    // leaves the discount at 0.00. The term stays 99 because this procedure does not write it,
    // while product 2 loses its old 50.00.
    const QList<std::pair<int, QStringList>> cases = {
        {1, {"1 99 1 5.00", "2 99 0 0.00"}},
        {2, {"1 99 1 0.50", "2 99 0 0.00"}},
        {3, {"1 99 1 0.00", "2 99 0 0.00"}},
    };
    // The type doubles as the code of the mode, the discount and the item, so each round has a
    // mode of its own with a single discount.
    for (const auto &[type, expected] : cases) {
        insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", type}, {"TIPODESCONTO", type}});
        discount(type, 2, 1, type);
        insert("ITEMDESCONTO", {{"CODITEMDESCONTO", type}, {"CODDESCONTO", type}, {"CODPRODUTO", 1},
                                {"DESCONTO", "5.00"}, {"DESCONTOFINANCEIRO", "0.50"}});
        exec("EXECUTE PROCEDURE ATUALIZADESCONTOPRECOPRODUTO(:M, 1)", {{"M", type}});
        EXPECT_EQ(list(), expected) << type;
    }
}

// Factor 1; per (group, operator) the greatest discount; "+" subtracts, "*"
// multiplies by (1 - discount); two decimals after each step.
TEST_P(ConditionProceduresTest, TelvanoFactorsOfTheValidRules)
{
    priceRow(1);
    const QDate today = QDate::currentDate();
    // In branch and CEP range, -1 means no restriction. The last field is the distance from today
    // to the end date: 0 still counts as valid, -1 is expired.
    struct Rule { int group; const char *op; const char *value; int branch; int cepFrom; int cepTo; int daysToEnd; };
    struct Case { QList<Rule> rules; const char *discount; };
    // The result is 100 x (1 - factor). Two rules of 0.10 with "*" give 0.90 x 0.90 = 0.81, so
    // 19.00. In the fourth case 0.85 x 0.85 = 0.7225 is cut to 0.72, which gives 28.00 where the
    // unrounded factor would give 27.75.
    const QList<Case> cases = {
        {{{1, "*", "0.10", -1, -1, -1, 0}, {2, "*", "0.10", -1, -1, -1, 0}}, "19.00"},
        {{{1, "+", "0.10", -1, -1, -1, 0}, {1, "+", "0.05", 1, -1, -1, 0}}, "10.00"},
        {{{1, "+", "0.10", -1, -1, -1, 0}, {2, "*", "0.50", -1, 4000, 6000, 1}}, "55.00"},
        {{{1, "*", "0.15", -1, -1, -1, 0}, {2, "*", "0.15", -1, -1, -1, 0}}, "28.00"},
        // another branch, a CEP outside the range, an expired rule
        {{{1, "+", "0.10", 2, -1, -1, 0}, {2, "+", "0.10", -1, 6000, 7000, 0}, {3, "+", "0.10", -1, -1, -1, -1}},
         "0.00"},
    };
    for (const Case &c : cases) {
        exec("DELETE FROM DESCONTOF");
        // All cases use the same arguments, so the remembered condition has to be broken here;
        // otherwise the procedure would keep the list of the case before.
        exec("UPDATE SYSPARAM SET TIPOFATURAMENTO = 0");
        int code = 0;
        for (const Rule &r : c.rules)
            insert("DESCONTOF", {{"CODDESCONTOF", ++code}, {"CODDESCONTOFFORNEC", QString::number(code)},
                                 {"GRUPO", r.group}, {"OPERADOR", r.op}, {"DESCONTO", r.value},
                                 {"DATAINICIAL", today.addDays(-5)}, {"DATAFINAL", today.addDays(r.daysToEnd)},
                                 {"CODFORMADECOMPRA", -1}, {"CODTIPOFATURAMENTO", 1}, {"CODFILIAL", r.branch},
                                 {"CEPINICIAL", r.cepFrom}, {"CEPFINAL", r.cepTo}, {"DATAATUALIZACAO", QDateTime::currentDateTime()}});
        exec("EXECUTE PROCEDURE ATUALIZADESCONTOTELVANO(1, 1, 1, 5000)");
        // The promotion mark is 1 even in the case where no rule is valid and the discount is
        // 0.00.
        EXPECT_EQ(list(), QStringList({QStringLiteral("1 0 1 %1").arg(c.discount)})) << c.discount;
    }
    // The same condition again keeps the list as it is.
    exec("UPDATE PRECOPRODUTO SET DESCONTO = 3");
    exec("EXECUTE PROCEDURE ATUALIZADESCONTOTELVANO(1, 1, 1, 5000)");
    EXPECT_EQ(list(), QStringList({"1 0 1 3.00"}));
}

TEST_P(ConditionProceduresTest, TelvanoFactorOfOneItem)
{
    const QDate today = QDate::currentDate();
    // Empty texts and -1 leave a field open, so each rule is limited by just the fields it fills
    // in.
    struct Rule { int group; const char *line; int category; int product; const char *clientGroup; int minimum; };
    const QList<Rule> rules = {
        {1, "", -1, 7, "", 10},     // 10 % for product 7 from 10 units
        {2, "L1", -1, -1, "", 0},   // 20 % for line L1
        {3, "", 5, -1, "B", 0},     // 30 % for category 5 and client group B
    };
    int code = 0;
    for (const Rule &r : rules) {
        ++code;
        // The discount is built from the rule's number: 1 gives 0.1, 2 gives 0.2, 3 gives 0.3.
        // This works for single digits; a tenth rule would read 0.10 and equal the first.
        insert("DESCONTOF", {{"CODDESCONTOF", code}, {"CODDESCONTOFFORNEC", QString::number(code)}, {"GRUPO", r.group},
                             {"OPERADOR", "*"}, {"DESCONTO", QStringLiteral("0.%1").arg(code)},
                             {"DATAINICIAL", today}, {"DATAFINAL", today}, {"CODLINHA", r.line},
                             {"CODCATEGORIA", r.category}, {"CODPRODUTO", r.product}, {"GRUPOCLIENTE", r.clientGroup},
                             {"QUANTIDADEMINIMA", r.minimum}, {"CODFORMADECOMPRA", -1}, {"CODTIPOFATURAMENTO", -1},
                             {"CODFILIAL", -1}, {"CEPINICIAL", -1}, {"DATAATUALIZACAO", QDateTime::currentDateTime()}});
    }
    struct Case { int product; const char *line; const char *clientGroup; int category; int quantity; const char *result; };
    // The first two cases show that the minimum is inclusive: 9 units give nothing, 10 give 10.00.
    // The last has category 5 but client group A, so the third rule fails, and line L2 misses the
    // second.
    const QList<Case> cases = {
        {7, "", "A", 1, 9, "0.00"},
        {7, "", "A", 1, 10, "10.00"},
        {7, "L1", "A", 1, 10, "28.00"},   // 0.90 x 0.80 = 0.72
        {8, "L1", "B", 5, 1, "44.00"},    // 0.80 x 0.70 = 0.56
        {8, "L2", "A", 5, 1, "0.00"},
    };
    // The procedure is read with a select and returns the discount directly. No price row is
    // inserted in this test, so the result cannot come from the price list.
    for (const Case &c : cases)
        EXPECT_EQ(scalar("SELECT CAST(RESULT AS VARCHAR(12)) FROM ATUALIZADESCONTOTELVANOITEM(:P, :L, 1, 1, 5000, :G, :C, 1, :Q)",
                         {{"P", c.product}, {"L", c.line}, {"G", c.clientGroup}, {"C", c.category}, {"Q", c.quantity}})
                      .toString(),
                  QString(c.result))
            << c.product << ' ' << c.line << ' ' << c.quantity;
}

// A TEST_P body runs only when its suite is given parameters, and this line supplies the users. It
// has to name the fixture the tests above are written for.
Q_TEST_FOR_EACH_USER(ConditionProceduresTest);

} // namespace
