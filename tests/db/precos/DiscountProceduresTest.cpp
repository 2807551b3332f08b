// The discount list of an order (CARREGA_DESCONTOS_PEDIDOS) and the
// discount search limited to the listed products (BUSCA_DESCONTO).

#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Fills a small product catalogue, then lets each test add purchase modes, discounts and detail
// rows, run a stored procedure and compare the outcome with literal text lines. A mode reaches its
// discounts through PESQUISADESCONTO and a discount reaches its targets through item, laboratory
// or group rows, so the helpers are called in the order mode, discount, detail.
// CARREGA_DESCONTOS_PEDIDOS leaves its result in LISTA_DESCONTOS, which list() reads back, while
// BUSCA_DESCONTO returns rows directly and takes its products from VALIDACAO_CODPRODUTO. The
// comparisons are exact, so a surplus row fails a test just as a missing one does.
class DiscountProceduresTest : public testsupport::DatabaseTestForEachUser
{
protected:
    void SetUp() override
    {
        DatabaseTestForEachUser::SetUp();
        insert("CATEGORIA", {{"CODCATEGORIA", 1}});
        insert("CATEGORIA", {{"CODCATEGORIA", 2}});
        insert("LABORATORIO", {{"CODLABORATORIO", 1}});
        insert("LABORATORIO", {{"CODLABORATORIO", 2}});
        insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}});
        insert("CLIENTE", {{"CODCLIENTE", 1}});
        insert("CLIENTE", {{"CODCLIENTE", 2}});
        // Products 1 and 2 are in category 1, 3 and 4 in category 2; only product 4 belongs to
        // laboratory 2. The search test counts on this split: a discount on category 1 must give
        // two rows and one on laboratory 2 a single row.
        for (int p = 1; p <= 4; ++p)
            insert("PRODUTO", {{"CODPRODUTO", p}, {"CODCATEGORIA", p <= 2 ? 1 : 2}, {"CODLABORATORIO", p == 4 ? 2 : 1}});
    }

    // A purchase mode with its distributor code, linked to `customer` (0: none).
    void mode(int code, const QString &supplierCode, int customer)
    {
        insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", code}, {"CODFORMADECOMPRAFORNEC", supplierCode}});
        // The link row reuses the mode's code as its own key, so this helper ties a mode to one
        // customer at most.
        if (customer)
            insert("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", code}, {"CODCLIENTE", customer},
                                            {"CODFORMADECOMPRA", code}});
    }
    // A discount of `granularity` and priority linked to the mode.
    void discount(int code, int granularity, const QVariant &priority, int modeCode)
    {
        // The header's own values (2.00, 1.00, 3, 50.00) differ from those the detail helpers
        // write, so a result shows whether it was read from the header or from a detail row.
        insert("DESCONTO", {{"CODDESCONTO", code}, {"GRANULARIDADE", granularity}, {"PRIORIDADE", priority},
                            {"DESCONTO", "2.00"}, {"DESCONTOFINANCEIRO", "1.00"}, {"QUANTIDADEMINIMA", 3},
                            {"VALORMINIMO", "50.00"}});
        // The search row takes the discount's code as its key, which gives each discount exactly
        // one mode here. The billing type is fixed at 1.
        insert("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", code}, {"CODDESCONTO", code},
                                    {"CODFORMADECOMPRA", modeCode}, {"CODTIPOFATURAMENTO", 1}});
    }
    // The item has a key of its own beside the discount's code, so one discount can hold several
    // items; the caller keeps the keys distinct across the whole test.
    void item(int code, int discountCode, int product, const QString &commercial, const QString &financial)
    {
        insert("ITEMDESCONTO", {{"CODITEMDESCONTO", code}, {"CODDESCONTO", discountCode}, {"CODPRODUTO", product},
                                {"DESCONTO", commercial}, {"DESCONTOFINANCEIRO", financial},
                                {"QUANTIDADEMINIMA", 2}, {"QUANTIDADEMINIMAOBRIGATORIA", 1}});
    }
    void laboratory(int code, int discountCode, int lab, const QString &commercial, const QString &financial)
    {
        insert("LABORATORIODESCONTO", {{"CODLABORATORIODESCONTO", code}, {"CODDESCONTO", discountCode},
                                       {"CODLABORATORIO", lab}, {"DESCONTO", commercial},
                                       {"DESCONTOFINANCEIRO", financial}, {"QUANTIDADEMINIMA", 4},
                                       {"VALORMINIMO", "20.00"}});
    }
    void group(int code, int discountCode, const QString &name, const QString &commercial, const QString &financial)
    {
        insert("GRUPOSUBSORTIMENTODESCONTO", {{"CODGRUPOSUBSORTIMENTODESCONTO", code}, {"CODDESCONTO", discountCode},
                                              {"GRUPOSUBSORTIMENTO", name}, {"NIVEL", 1},
                                              {"DESCONTO", commercial}, {"DESCONTOFINANCEIRO", financial}});
    }
    // LISTA_DESCONTOS as "discount priority product lab group value" lines.
    QStringList list()
    {
        // In SQL a null operand makes the whole concatenation null, so the columns that may be
        // empty are turned into '-' first. The sort makes the order predictable, and expected
        // lines must be written in the same order.
        return column("SELECT CODDESCONTO || ' ' || COALESCE(PRIORIDADE, '-') || ' ' || "
                      "COALESCE(ITEM_CODPRODUTO, '-') || ' ' || COALESCE(LAB_CODLABORATORIO, '-') || ' ' || "
                      "COALESCE(GRUPO_GRUPOSUBSORTIMENTO, '-') || ' ' || CAST(DESCONTO AS VARCHAR(12)) "
                      "FROM LISTA_DESCONTOS ORDER BY CODDESCONTO, ITEM_CODPRODUTO, LAB_CODLABORATORIO, "
                      "GRUPO_GRUPOSUBSORTIMENTO");
    }
};

