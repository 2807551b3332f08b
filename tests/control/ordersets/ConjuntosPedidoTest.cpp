/*
 * Checks the order data sets built by the functions in conjuntos, along with the totals, filters
 * and grid models that work on them. The tests create a set, append their own rows and compare the
 * results with sums worked out by hand in exact decimals. The totals run over the rows the current
 * filter lets through, so setting or clearing the filter comes before reading them.
 */
#include "control/ordersets/ConjuntosPedido.h"

#include "model/pedidos/Pedidos.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using core::Money;
using ds::FieldType;

// Reads a decimal point and no thousands separator, independent of the locale. The text must be a
// valid amount, since the result is taken without a check.
Money m(const char *texto)
{
    return Money::parse(QString::fromLatin1(texto), u'.', QChar()).value();
}

// A null pointer gives an empty value, which lets a table row leave a field null.
ds::Value v(const char *texto) { return texto ? ds::Value(m(texto)) : ds::Value(); }
// Callers pass qint64 explicitly: a plain 0 would be ambiguous, as it converts equally well to a
// null pointer.
ds::Value v(qint64 n) { return ds::Value(n); }

TEST(ConjuntosPedido, OrderSetHasTheColumnsOfTheOrderEntity)
{
    ds::DataSet pedidos;
    conjuntos::criaPedido(pedidos);
    ASSERT_TRUE(pedidos.isActive());
    EXPECT_TRUE(pedidos.isEmpty());
    ASSERT_EQ(size_t(pedidos.fieldCount()), Pedido::colunas().size());
    // One column for each of six field types; the names of the remaining columns are compared
    // below.
    const std::pair<const char *, FieldType> tipos[] = {
        {"CODPEDIDO", FieldType::Integer}, {"DATA", FieldType::Date},       {"HORAINICIAL", FieldType::Time},
        {"VALORTOTAL", FieldType::Money},  {"PRAZOESTIMADO", FieldType::Text}, {"DATAATUALIZACAO", FieldType::DateTime},
    };
    for (const auto &[nome, tipo] : tipos) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(pedidos.fieldByName(QLatin1String(nome)).type(), tipo);
    }
    // Walks both lists in step, so the order of the columns must match the entity and not only
    // their names.
    int i = 0;
    for (const auto &c : Pedido::colunas())
        EXPECT_EQ(pedidos.fieldDefs().at(i++).name, QLatin1String(c.nome));
}

TEST(ConjuntosPedido, ItemAndAllocationSetsHaveTheirTypedColumns)
{
    struct Conjunto
    {
        // The creating function itself is stored, so one loop can check four different sets.
        void (*cria)(ds::DataSet &);
        std::vector<std::pair<const char *, FieldType>> campos;
    };
    // The array has the name of the namespace, but a name in front of :: is looked up only among
    // namespaces and types, so conjuntos:: still reaches the functions.
    const Conjunto conjuntos[] = {
        {conjuntos::criaItemPedido,
         {{"CODITEMPEDIDO", FieldType::Integer}, {"PESO", FieldType::Money}, {"PRECO", FieldType::Money},
          {"QUANTIDADE", FieldType::Integer}, {"PRAZO", FieldType::Integer}, {"DATAATUALIZACAO", FieldType::DateTime}}},
        {conjuntos::criaAlocacao,
         {{"COREXIBICAO", FieldType::Text}, {"DESCONTO", FieldType::Money}, {"ALOCADOEMPROMOCAO", FieldType::Boolean}}},
        {conjuntos::criaItemPedidoProduto,
         {{"PRECO", FieldType::Money}, {"PRECOFINAL", FieldType::Money}, {"LABORATORIOCODLABORATORIO", FieldType::Integer},
          {"GRUPOSUBSORTIMENTO", FieldType::Text}}},
        {conjuntos::criaItemPedidoProdutoSAP,
         {{"PRECOQUANTIDADE", FieldType::Money}, {"PRECOCUSTOCALCULADO", FieldType::Money}, {"PRAZO", FieldType::Integer}}},
    };
    for (const Conjunto &c : conjuntos) {
        ds::DataSet ds;
        c.cria(ds);
        ASSERT_TRUE(ds.isActive());
        for (const auto &[nome, tipo] : c.campos) {
            SCOPED_TRACE(nome);
            EXPECT_EQ(ds.fieldByName(QLatin1String(nome)).type(), tipo);
        }
    }
    ds::DataSet alocacao;
    conjuntos::criaAlocacao(alocacao);
    EXPECT_EQ(alocacao.fieldByName(QStringLiteral("COREXIBICAO")).def().size, 32);
}

