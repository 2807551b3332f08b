/*
 * Serves the items of an order to the screen from several read views of the data module. The list
 * view follows the order kept at construction, while the editing views and the totals take the
 * order as an argument. The item rows stay in the module's data sets and the object holds a copy
 * of three columns, so getAtributo and setAtributo carry values between the two. Calls wrapped in
 * entity::capturando turn an error into -1; the others let it reach the caller.
 */
#include "model/orderitemproducts/ItemPedidoProduto.h"

#include "model/common/Pacotes.h"

Q_MODEL_PACKAGE("_OrderItemProducts", "z8VERSAO=1.30.2.11")

namespace {

using Estado = ds::DataSet::State;

} // namespace

ItemPedidoProduto::ItemPedidoProduto(int codPedido)
    : m_codPedidoAtual(codPedido)
{
    usar(m_dm.qryItemPedidoProduto);
}

int ItemPedidoProduto::recuperItemPedidoProdutoEdicao(int codPedido, QVariant &pacote)
{
    const int linhas = model::abrir(m_dm.qryItemPedidoProdutoEdicao2, {{"P_CODPEDIDO", codPedido}});
    pacote = model::pacote(m_dm.qryItemPedidoProdutoEdicao2);
    return linhas;
}

int ItemPedidoProduto::recuperItemPedidoProdutoVantorim(int codPedido, QVariant &pacote)
{
    return entity::capturando("ItemPedidoProduto::recuperItemPedidoProdutoVantorim", [&] {
        const int linhas = model::abrir(m_dm.qryItemPedidoProdutoEdicao, {{"P_CODPEDIDO", codPedido}});
        pacote = model::pacote(m_dm.qryItemPedidoProdutoEdicao);
        return linhas;
    });
}

int ItemPedidoProduto::recuperaItemPedidoProdutos()
{
    usar(m_dm.qryItemPedidoProduto);
    return model::abrir(m_dm.qryItemPedidoProduto, {{"P_CODPEDIDO", m_codPedidoAtual}});
}

// Changes the provider alone: an open list keeps its present rows until it is read again. The
// parameters are cleared after the text is set, so none of the previous statement's values remain
// beside P_CODPEDIDO.
void ItemPedidoProduto::prepara(const QString &sql, int codPedido)
{
    ds::Provider &dsp = m_dm.qryItemPedidoProduto.dsp;
    dsp.setSql(sql);
    dsp.clearParameters();
    dsp.setParam(QStringLiteral("P_CODPEDIDO"), ds::Value(qint64(codPedido)));
}

void ItemPedidoProduto::resetSQL(int codPedido)
{
    prepara(m_dm.sqlItemPedidoProduto, codPedido);
}

void ItemPedidoProduto::recalculaTodosItens(int codPedido)
{
    prepara(m_dm.qryItemPedidoProdutoAux.dsp.sql(), codPedido);
    prepara(m_dm.sqlItemPedidoProduto, codPedido);
}

int ItemPedidoProduto::recalcularItemPedidoProdutos()
{
    return model::abrir(m_dm.qryItemPedidoProdutoAux, {{"P_CODPEDIDO", m_codPedidoAtual}});
}

void ItemPedidoProduto::close()
{
    m_dm.qryItemPedidoProduto.cds.close();
    m_dm.qryItemPedidoProdutoAux.cds.close();
    m_dm.qryPrecoTotal_PesoTotalPedido.cds.close();
}

int ItemPedidoProduto::quantidade()
{
    return model::contar(m_dm.qryItemPedidoProduto);
}

int ItemPedidoProduto::buscaCodItemPedido()
{
    const ds::DataSet &cds = m_dm.qryItemPedidoProduto.cds;
    if (!cds.isActive() || cds.isEmpty())
        return 0;
    return cds.current().asInteger(QStringLiteral("CODITEMPEDIDO"));
}

