/*
 * Checks the defaults the controller gives to new order and item rows, and its line price. The
 * default methods append a row to the caller's set and return its key, or a negative number when
 * they cannot. The key follows the set's last row, or the database table when the set has no rows.
 */
#include "PedidoFixture.h"

using namespace pedidotest;

namespace {

using PadroesTest = PedidoTest;

// Money is written with two decimals and a comma, so the expected texts tell a money zero "0,00"
// from an integer "0".
QString valor(ds::DataSet &s, const char *nome)
{
    const ds::Field f = s.fieldByName(QString::fromLatin1(nome));
    return f.type() == ds::FieldType::Money ? f.asMoney().toString(2) : f.asString();
}

} // namespace

// A closed set is created and takes the table's next key; then the last
// row's key plus 1. The fields of a new order.
TEST_F(PadroesTest, NewOrderDefaults)
{
    // The closed set takes 41 + 1 = 42 from the table, and the next row 42 + 1 = 43 from the set.
    // Emptied, the set falls back on the table, which still ends at 41 because the defaults save
    // nothing, so 42 comes again.
    insere("PEDIDO", {{"CODPEDIDO", 41}, {"NUMPEDIDO", 1}});
    controladorPedido c;
    ds::DataSet s;
    EXPECT_EQ(c.pedidoDefault(&s), 42);
    EXPECT_EQ(c.pedidoDefault(&s), 43);
    s.emptyDataSet();
    EXPECT_EQ(c.pedidoDefault(&s), 42);
    // NUMPEDIDO 10 and CODLICENCA 5 come from the fixture's user 1. Some text fields start as one
    // blank and others empty, and the two are not interchangeable here.
    const std::pair<const char *, const char *> campos[] = {
        {"NUMPEDIDO", "10"},         {"CODUSUARIO", "1"},       {"CODLICENCA", "5"},        {"CODSTATUSPEDIDO", "1"},
        {"VALORTOTAL", "0,00"},      {"PESOTOTAL", "0,00"},     {"DESCONTOTOTAL", "0,00"},  {"IMP_UNIDADESPEDIDA", "0,00"},
        {"IMP_NUMITENS", "0"},       {"TIPODESCONTO", "0"},     {"INTERESTADUAL", "0"},     {"CODLAYOUT", "0"},
        {"CODTIPOFATURAMENTO", "-1"}, {"CODFORMACOMPRA", "-1"}, {"CODCLIENTE", "-1"},       {"CODFILIAL", "-1"},
        {"TIPOFATURAMENTO", " "},    {"FORMADECOMPRA", " "},    {"PRAZOESTIMADO", " "},     {"IMP_CODPEDIDO", " "},
        {"CODPEDIDOFORNEC", " "},    {"CODCLIENTEFORNEC", ""},  {"CODFILIALFORNEC", ""},
        {"CODTIPOFATURAMENTOFORNEC", ""}, {"CODFORMADECOMPRAFORNEC", ""},
    };
    for (const auto &[nome, esperado] : campos)
        EXPECT_EQ(valor(s, nome), QString::fromLatin1(esperado)) << nome;
    EXPECT_EQ(s.fieldByName(QStringLiteral("DATA")).asDate(), QDate::currentDate());
    EXPECT_TRUE(s.fieldByName(QStringLiteral("HORAINICIAL")).asTime().isValid());
    EXPECT_EQ(s.fieldByName(QStringLiteral("HORAINICIAL")).asTime(), s.fieldByName(QStringLiteral("HORAFINAL")).asTime());
    EXPECT_EQ(s.fieldByName(QStringLiteral("DATAATUALIZACAO")).asDateTime().date(), QDate::currentDate());
}