// One item to append. A null peso and an empty prazo leave the field null, to show that the sums
// pass over nulls.
struct Linha
{
    qint64 pedido;
    qint64 quantidade;
    const char *preco;
    const char *peso;
    std::optional<qint64> prazo;
};

TEST(ConjuntosPedido, TotalsOfTheVisibleItemsInFixedPoint)
{
    ds::DataSet itens;
    conjuntos::criaItemPedido(itens);
    // The second item has no units, weight or term, but it does have a price, so it counts in the
    // value until the filter on units removes it.
    const Linha linhas[] = {
        {1, 3, "0.10", "0.25", 30},
        {1, 0, "0.20", nullptr, std::nullopt},
        {1, 7, "4.35", "1.05", 60},
        {2, 5, "1000.01", "9.99", 90},
    };
    for (const Linha &l : linhas) {
        itens.append();
        itens.fieldByName(QStringLiteral("CODPEDIDO")).setInteger(l.pedido);
        itens.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(l.quantidade);
        itens.fieldByName(QStringLiteral("PRECO")).setValue(v(l.preco));
        itens.fieldByName(QStringLiteral("PESO")).setValue(v(l.peso));
        if (l.prazo)
            itens.fieldByName(QStringLiteral("PRAZO")).setInteger(*l.prazo);
        itens.post();
    }
    struct Caso
    {
        const char *nome;
        ds::DataSet::Filter filtro;
        const char *valor;
        const char *peso;
        qint64 prazos;
        qint64 unidades;
    };
    // Order 1 adds 0.10 + 0.20 + 4.35 = 4.65, and order 2 brings the whole to 1004.66. Dropping
    // the item without units takes 0.20 off, leaving 1004.46 with the other sums unchanged. Order
    // 3 has no items, and every sum is then zero.
    const Caso casos[] = {
        {"every item", {}, "1004.66", "11.29", 180, 15},
        {"items of order 1", conjuntos::itensDoPedido(itens, 1), "4.65", "1.30", 90, 10},
        {"items of order 3", conjuntos::itensDoPedido(itens, 3), "0", "0", 0, 0},
        {"with units", conjuntos::comQuantidade(itens), "1004.46", "11.29", 180, 15},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // An empty filter stands for no filter, and the one from the previous case must be cleared
        // or it would still hide rows.
        c.filtro ? itens.setFilter(c.filtro) : itens.clearFilter();
        EXPECT_EQ(conjuntos::valorTotalItens(itens), m(c.valor));
        EXPECT_EQ(conjuntos::pesoTotal(itens), m(c.peso));
        EXPECT_EQ(conjuntos::somaPrazos(itens), c.prazos);
        EXPECT_EQ(conjuntos::totalUnidades(itens), c.unidades);
    }
    // The items have no line value without discount of their own: units x PRECO.
    itens.clearFilter();
    // 3 x 0.10 + 0 x 0.20 + 7 x 4.35 + 5 x 1000.01 = 0.30 + 0 + 30.45 + 5000.05.
    EXPECT_EQ(conjuntos::valorSemDesconto(itens), m("5030.80"));
}