// Modes whose code is the given one followed by at least one character; the
// code's "_" and "%" are plain characters.
TEST_P(DiscountProceduresTest, TheListTakesTheModesThatExtendTheConditionCode)
{
    struct Case { int code; const char *supplierCode; int customer; bool taken; };
    const QList<Case> cases = {
        {1, "A_%", 1, false},   // the code itself
        {2, "A_%9", 1, true},
        {3, "AB%9", 1, false},  // would match the code as a LIKE pattern
        {4, "A_%Z", 2, false},  // another customer's mode
        {5, "A_%_%", 1, true},
        {6, "XA_%9", 1, false},
    };
    QStringList expected;
    // Every case discounts product 1 with the same priority, so the priority rule drops none of
    // them and a missing line can only come from the choice of modes. Codes 2 and 5 remain, giving
    // "2 1 1 - - 5.00" and "5 1 1 - - 5.00". The cases must stay in rising code order because
    // list() sorts by it.
    for (const Case &c : cases) {
        mode(c.code, c.supplierCode, c.customer);
        discount(c.code, 2, 1, c.code);
        item(c.code, c.code, 1, "5.00", "0.00");
        if (c.taken)
            expected << QStringLiteral("%1 1 1 - - 5.00").arg(c.code);
    }
    insert("LISTA_DESCONTOS", {{"CODDESCONTO", 99}});  // a row of an earlier list
    exec("EXECUTE PROCEDURE CARREGA_DESCONTOS_PEDIDOS(1, 'A_%')");
    EXPECT_EQ(list(), expected);
}