TEST_F(PadroesTest, NewOrderWithoutAValidUserOrASet)
{
    controladorPedido c;
    EXPECT_EQ(c.pedidoDefault(nullptr), -1);
    // The null set is tried while the user is still valid, which keeps -1 and -2 apart. With the
    // user removed, the set must not even be created.
    exec(QStringLiteral("UPDATE USUARIO SET REMOVIDO = 1"));
    ds::DataSet s;
    EXPECT_EQ(c.pedidoDefault(&s), -2);
    EXPECT_FALSE(s.isActive());
}

// Both item defaults: keys as for orders, zeros, and (the VANTORIM form)
// the cost columns; a set that lacks a column gives -1.
TEST_F(PadroesTest, NewItemDefaults)
{
    insere("PEDIDO", {{"CODPEDIDO", 7}, {"NUMPEDIDO", 1}});
    insere("PRODUTO", {{"CODPRODUTO", 1}});
    insere("ITEMPEDIDO", {{"CODITEMPEDIDO", 300}, {"CODPEDIDO", 7}, {"CODPRODUTO", 1}});
    controladorPedido c;
    // The second form starts at 301 again with its own set, since the first one wrote nothing to
    // ITEMPEDIDO.
    for (bool sap : {false, true}) {
        ds::DataSet s;
        const auto novo = [&] { return sap ? c.itemDefaultSAP(&s) : c.itemDefault(&s); };
        EXPECT_EQ(novo(), 301);
        EXPECT_EQ(novo(), 302);
        for (const char *nome : {"PESO", "PRECO", "DESCONTO"})
            EXPECT_EQ(valor(s, nome), QStringLiteral("0,00")) << nome;
        for (const char *nome : {"CODPRODUTO", "QUANTIDADE", "CODPEDIDO", "PRAZO"})
            EXPECT_EQ(valor(s, nome), QStringLiteral("0")) << nome;
        EXPECT_EQ(valor(s, "CODPRODUTOFORNEC"), QString());
        EXPECT_EQ(valor(s, "CODPRODUTOCLIENTE"), QString());
        EXPECT_EQ(s.fieldByName(QStringLiteral("DATAATUALIZACAO")).asDateTime().date(), QDate::currentDate());
        EXPECT_EQ(s.fieldIndex(QStringLiteral("PRECOFINAL")) >= 0, sap);
        if (sap) {
            EXPECT_EQ(valor(s, "LABORATORIOCODLABORATORIO"), QStringLiteral("0"));
            EXPECT_EQ(valor(s, "GRUPOSUBSORTIMENTO"), QString());
            EXPECT_EQ(valor(s, "PRECOCUSTOCALCULADO"), QStringLiteral("0,00"));
            EXPECT_EQ(valor(s, "PRECOFINAL"), QStringLiteral("0,00"));
        }
    }
    // This set has the key column alone; the failed call must not leave a half-filled row behind.
    ds::DataSet curto({{QStringLiteral("CODITEMPEDIDO"), ds::FieldType::Integer}});
    curto.open();
    EXPECT_EQ(c.itemDefault(&curto), -1);
    EXPECT_EQ(curto.recordCount(), 0);
}

// quantity x (unit price less the discount, cut to whole cents)
TEST_F(PadroesTest, CalculaPreco)
{
    struct Caso
    {
        int quantidade;
        const char *desconto;
        const char *preco;
        const char *esperado;
    };
    // 12.34 less 10 % is 11.106, cut to 11.10, and three times that is 33.30; cutting after the
    // multiplication would give 33.31. Likewise 0.99 less 50 % is 0.495 and becomes 0.49, not
    // 0.50.
    const Caso casos[] = {
        {3, "10.00", "12.34", "33.30"}, {1, "50.00", "0.99", "0.49"}, {1, "33.33", "0.99", "0.66"},
        {7, "0", "4.35", "30.45"},      {0, "10.00", "5.00", "0.00"},
    };
    controladorPedido c;
    for (const Caso &k : casos)
        EXPECT_EQ(c.calculaPreco(k.quantidade, dinheiro(k.desconto), dinheiro(k.preco)), dinheiro(k.esperado)) << k.preco;
}
