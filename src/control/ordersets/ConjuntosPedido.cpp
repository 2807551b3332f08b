/*
 * Defines the column layouts of the in-memory order sets and the calculations, row filters and
 * grid models that work on them. A set is first laid out by one of the cria functions; the totals
 * and filters then look columns up by name in whatever set they receive. A column that is missing
 * does not raise an error: sums skip it and filters reject on it. That lets one function serve
 * several layouts, but a misspelt name goes unnoticed.
 */
#include "control/ordersets/ConjuntosPedido.h"

#include "model/pedidos/Pedidos.h"

namespace conjuntos {

namespace {

using ds::FieldType;

FieldType tipoDe(model::Familia f)
{
    // There is no default label, so a compiler with switch warnings can point out a newly added
    // family.
    switch (f) {
    case model::Familia::Inteiro: return FieldType::Integer;
    case model::Familia::Decimal: return FieldType::Money;
    case model::Familia::Texto: return FieldType::Text;
    case model::Familia::DataHora: return FieldType::DateTime;
    case model::Familia::Data: return FieldType::Date;
    case model::Familia::Hora: return FieldType::Time;
    }
    // Reached only by a value outside the listed families, which is then kept as text.
    return FieldType::Text;
}

// Lays a set out afresh and leaves it open. The old filter and sort go before the new fields
// arrive, because filters such as those built below hold column positions: position 6 of one
// layout is a different column in another.
void cria(ds::DataSet &ds, QList<ds::FieldDef> campos)
{
    ds.close();
    ds.clearFilter();
    ds.clearSort();
    ds.setFieldDefs(std::move(campos));
    ds.open();
}

// The field's position, -1 when the set lacks it.
int posicao(const ds::DataSet &ds, const char *nome)
{
    return ds.fieldIndex(QString::fromLatin1(nome));
}

// A closed set counts as having no rows. The row count is read once before the loop, so f must not
// add or delete rows.
template<typename F>
void cadaLinha(const ds::DataSet &ds, F f)
{
    if (!ds.isActive())
        return;
    const int n = ds.recordCount();
    for (int i = 0; i < n; ++i)
        f(ds.rowAt(i));
}

// Adds in 64 bits, so many large integer values do not overflow the total. A missing column gives
// 0, the same answer as an empty set.
qint64 somaInteira(const ds::DataSet &ds, const char *nome)
{
    const int c = posicao(ds, nome);
    qint64 total = 0;
    if (c >= 0)
        cadaLinha(ds, [&](const ds::Row &r) { total += r.asInt64(c); });
    return total;
}

// The Money counterpart of somaInteira; without the column or any rows, the result is a
// default-constructed Money.
core::Money somaDinheiro(const ds::DataSet &ds, const char *nome)
{
    const int c = posicao(ds, nome);
    core::Money total;
    if (c >= 0)
        cadaLinha(ds, [&](const ds::Row &r) { total += r.asMoney(c); });
    return total;
}

} // namespace

// Derived from the columns of Pedido, so a column added there appears in the order set without a
// change here.
QList<ds::FieldDef> camposPedido()
{
    QList<ds::FieldDef> campos;
    for (const auto &c : Pedido::colunas())
        campos << ds::field(c.nome, tipoDe(c.familia));
    return campos;
}

// CODPEDIDO is what itensDoPedido matches on to pick out the items of one order.
QList<ds::FieldDef> camposItemPedido()
{
    return {ds::field("CODITEMPEDIDO", FieldType::Integer), ds::field("PESO", FieldType::Money),
            ds::field("PRECO", FieldType::Money),           ds::field("DESCONTO", FieldType::Money),
            ds::field("CODPRODUTO", FieldType::Integer),    ds::field("QUANTIDADE", FieldType::Integer),
            ds::field("CODPEDIDO", FieldType::Integer),     ds::field("CODPRODUTOFORNEC", FieldType::Text),
            ds::field("PRAZO", FieldType::Integer),         ds::field("CODPRODUTOCLIENTE", FieldType::Text),
            ds::field("DATAATUALIZACAO", FieldType::DateTime)};
}

// Has no CODPEDIDO, so itensDoPedido would reject every row of this set; its rows are tied to
// items through CODITEMPEDIDO.
QList<ds::FieldDef> camposAlocacao()
{
    return {ds::field("CODITEMPEDIDO", FieldType::Integer), ds::field("CODPRODUTO", FieldType::Integer),
            ds::field("COREXIBICAO", FieldType::Text, 32),  ds::field("DESCONTO", FieldType::Money),
            ds::field("ALOCADOEMPROMOCAO", FieldType::Boolean), ds::field("PRAZO", FieldType::Integer)};
}

// With PRECOFINAL but no PRECOQUANTIDADE, this layout makes valorTotalItens sum the final prices
// and valorSemDesconto multiply price by quantity. It has no PRAZO, so somaPrazos gives 0 on it.
QList<ds::FieldDef> camposItemPedidoProduto()
{
    return {ds::field("CODITEMPEDIDO", FieldType::Integer),
            ds::field("CODPRODUTO", FieldType::Integer),
            ds::field("QUANTIDADE", FieldType::Integer),
            ds::field("PRECO", FieldType::Money),
            ds::field("DESCONTO", FieldType::Money),
            ds::field("PRECOCUSTOCALCULADO", FieldType::Money),
            ds::field("PRECOFINAL", FieldType::Money),
            ds::field("COREXIBICAO", FieldType::Text, 32),
            ds::field("CODCATEGORIA", FieldType::Integer),
            ds::field("LABORATORIOCODLABORATORIO", FieldType::Integer),
            ds::field("GRUPOSUBSORTIMENTO", FieldType::Text),
            ds::field("DESCRICAO", FieldType::Text),
            ds::field("PESO", FieldType::Money)};
}

// PRECOQUANTIDADE holds the line value, and its presence alone switches valorSemDesconto to
// summing it.
QList<ds::FieldDef> camposItemPedidoProdutoSAP()
{
    return {ds::field("CODITEMPEDIDO", FieldType::Integer),
            ds::field("CODPRODUTO", FieldType::Integer),
            ds::field("LABORATORIOCODLABORATORIO", FieldType::Integer),
            ds::field("GRUPOSUBSORTIMENTO", FieldType::Text),
            ds::field("PRECO", FieldType::Money),
            ds::field("QUANTIDADE", FieldType::Integer),
            ds::field("PRECOQUANTIDADE", FieldType::Money),
            ds::field("DESCONTO", FieldType::Money),
            ds::field("PRECOCUSTOCALCULADO", FieldType::Money),
            ds::field("PRECOFINAL", FieldType::Money),
            ds::field("PRAZO", FieldType::Integer),
            ds::field("PESO", FieldType::Money),
            ds::field("CODPRODUTOFORNEC", FieldType::Text),
            ds::field("DESCRICAO", FieldType::Text),
            ds::field("CODCATEGORIA", FieldType::Integer)};
}

void criaPedido(ds::DataSet &ds) { cria(ds, camposPedido()); }
void criaItemPedido(ds::DataSet &ds) { cria(ds, camposItemPedido()); }
void criaAlocacao(ds::DataSet &ds) { cria(ds, camposAlocacao()); }
void criaItemPedidoProduto(ds::DataSet &ds) { cria(ds, camposItemPedidoProduto()); }
void criaItemPedidoProdutoSAP(ds::DataSet &ds) { cria(ds, camposItemPedidoProdutoSAP()); }

// The choice depends on the column existing, not on its contents: an unfilled PRECOFINAL does not
// fall back to PRECO. In the fallback, PRECO is added as it stands, without QUANTIDADE.
core::Money valorTotalItens(const ds::DataSet &ds)
{
    return somaDinheiro(ds, posicao(ds, "PRECOFINAL") >= 0 ? "PRECOFINAL" : "PRECO");
}

// Uses the stored line values where the layout has them, otherwise works them out: 3 units at
// 10.00 and 2 at 4.50 give 30.00 + 9.00 = 39.00. DESCONTO plays no part in either path.
core::Money valorSemDesconto(const ds::DataSet &ds)
{
    if (posicao(ds, "PRECOQUANTIDADE") >= 0)
        return somaDinheiro(ds, "PRECOQUANTIDADE");
    const int q = posicao(ds, "QUANTIDADE");
    const int p = posicao(ds, "PRECO");
    core::Money total;
    if (q >= 0 && p >= 0)
        cadaLinha(ds, [&](const ds::Row &r) { total += r.asMoney(p) * r.asInt64(q); });
    return total;
}

core::Money pesoTotal(const ds::DataSet &ds) { return somaDinheiro(ds, "PESO"); }
// A plain sum, not an average: items of 30 and 60 days give 90.
qint64 somaPrazos(const ds::DataSet &ds) { return somaInteira(ds, "PRAZO"); }
qint64 totalUnidades(const ds::DataSet &ds) { return somaInteira(ds, "QUANTIDADE"); }

// The filter keeps the column position rather than the set, so build it again after the layout
// changes. A null CODPEDIDO is tested first and never matches, even when codPedido is 0.
ds::DataSet::Filter itensDoPedido(const ds::DataSet &itens, int codPedido)
{
    const int c = posicao(itens, "CODPEDIDO");
    return [c, codPedido](const ds::Row &r) { return c >= 0 && !r.isNull(c) && r.asInteger(c) == codPedido; };
}

// Lets through rows with at least one unit; zero and negative quantities are dropped.
ds::DataSet::Filter comQuantidade(const ds::DataSet &itens)
{
    const int c = posicao(itens, "QUANTIDADE");
    return [c](const ds::Row &r) { return c >= 0 && r.asInt64(c) > 0; };
}

// One matching criterion is enough, so a rule for the laboratory applies even if its product
// differs. Null rule fields are skipped, which keeps a code of 0 from matching an empty one. The
// lambda copies its arguments and may outlive them.
ds::DataSet::Filter regraDoProduto(const ds::DataSet &regras, int codProduto, int codLaboratorio,
                                   const QString &grupo)
{
    const int p = posicao(regras, "ITEM_CODPRODUTO");
    const int l = posicao(regras, "LAB_CODLABORATORIO");
    const int g = posicao(regras, "GRUPO_GRUPOSUBSORTIMEBTO");
    return [=](const ds::Row &r) {
        return (p >= 0 && !r.isNull(p) && r.asInteger(p) == codProduto)
               || (l >= 0 && !r.isNull(l) && r.asInteger(l) == codLaboratorio)
               || (g >= 0 && !r.isNull(g) && r.asString(g) == grupo);
    };
}

// Pairs of column name and heading; the first must match a field of the order set, the second is
// shown to the user.
QList<ds::DataSetModel::Column> colunasGradePedidos()
{
    return {{QStringLiteral("NUMPEDIDO"), QStringLiteral("Pedido")},
            {QStringLiteral("DATA"), QStringLiteral("Data")},
            {QStringLiteral("CODCLIENTE"), QStringLiteral("Cliente")},
            {QStringLiteral("FORMADECOMPRA"), QStringLiteral("Condição de pagamento")},
            {QStringLiteral("PRAZOESTIMADO"), QStringLiteral("Prazo")},
            {QStringLiteral("VALORTOTAL"), QStringLiteral("Valor total")}};
}

QList<ds::DataSetModel::Column> colunasGradeItens()
{
    return {{QStringLiteral("CODPRODUTO"), QStringLiteral("Produto")},
            {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade")},
            {QStringLiteral("DESCONTO"), QStringLiteral("Desconto (%)")},
            {QStringLiteral("PRECO"), QStringLiteral("Valor")},
            {QStringLiteral("PRAZO"), QStringLiteral("Prazo (dias)")}};
}

// The columns are set before the model is handed out, so a view attached to it starts with these
// headings.
std::unique_ptr<ds::DataSetModel> modeloPedidos(ds::DataSet *pedidos, QObject *parent)
{
    auto m = std::make_unique<ds::DataSetModel>(pedidos, parent);
    m->setColumns(colunasGradePedidos());
    return m;
}

std::unique_ptr<ds::DataSetModel> modeloItens(ds::DataSet *itens, QObject *parent)
{
    auto m = std::make_unique<ds::DataSetModel>(itens, parent);
    m->setColumns(colunasGradeItens());
    return m;
}

} // namespace conjuntos