// The value by granularity from the item, laboratory or group row: the
// commercial one when above 0, else the financial one when the commercial is 0.
TEST_P(DiscountProceduresTest, TheValueComesFromTheRowOfTheGranularity)
{
    // The procedure is called with 'C' below, and "C1" extends that by one character, so this one
    // mode brings in all five discounts. They share priority 1, so ties keep every row and only
    // the values are under test.
    mode(1, "C1", 1);
    discount(1, 2, 1, 1);
    item(1, 1, 1, "5.00", "0.00");
    item(2, 1, 2, "0.00", "3.00");
    item(3, 1, 3, "4.00", "2.00");
    item(4, 1, 4, "0.00", "0.00");
    discount(2, 5, 1, 1);
    laboratory(1, 2, 1, "0.00", "6.00");
    discount(3, 7, 1, 1);
    group(1, 3, "G1", "8.00", "1.00");
    // -1.00 is neither above 0 nor equal to 0, so the financial 3.00 is not used as a fallback and
    // the row is listed with 0.00.
    group(2, 3, "G2", "-1.00", "3.00");
    discount(4, 4, 1, 1);  // a granularity the list does not value
    item(5, 4, 1, "9.00", "0.00");
    // One row per combination of the discount's item, laboratory and group rows.
    discount(5, 2, 1, 1);
    // Two items and one laboratory row combine into two lines, 7.00 and 6.00. Granularity 2 reads
    // the item, so the laboratory's 1.00 never shows as the value although its code 2 appears in
    // both lines.
    item(6, 5, 1, "7.00", "0.00");
    item(7, 5, 2, "6.00", "0.00");
    laboratory(2, 5, 2, "1.00", "0.00");
    exec("EXECUTE PROCEDURE CARREGA_DESCONTOS_PEDIDOS(1, 'C')");
    EXPECT_EQ(list(), QStringList({"1 1 1 - - 5.00", "1 1 2 - - 3.00", "1 1 3 - - 4.00", "1 1 4 - - 0.00",
                                   "2 1 - 1 - 6.00", "3 1 - - G1 8.00", "3 1 - - G2 0.00", "4 1 1 - - 0.00",
                                   "5 1 1 2 - 7.00", "5 1 2 2 - 6.00"}));
}

// Per product, then laboratory, then group, only the rows of the highest
// priority stay; ties all stay; a row without priority ranks lowest.
TEST_P(DiscountProceduresTest, OnlyTheHighestPriorityOfEachTargetStays)
{
    mode(1, "C1", 1);
    // The kind selects the detail table (P item, L laboratory, G group), and the target holds a
    // numeric code or, for a group, its name. An invalid QVariant as priority is stored as null.
    struct Row { int discount; QVariant priority; char kind; QVariant target; bool stays; };
    // Priorities compete only within one target: 7 beats 5 on product 1, yet 5 is enough on
    // product 2. Discounts 6, 8 and 9 all stay with different priorities although none of them
    // names a product, so an empty target must not be treated as one shared target.
    const QList<Row> cases = {
        {1, 5, 'P', 1, false}, {2, 7, 'P', 1, true},
        {3, 5, 'P', 2, true}, {4, 5, 'P', 2, true},
        {5, 2, 'L', 1, false}, {6, 4, 'L', 1, true},
        {7, QVariant(), 'G', "G1", false}, {8, 1, 'G', "G1", true},
        {9, QVariant(), 'G', "G2", true},
    };
    QStringList expected;
    for (const Row &r : cases) {
        // The kind becomes the granularity, 2, 5 or 7, so that the value is read from the detail
        // row added next. Each discount has a single detail row, which is why its code can serve
        // as that row's key too.
        discount(r.discount, r.kind == 'P' ? 2 : r.kind == 'L' ? 5 : 7, r.priority, 1);
        if (r.kind == 'P')
            item(r.discount, r.discount, r.target.toInt(), "1.00", "0.00");
        else if (r.kind == 'L')
            laboratory(r.discount, r.discount, r.target.toInt(), "1.00", "0.00");
        else
            group(r.discount, r.discount, r.target.toString(), "1.00", "0.00");
        // The number is filled in by its own arg call and the four texts by a second one. Row 2
        // becomes "2 7 1 - - 1.00" and row 9, without priority, "9 - - - G2 1.00".
        if (r.stays)
            expected << QStringLiteral("%1 %2 %3 %4 %5 1.00")
                            .arg(r.discount)
                            .arg(r.priority.isValid() ? r.priority.toString() : "-",
                                 r.kind == 'P' ? r.target.toString() : "-", r.kind == 'L' ? r.target.toString() : "-",
                                 r.kind == 'G' ? r.target.toString() : "-");
    }
    exec("EXECUTE PROCEDURE CARREGA_DESCONTOS_PEDIDOS(1, 'C')");
    EXPECT_EQ(list(), expected);
}