TEST(ConjuntosPedido, ValuesOfTheVantorimItemProducts)
{
    ds::DataSet sap;
    conjuntos::criaItemPedidoProdutoSAP(sap);
    const std::pair<const char *, const char *> linhas[] = {{"30.45", "27.40"}, {"0.99", "0.66"}};
    for (const auto &[semDesconto, final] : linhas) {
        sap.append();
        sap.fieldByName(QStringLiteral("PRECOQUANTIDADE")).setMoney(m(semDesconto));
        sap.fieldByName(QStringLiteral("PRECOFINAL")).setMoney(m(final));
        // A large decoy: a total that took PRECO instead of PRECOQUANTIDADE or PRECOFINAL would be
        // off by thousands.
        sap.fieldByName(QStringLiteral("PRECO")).setMoney(m("1000"));
        sap.post();
    }
    EXPECT_EQ(conjuntos::valorSemDesconto(sap), m("31.44"));
    EXPECT_EQ(conjuntos::valorTotalItens(sap), m("28.06"));
}

TEST(ConjuntosPedido, RuleRowsOfAProductItsLaboratoryOrItsGroup)
{
    // A rule row normally fills one of the three columns: product, laboratory or group.
    ds::DataSet regras({{QStringLiteral("ITEM_CODPRODUTO"), FieldType::Integer},
                        {QStringLiteral("LAB_CODLABORATORIO"), FieldType::Integer},
                        {QStringLiteral("GRUPO_GRUPOSUBSORTIMEBTO"), FieldType::Text}});
    regras.open();
    regras.appendRecord({v(qint64(7)), {}, {}});
    regras.appendRecord({{}, v(qint64(3)), {}});
    // The quote is part of the group name and checks that the filter compares it as plain text.
    regras.appendRecord({{}, {}, ds::Value(QStringLiteral("G1'"))});
    // A row with nothing filled must not match, not even a search for 0, 0 and an empty group.
    regras.appendRecord({{}, {}, {}});
    struct Caso
    {
        int produto;
        int laboratorio;
        const char *grupo;
        int linhas;
    };
    // A row counts when any one of the three matches: 7, 3 and "G1'" find three rows, not four, as
    // the empty row stays out. "G1" without the quote finds none, so the group must match in full.
    const Caso casos[] = {{7, 0, "", 1}, {7, 3, "", 2}, {1, 3, "G1'", 2}, {7, 3, "G1'", 3}, {1, 0, "G1", 0}, {0, 0, "", 0}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.produto);
        regras.setFilter(conjuntos::regraDoProduto(regras, c.produto, c.laboratorio, QLatin1String(c.grupo)));
        EXPECT_EQ(regras.recordCount(), c.linhas);
    }
}

TEST(ConjuntosPedido, GridModelsShowTheirColumnsWithCaptions)
{
    ds::DataSet itens;
    conjuntos::criaItemPedido(itens);
    itens.append();
    itens.fieldByName(QStringLiteral("CODPRODUTO")).setInteger(42);
    itens.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(3);
    itens.fieldByName(QStringLiteral("PRECO")).setMoney(m("33.30"));
    itens.post();
    const auto modelo = conjuntos::modeloItens(&itens);
    ASSERT_EQ(modelo->columnCount(), int(conjuntos::colunasGradeItens().size()));
    EXPECT_EQ(modelo->rowCount(), 1);
    QStringList titulos;
    for (int c = 0; c < modelo->columnCount(); ++c)
        titulos << modelo->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Produto", "Quantidade", "Desconto (%)", "Valor", "Prazo (dias)"}));
    EXPECT_EQ(modelo->data(modelo->index(0, 0)).toString(), QStringLiteral("42"));
    // Column 3 is the price; the model shows it with a decimal comma, although the amount was
    // given with a point.
    EXPECT_EQ(modelo->data(modelo->index(0, 3)).toString(), QStringLiteral("33,30"));

    ds::DataSet pedidos;
    conjuntos::criaPedido(pedidos);
    // The set has no rows here: the columns and captions must be there for an empty grid as well.
    const auto grade = conjuntos::modeloPedidos(&pedidos);
    EXPECT_EQ(grade->columnCount(), int(conjuntos::colunasGradePedidos().size()));
    EXPECT_EQ(grade->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Pedido"));
}

} // namespace
