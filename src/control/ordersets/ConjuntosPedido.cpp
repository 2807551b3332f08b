#include "control/ordersets/ConjuntosPedido.h"

#include "model/pedidos/Pedidos.h"

namespace conjuntos {

namespace {

using ds::FieldType;

ds::FieldDef campo(const char *nome, FieldType tipo, int tamanho = 0)
{
    ds::FieldDef d;
    d.name = QString::fromLatin1(nome);
    d.type = tipo;
    d.size = tamanho;
    return d;
}

FieldType tipoDe(model::Familia f)
{
    switch (f) {
    case model::Familia::Inteiro: return FieldType::Integer;
    case model::Familia::Decimal: return FieldType::Money;
    case model::Familia::Texto: return FieldType::Text;
    case model::Familia::DataHora: return FieldType::DateTime;
    case model::Familia::Data: return FieldType::Date;
    case model::Familia::Hora: return FieldType::Time;
    }
    return FieldType::Text;
}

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

template<typename F>
void cadaLinha(const ds::DataSet &ds, F f)
{
    if (!ds.isActive())
        return;
    const int n = ds.recordCount();
    for (int i = 0; i < n; ++i)
        f(ds.rowAt(i));
}

qint64 somaInteira(const ds::DataSet &ds, const char *nome)
{
    const int c = posicao(ds, nome);
    qint64 total = 0;
    if (c >= 0)
        cadaLinha(ds, [&](const ds::Row &r) { total += r.asInt64(c); });
    return total;
}

core::Money somaDinheiro(const ds::DataSet &ds, const char *nome)
{
    const int c = posicao(ds, nome);
    core::Money total;
    if (c >= 0)
        cadaLinha(ds, [&](const ds::Row &r) { total += r.asMoney(c); });
    return total;
}

} // namespace

QList<ds::FieldDef> camposPedido()
{
    QList<ds::FieldDef> campos;
    for (const auto &c : Pedido::colunas())
        campos << campo(c.nome, tipoDe(c.familia));
    return campos;
}

QList<ds::FieldDef> camposItemPedido()
{
    return {campo("CODITEMPEDIDO", FieldType::Integer), campo("PESO", FieldType::Money),
            campo("PRECO", FieldType::Money),           campo("DESCONTO", FieldType::Money),
            campo("CODPRODUTO", FieldType::Integer),    campo("QUANTIDADE", FieldType::Integer),
            campo("CODPEDIDO", FieldType::Integer),     campo("CODPRODUTOFORNEC", FieldType::Text),
            campo("PRAZO", FieldType::Integer),         campo("CODPRODUTOCLIENTE", FieldType::Text),
            campo("DATAATUALIZACAO", FieldType::DateTime)};
}

QList<ds::FieldDef> camposAlocacao()
{
    return {campo("CODITEMPEDIDO", FieldType::Integer), campo("CODPRODUTO", FieldType::Integer),
            campo("COREXIBICAO", FieldType::Text, 32),  campo("DESCONTO", FieldType::Money),
            campo("ALOCADOEMPROMOCAO", FieldType::Boolean), campo("PRAZO", FieldType::Integer)};
}

QList<ds::FieldDef> camposItemPedidoProduto()
{
    return {campo("CODITEMPEDIDO", FieldType::Integer),
            campo("CODPRODUTO", FieldType::Integer),
            campo("QUANTIDADE", FieldType::Integer),
            campo("PRECO", FieldType::Money),
            campo("DESCONTO", FieldType::Money),
            campo("PRECOCUSTOCALCULADO", FieldType::Money),
            campo("PRECOFINAL", FieldType::Money),
            campo("COREXIBICAO", FieldType::Text, 32),
            campo("CODCATEGORIA", FieldType::Integer),
            campo("LABORATORIOCODLABORATORIO", FieldType::Integer),
            campo("GRUPOSUBSORTIMENTO", FieldType::Text),
            campo("DESCRICAO", FieldType::Text),
            campo("PESO", FieldType::Money)};
}

QList<ds::FieldDef> camposItemPedidoProdutoSAP()
{
    return {campo("CODITEMPEDIDO", FieldType::Integer),
            campo("CODPRODUTO", FieldType::Integer),
            campo("LABORATORIOCODLABORATORIO", FieldType::Integer),
            campo("GRUPOSUBSORTIMENTO", FieldType::Text),
            campo("PRECO", FieldType::Money),
            campo("QUANTIDADE", FieldType::Integer),
            campo("PRECOQUANTIDADE", FieldType::Money),
            campo("DESCONTO", FieldType::Money),
            campo("PRECOCUSTOCALCULADO", FieldType::Money),
            campo("PRECOFINAL", FieldType::Money),
            campo("PRAZO", FieldType::Integer),
            campo("PESO", FieldType::Money),
            campo("CODPRODUTOFORNEC", FieldType::Text),
            campo("DESCRICAO", FieldType::Text),
            campo("CODCATEGORIA", FieldType::Integer)};
}

void criaPedido(ds::DataSet &ds) { cria(ds, camposPedido()); }
void criaItemPedido(ds::DataSet &ds) { cria(ds, camposItemPedido()); }
void criaAlocacao(ds::DataSet &ds) { cria(ds, camposAlocacao()); }
void criaItemPedidoProduto(ds::DataSet &ds) { cria(ds, camposItemPedidoProduto()); }
void criaItemPedidoProdutoSAP(ds::DataSet &ds) { cria(ds, camposItemPedidoProdutoSAP()); }

core::Money valorTotalItens(const ds::DataSet &ds)
{
    return somaDinheiro(ds, posicao(ds, "PRECOFINAL") >= 0 ? "PRECOFINAL" : "PRECO");
}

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
qint64 somaPrazos(const ds::DataSet &ds) { return somaInteira(ds, "PRAZO"); }
qint64 totalUnidades(const ds::DataSet &ds) { return somaInteira(ds, "QUANTIDADE"); }

ds::DataSet::Filter itensDoPedido(const ds::DataSet &itens, int codPedido)
{
    const int c = posicao(itens, "CODPEDIDO");
    return [c, codPedido](const ds::Row &r) { return c >= 0 && !r.isNull(c) && r.asInteger(c) == codPedido; };
}

ds::DataSet::Filter comQuantidade(const ds::DataSet &itens)
{
    const int c = posicao(itens, "QUANTIDADE");
    return [c](const ds::Row &r) { return c >= 0 && r.asInt64(c) > 0; };
}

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