// Each discount has a different granularity or detail, apart from the last one, which belongs to
// mode 2. Its code doubles as its priority, so a result line can be traced back to the rows that
// produced it.
TEST_P(DiscountProceduresTest, TheSearchCoversTheListedProductsAndEmptiesTheirList)
{
    // Neither mode is linked to a customer; the search still finds the discounts of mode 1.
    mode(1, "C1", 0);
    mode(2, "C2", 0);
    // Granularity 1 has no detail row. It is returned once, with product 0 and the header's values
    // 2.00, 1.00, 3 and 50.00.
    discount(1, 1, 1, 1);
    discount(2, 2, 2, 1);
    item(1, 2, 1, "5.00", "0.50");
    item(2, 2, 3, "5.00", "0.50");  // a product not listed
    discount(3, 3, 3, 1);
    item(3, 3, 2, "4.00", "0.00");
    // The interval belongs to item 3 and adds a second line for product 2 instead of replacing the
    // first: 4.00 from quantity 2, and 6.00 from quantity 10 with a mandatory quantity of 0.
    insert("INTERVALODESCONTOITEM", {{"CODINTERVALODESCONTOITEM", 1}, {"CODITEMDESCONTO", 3},
                                     {"QUANTIDADEMINIMA", 10}, {"DESCONTO", "6.00"}, {"DESCONTOFINANCEIRO", "0.00"}});
    discount(4, 4, 4, 1);
    insert("CATEGORIADESCONTO", {{"CODCATEGORIADESCONTO", 1}, {"CODDESCONTO", 4}, {"CODCATEGORIA", 1},
                                 {"DESCONTO", "3.00"}, {"DESCONTOFINANCEIRO", "0.00"}, {"QUANTIDADEMINIMA", 6},
                                 {"VALORMINIMO", "30.00"}});
    discount(5, 5, 5, 1);
    laboratory(1, 5, 2, "7.00", "0.00");
    discount(6, 2, 6, 2);  // another purchase mode
    item(6, 6, 1, "9.00", "0.00");

    // No column is coalesced, so a null in any of them would lose the line. The sort works on the
    // joined text, which is enough while the discount codes have one digit.
    const QString search =
        "SELECT R_CODDESCONTO || ' ' || R_GRANULARIDADE || ' ' || R_CODPRODUTO || ' ' || "
        "CAST(R_DESCONTO AS NUMERIC(10,2)) || ' ' || CAST(R_DESCONTOFINANCEIRO AS NUMERIC(10,2)) || ' ' || "
        "R_QUANTIDADEMINIMA || ' ' || R_PRIORIDADE || ' ' || R_CATEGORIA || ' ' || R_QUANTIDADEMINIMAOBRIGATORIA || "
        "' ' || CAST(R_VALORMINIMO AS NUMERIC(10,2)) FROM BUSCA_DESCONTO(1, 1, '1,2') ORDER BY 1";
    // Nothing listed: not even the discount of every product.
    EXPECT_EQ(column(search), QStringList());

    // Product 1 is listed twice to show that a duplicate does not double its lines: discounts 2
    // and 4 each return it once.
    for (int p : {1, 2, 1, 4})
        insert("VALIDACAO_CODPRODUTO", {{"CODPRODUTO", p}});
    EXPECT_EQ(column(search), QStringList({
                                  "1 1 0 2.00 1.00 3 1 0 0 50.00",
                                  "2 2 1 5.00 0.50 2 2 0 1 0.00",
                                  "3 3 2 4.00 0.00 2 3 0 1 0.00",
                                  "3 3 2 6.00 0.00 10 3 0 0 0.00",
                                  "4 4 1 3.00 0.00 6 4 1 0 30.00",
                                  "4 4 2 3.00 0.00 6 4 1 0 30.00",
                                  "5 5 4 7.00 0.00 4 5 2 0 20.00",
                              }));
    // The search uses up the product list, so a caller has to fill VALIDACAO_CODPRODUTO again
    // before each search.
    EXPECT_EQ(count("VALIDACAO_CODPRODUTO"), 0);
}

// Tests written with TEST_P run only for a suite that is instantiated with parameters, so this
// line has to stay with the fixture.
Q_TEST_FOR_EACH_USER(DiscountProceduresTest);

} // namespace