// The customer's product code is kept as text, so it is converted here: " 123 " gives 123, while
// "A12" or an empty code gives 0, the same answer as a closed or empty list.
int ItemPedidoProduto::recuperacodProdutoCliente()
{
    const ds::DataSet &cds = m_dm.qryItemPedidoProduto.cds;
    if (!cds.isActive() || cds.isEmpty())
        return 0;
    bool ok = false;
    const int codigo = cds.current().asString(QStringLiteral("CODPRODUTOCLIENTE")).trimmed().toInt(&ok);
    return ok ? codigo : 0;
}

int ItemPedidoProduto::selectionItemPedido(int recNo)
{
    m_dm.qryItemPedidoProduto.cds.setRecNo(recNo);
    return 0;
}

int ItemPedidoProduto::indiceItemPedido()
{
    return entity::capturando("ItemPedidoProduto::indiceItemPedido", [&] {
        // The position only means something on an open list, so a closed one is first read for the
        // kept order.
        if (!m_dm.qryItemPedidoProduto.cds.isActive())
            recuperaItemPedidoProdutos();
        return m_dm.qryItemPedidoProduto.cds.recNo();
    });
}

void ItemPedidoProduto::getAtributo()
{
    const ds::DataSet &cds = m_dm.qryItemPedidoProduto.cds;
    if (cds.isActive())
        model::lerColunas(*this, cds.current());
}

// While the list is only browsing this does nothing, so the caller has to start an edit or insert
// before the object's values can reach the row.
void ItemPedidoProduto::setAtributo()
{
    ds::DataSet &cds = m_dm.qryItemPedidoProduto.cds;
    if (cds.state() == Estado::Edit || cds.state() == Estado::Insert)
        model::gravarColunas(*this, cds);
}

int ItemPedidoProduto::dadosItemPedidoProduto()
{
    getAtributo();
    return model::contar(m_dm.qryItemPedidoProduto);
}

// Changes the quantity in the list only, and only when the current row is already the item asked
// for. It does not search: for another row, or a closed or empty list, it returns without a sign.
void ItemPedidoProduto::setAdoQryItemPedidosProdutosQuantidade(int quantidade, int codItemPedido)
{
    ds::DataSet &cds = m_dm.qryItemPedidoProduto.cds;
    if (!cds.isActive() || cds.isEmpty() || cds.current().asInteger(QStringLiteral("CODITEMPEDIDO")) != codItemPedido)
        return;
    entity::editando(cds, [&] {
        cds.edit();
        cds.fieldByName(QStringLiteral("QUANTIDADE")).setInteger(quantidade);
        cds.post();
    });
}

// Writes straight to the table, on every line of the kept order with that product. The open list
// is not read again, so it goes on showing the old quantity.
int ItemPedidoProduto::atualizaPedidoProduto(int quantidade, int codProduto)
{
    m_dm.qryUpdateItemPedido.executar(
        {{"P_QUANTIDADE", quantidade}, {"P_CODPEDIDO", m_codPedidoAtual}, {"P_CODPRODUTO", codProduto}});
    return 0;
}

// This and getPesoTotalPedido run the same statement, which yields both sums, so each call reads
// the database again and replaces the other's result.
core::Money ItemPedidoProduto::getValorTotalPedido(int codPedido)
{
    if (model::abrir(m_dm.qryPrecoTotal_PesoTotalPedido, {{"P_CODPEDIDOATUAL", codPedido}}) <= 0)
        return {};
    return m_dm.qryPrecoTotal_PesoTotalPedido.cds.current().asMoney(QStringLiteral("PRECOTOTALPEDIDO"));
}

core::Money ItemPedidoProduto::getPesoTotalPedido(int codPedido)
{
    if (model::abrir(m_dm.qryPrecoTotal_PesoTotalPedido, {{"P_CODPEDIDOATUAL", codPedido}}) <= 0)
        return {};
    return m_dm.qryPrecoTotal_PesoTotalPedido.cds.current().asMoney(QStringLiteral("PESOTOTAL"));
}

void ItemPedidoProduto::getData(QVariant &pacote)
{
    pacote = model::pacote(m_dm.qryItemPedidoProduto);
}
