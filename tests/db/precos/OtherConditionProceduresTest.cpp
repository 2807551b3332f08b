// The other (promotional) conditions of a customer in the VANTORIM edition,
// and the text helpers of the older discount search.

#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

// Builds five purchase modes around the condition code 'C1', one for each reason to take or leave
// a mode, and checks three procedures that look for a customer's other promotional conditions. Two
// of them return rows directly and the third fills PRODUTOS_OUTRA_CONDICAO_SAP. The shared data
// must include PRECOPRODUTO, because the laboratory, group and description of a product are taken
// from there. The last test is independent of these rows and calls the Z8 text helpers with
// literals.
class OtherConditionProceduresTest : public testsupport::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        insert("TIPOFATURAMENTO", {{"CODTIPOFATURAMENTO", 1}});
        insert("CLIENTE", {{"CODCLIENTE", 1}});
        insert("CLIENTE", {{"CODCLIENTE", 2}});
        insert("LABORATORIO", {{"CODLABORATORIO", 9}});
        insert("CATEGORIA", {{"CODCATEGORIA", 1}});
        // All seven products carry laboratory 9 here, but PRECOPRODUTO below gives it to product 6
        // alone. Only product 6 is expected from the laboratory discount, so the match has to go
        // through the price list.
        for (int p = 1; p <= 7; ++p)
            insert("PRODUTO", {{"CODPRODUTO", p}, {"CODCATEGORIA", 1}, {"CODLABORATORIO", 9}});
        // mode, distributor code, description, customer; one product discount each (product = mode)
        struct Mode { int code; const char *supplierCode; const char *description; int customer; };
        const QList<Mode> modes = {
            {1, "C1", "PROMO PELUVIA", 1},  // the condition's own code: another condition
            {2, "C1X", "Peluvia", 1},       // extends the code: the condition itself
            {3, "D9", "nox j extra", 1},
            {4, "D8", "OUTRA", 1},          // not a promotion
            {5, "E1", "PELUVIA", 2},        // another customer's
        };
        // One number serves as mode, discount, item and product code, so a product in a result
        // names the mode that brought it in.
        for (const Mode &m : modes) {
            insert("FORMADECOMPRA", {{"CODFORMADECOMPRA", m.code}, {"CODFORMADECOMPRAFORNEC", m.supplierCode},
                                     {"DESCRICAO", m.description}});
            insert("CLIENTEFORMADECOMPRA", {{"CODCLIENTEFORMADECOMPRA", m.code}, {"CODCLIENTE", m.customer},
                                            {"CODFORMADECOMPRA", m.code}});
            discount(m.code, 2, m.code);
            insert("ITEMDESCONTO", {{"CODITEMDESCONTO", m.code}, {"CODDESCONTO", m.code}, {"CODPRODUTO", m.code},
                                    {"DESCONTO", "5.00"}, {"DESCONTOFINANCEIRO", "0.00"}});
        }
        // Mode 3 also discounts laboratory 9 (financial only) and a group without value.
        discount(6, 5, 3);
        // With the commercial discount at 0.00 the financial 3.00 becomes the value, which is what
        // product 6 shows later.
        insert("LABORATORIODESCONTO", {{"CODLABORATORIODESCONTO", 1}, {"CODDESCONTO", 6}, {"CODLABORATORIO", 9},
                                       {"DESCONTO", "0.00"}, {"DESCONTOFINANCEIRO", "3.00"}});
        discount(7, 7, 3);
        insert("GRUPOSUBSORTIMENTODESCONTO", {{"CODGRUPOSUBSORTIMENTODESCONTO", 1}, {"CODDESCONTO", 7},
                                              {"GRUPOSUBSORTIMENTO", "GX"}, {"NIVEL", 1}, {"DESCONTO", "0.00"},
                                              {"DESCONTOFINANCEIRO", "0.00"}});
        // Product 6 alone has laboratory 9 and product 7 alone has group GX, so each of these two
        // discounts of mode 3 can reach exactly one product.
        for (int p = 1; p <= 7; ++p)
            insert("PRECOPRODUTO", {{"CODPRODUTO", p}, {"DESCRICAO", QStringLiteral("P%1").arg(p)},
                                    {"CODLABORATORIO", p == 6 ? 9 : 1}, {"GRUPOSUBSORTIMENTO", QString(p == 7 ? "GX" : "G0")},
                                    {"ESTADOATIVACAO", 1}, {"DATADESATIVACAO", QDate(1900, 1, 1)}});
    }
    void discount(int code, int granularity, int mode)
    {
        // The priority is 10 plus the code, so it cannot be mistaken for a code in a result:
        // discount 3 has priority 13.
        insert("DESCONTO", {{"CODDESCONTO", code}, {"GRANULARIDADE", granularity}, {"PRIORIDADE", 10 + code}});
        insert("PESQUISADESCONTO", {{"CODPESQUISADESCONTO", code}, {"CODDESCONTO", code},
                                    {"CODFORMADECOMPRA", mode}, {"CODTIPOFATURAMENTO", 1}});
    }
};

TEST_F(OtherConditionProceduresTest, ProductsOfTheOtherConditions)
{
    // Products 1 and 3 come from their items and 6 from the laboratory discount. Product 2 belongs
    // to the condition itself, 4 to no promotion, 5 to customer 2, and 7 has a discount worth 0.
    // The query has no ORDER BY, so the order the procedure returns is checked as well.
    EXPECT_EQ(column("SELECT CODPRODUTO FROM BUSCAR_PRODUTOS_OUTRA_CONDICAO('C1', 1)"),
              QStringList({"1", "3", "6"}));
    // The code's "_" is a plain character: "C_" is not extended by "C1X".
    EXPECT_EQ(column("SELECT CODPRODUTO FROM BUSCAR_PRODUTOS_OUTRA_CONDICAO('C_', 1)"),
              QStringList({"1", "2", "3", "6"}));
}

TEST_F(OtherConditionProceduresTest, DiscountsOfOneProductInTheOtherConditions)
{
    struct Case { int product; QList<QVariantList> expected; };
    // An empty list means that no row may come back, for product 2 because its mode extends 'C1'
    // and for product 7 because both values of its group are 0.00.
    const QList<Case> cases = {
        {1, {{1, 1, "C1", "PROMO PELUVIA", "5.00"}}},
        {6, {{6, 3, "D9", "nox j extra", "3.00"}}},
        {2, {}},
        {7, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rows("SELECT CODPRODUTO, FCOMPRA_CODFORMADECOMPRA, FCOMPRA_CODFORMADECOMPRAFORNEC, FCOMPRA_DESCRICAO, "
                       "CAST(DESCONTO AS VARCHAR(12)) FROM BUSCA_DESC_PRODUTOS_CONDICAO('C1', 1, :P)",
                       {{"P", c.product}}),
                  c.expected)
            << c.product;
}

TEST_F(OtherConditionProceduresTest, TheProductsOfTheOtherConditionsAreListed)
{
    insert("PRODUTOS_OUTRA_CONDICAO_SAP", {{"CODPRODUTO", 99}});  // a row of an earlier list
    // The customer comes first and the code second, the reverse of the two procedures above.
    exec("EXECUTE PROCEDURE CARREGA_PRODUTOS_CONDICAO(1, 'C1')");
    // Product 6 is not in this list, although the other two procedures find it through its
    // laboratory. The priorities 11 and 13 are 10 plus the discount codes, and "P1" and "P3" are
    // the descriptions stored in PRECOPRODUTO.
    EXPECT_EQ(rows("SELECT CODPRODUTO, DESCRICAO, DESCRICAOFORMADECOMPRA, CODFORMADECOMPRAFORNEC, PRIORIDADE, "
                   "GRANULARIDADE, CAST(DESCONTO AS VARCHAR(12)) FROM PRODUTOS_OUTRA_CONDICAO_SAP ORDER BY 1"),
              QList<QVariantList>({{1, "P1", "PROMO PELUVIA", "C1", 11, 2, "5.00"},
                                   {3, "P3", "nox j extra", "D9", 13, 2, "5.00"}}));
}

TEST_F(OtherConditionProceduresTest, TextHelpers)
{
    // The brackets make blanks at the ends visible. Length counts trailing blanks, positions start
    // at 1 with 0 for not found, and trimming blank text leaves one blank while empty text stays
    // empty. In the substring '?', '<' and '>' each become a blank, a start of 0 acts like 1 and a
    // null length yields one character. The number splitter ignores blanks and empty parts between
    // commas.
    const QList<std::pair<QString, QString>> cases = {
        {"SELECT RESULT FROM Z8_LEN('abc  ')", "5"},
        {"SELECT COALESCE(RESULT, -1) FROM Z8_LEN(NULL)", "-1"},
        {"SELECT RESULT FROM Z8_POS('b', 'abcb')", "2"},
        {"SELECT RESULT FROM Z8_POS('x', 'abc')", "0"},
        {"SELECT '[' || RESULT || ']' FROM Z8_TRIM('ab  ')", "[ab]"},
        {"SELECT '[' || RESULT || ']' FROM Z8_TRIM('   ')", "[ ]"},
        {"SELECT '[' || RESULT || ']' FROM Z8_TRIM('')", "[]"},
        {"SELECT '[' || RESULT || ']' FROM Z8_SUBSTRING('Olá, mundo!?<ß>', 1, 20)", "[Olá, mundo!  ß ]"},
        {"SELECT '[' || RESULT || ']' FROM Z8_SUBSTRING('abcdef', 0, 2)", "[ab]"},
        {"SELECT '[' || RESULT || ']' FROM Z8_SUBSTRING('abcdef', 3, NULL)", "[c]"},
        {"SELECT LIST(RESULT, '|') FROM Z8_STRTOINT(' 1, 22 ,,333,')", "1|22|333"},
    };
    // The statement is printed on failure, since one assertion line serves all cases.
    for (const auto &[sql, expected] : cases)
        EXPECT_EQ(scalar(sql).toString(), expected) << sql.toStdString();
}

} // namespace
