/*
 * Turns an answered order into a new one in memory: the header is copied under a new code, one
 * item is built for each shortage, and the discounts run over temporary sets. Only then are the
 * header, the items and the user's order counter written. A failed check throws out of the lambda
 * given to entity::capturando, and the code after it undoes what was written, by rollback or by
 * deletion. The model objects are members reloaded in place, so m_pedido first holds the answered
 * order and then becomes the new one.
 */
#include "control/responsecontroller/controladorRetornos.h"

#include "control/ordersets/ConjuntosPedido.h"
#include "control/productprices/PrecoProdutos.h"
#include "control/purchasemodecontroller/controladorFormasDeCompra.h"
#include "foundation/connection/DmQuillotra.h"
#include "foundation/entity/Capturando.h"
#include "foundation/connection/Erro.h"
#include "model/common/Pacotes.h"
#include "model/filiais/Filiais.h"
#include "model/orderitems/ItemPedido.h"
#include "model/pedidos/Pedidos.h"
#include "model/precos/Precos.h"
#include "model/produtos/Produtos.h"
#include "model/responseitems/ItemRetornos.h"
#include "model/retornos/Retornos.h"
#include "model/usuarios/Usuarios.h"

#include <QDateTime>

#include <vector>

Q_MODEL_PACKAGE("_ResponseController", "z8VERSAO=1.29.2.11")

using core::Money;

namespace {

// The throw also leaves aplicaDescontos and the lambda that called it, so no step after a failed
// check runs.
void exige(bool condicao, const char *mensagem)
{
    if (!condicao)
        throw entity::Erro(QString::fromUtf8(mensagem));
}

// One new item and the unit sale price it was priced at.
struct NovoItem
{
    std::unique_ptr<ItemPedido> item;
    // The item itself carries only the line value (price times quantity), so the unit price
    // travels beside it until the item products are filled.
    Money precoUnitario;
};

// Writes to the current record of the set, so it belongs between append() and post().
void define(ds::DataSet &ds, const char *campo, const ds::Value &valor)
{
    ds.fieldByName(QString::fromLatin1(campo)).setValue(valor);
}

// The discount controller over real sets: the header (as it stands before
// its purchase mode comes back), the items, and the items' unit sale prices
// as the item products, so the rules of the condition reach the items. The
// discounts and discounted line values go back into the item objects.
void aplicaDescontos(const Pedido &pedido, std::vector<NovoItem> &itens)
{
    // Declared outside the controller's block because the controller works on pointers to them and
    // the results are read from itensSet after it is gone. The allocation set is handed over
    // without fields or rows.
    ds::DataSet pedidoSet, itensSet, alocacao, itensProduto;
    conjuntos::criaPedido(pedidoSet);
    pedidoSet.append();
    define(pedidoSet, "CODPEDIDO", qint64(pedido.getCodPedido()));
    define(pedidoSet, "CODFORMACOMPRA", qint64(pedido.getCodFormaCompra()));
    define(pedidoSet, "CODTIPOFATURAMENTO", qint64(pedido.getCodTipoFaturamento()));
    define(pedidoSet, "CODCLIENTE", qint64(pedido.getCodCliente()));
    define(pedidoSet, "CODFILIAL", qint64(pedido.getCodFilial()));
    pedidoSet.post();
    conjuntos::criaItemPedido(itensSet);
    conjuntos::criaItemPedidoProduto(itensProduto);
    for (const NovoItem &n : itens) {
        const ItemPedido &i = *n.item;
        itensSet.append();
        define(itensSet, "CODITEMPEDIDO", qint64(i.getCodItemPedido()));
        define(itensSet, "CODPEDIDO", qint64(i.getCodPedido()));
        define(itensSet, "CODPRODUTO", qint64(i.getCodProduto()));
        define(itensSet, "QUANTIDADE", qint64(i.getQuantidade()));
        define(itensSet, "PESO", i.getPeso());
        // The line value goes here and the unit price into the item products below: 4 units at
        // 2.50 give PRECO 10.00 in this set and 2.50 in itensProduto.
        define(itensSet, "PRECO", i.getPreco());
        define(itensSet, "DESCONTO", i.getDesconto());
        define(itensSet, "PRAZO", qint64(0));
        itensSet.post();
        itensProduto.append();
        define(itensProduto, "CODITEMPEDIDO", qint64(i.getCodItemPedido()));
        define(itensProduto, "CODPRODUTO", qint64(i.getCodProduto()));
        define(itensProduto, "QUANTIDADE", qint64(i.getQuantidade()));
        define(itensProduto, "PRECO", n.precoUnitario);
        define(itensProduto, "DESCONTO", Money());
        itensProduto.post();
    }
    {
        controladorFormaDeCompra descontos(&pedidoSet, &itensSet, &alocacao, &itensProduto);
        descontos.calcularPesoTotal();
        descontos.calcularPrecoTotal();
        descontos.aplicaDescontos();
    }
    for (NovoItem &n : itens) {
        // Results are matched by item code, not by position, so the row order and the current row
        // left by the controller do not matter.
        exige(itensSet.locate(QStringLiteral("CODITEMPEDIDO"), qint64(n.item->getCodItemPedido())),
              "Item do pedido perdido na aplicação de descontos");
        n.item->setDesconto(itensSet.fieldByName(QStringLiteral("DESCONTO")).asMoney());
        n.item->setPreco(itensSet.fieldByName(QStringLiteral("PRECO")).asMoney());
    }
}

} // namespace

controladorRetorno::controladorRetorno()
    : m_retorno(std::make_unique<Retorno>())
    , m_itemRetorno(std::make_unique<ItemRetorno>())
    , m_filial(std::make_unique<Filial>())
    , m_usuario(std::make_unique<Usuario>())
    , m_pedido(std::make_unique<Pedido>())
    , m_produto(std::make_unique<Produto>())
    , m_preco(std::make_unique<Preco>())
{
}

controladorRetorno::~controladorRetorno() = default;

int controladorRetorno::gerarPedidoDasFaltas(int codRetorno)
{
    if (m_retorno->recuperarRetorno(codRetorno) <= 0)
        return 0;
    DmQuillotra &conexao = DmQuillotra::instance();
    // Both live outside the lambda so that the cleanup after it can tell whether writing had begun
    // and who owns the transaction.
    bool propria = false;
    int codPedido = 0;
    const int resultado = entity::capturando("controladorRetorno::gerarPedidoDasFaltas", [&] {
        Pedido &pedido = *m_pedido;
        exige(pedido.dadoPedido(m_retorno->getCODPEDIDO()) > 0, "Pedido do retorno não encontrado");
        // Kept aside because the header may carry -1 as its purchase mode while the discounts run.
        const int formaDeCompra = pedido.getCodFormaCompra();
        exige(m_usuario->exibirUsuario() > 0, "Nenhum usuário válido");
        const int novoCodigo = pedido.proximoCodPedido();
        exige(novoCodigo > 0, "Erro lendo o próximo código de pedido");

        const QDateTime agora = QDateTime::currentDateTime();
        // From here m_pedido describes the new order. Fields not set below, such as customer and
        // branch, keep the answered order's values.
        pedido.setCodPedido(novoCodigo);
        pedido.setNumPedido(m_usuario->getNumProxPedido());
        pedido.setCodStatusPedido(2);
        pedido.setData(agora.date());
        pedido.setHoraInicial(agora.time());
        pedido.setHoraFinal(agora.time());
        pedido.setValorTotal(Money());
        pedido.setPesoTotal(Money());
        pedido.setDescontoTotal(Money());
        pedido.setInterestadual(0);
        pedido.setCodTipoFaturamento(codTipoFaturamento);
        pedido.setCodTipoFaturamentoFornec(tipoFaturamento);
        pedido.setTipoFaturamento(tipoFaturamento);

        const int faltantes = m_itemRetorno->exibirItemFaltante(codRetorno);
        // Leaves before any write with codPedido still 0, so the cleanup below has nothing to
        // undo.
        if (faltantes <= 0)
            return 0;

        // A typed condition when the branch exists and the order carries a
        // billing-type text; the purchase mode comes back after the
        // discount controller has seen the header.
        if (m_filial->dadosFilial(pedido.getCodFilial()) > 0 && !pedido.getTipoFaturamento().isEmpty()) {
            // aplicaDescontos copies the two numeric codes into its header set, so the discounts
            // are decided under -1 and not under the real codes. Only the purchase mode is
            // restored afterwards; the other three values are still -1 when the header is added.
            pedido.setCodTipoFaturamento(-1);
            pedido.setCodFormaCompra(-1);
            pedido.setCodTipoFaturamentoFornec(QStringLiteral("-1"));
            pedido.setCodFormaCompraFornec(QStringLiteral("-1"));
        }

        // The sale price of the customer and branch's valid price group.
        PrecoProduto precoProduto;
        const int grupoPreco = precoProduto.getCodGrupoPreco(pedido.getCodCliente(), pedido.getCodFilial());

        ItemPedido codigos;
        // Read once and then counted up in memory: with a first code of 500, three items get 500,
        // 501 and 502.
        int codItem = codigos.proximoCodItemPedido();
        exige(codItem > 0, "Erro lendo o próximo código de item de pedido");
        std::vector<NovoItem> itens;
        exige(m_itemRetorno->primeiro() > 0, "Erro lendo os itens faltantes");
        // primeiro() already stands on the first shortage, so the cursor moves only from the
        // second round on.
        for (int i = 0; i < faltantes; ++i) {
            if (i > 0)
                exige(m_itemRetorno->proximo() > 0, "Erro lendo os itens faltantes");
            const ItemRetorno &faltante = *m_itemRetorno;
            const int codProduto = faltante.getCODPRODUTO();
            // Only the unserved part is ordered again: 10 asked and 6 served give 4.
            const int quantidade = faltante.getQUANTIDADE() - faltante.getQUANTIDADEATENDIDA();

            // A negative count is a read error and stops everything; 0 means the product was not
            // found, and the item then weighs zero.
            const int produtos = m_produto->dadosProduto(codProduto);
            exige(produtos >= 0, "Erro lendo o produto");
            const Money peso = produtos > 0 ? m_produto->getPeso() : Money();
            // A product without a price in the group is priced 0.
            const Money precoVenda = m_preco->dadosPreco(grupoPreco, codProduto) > 0 ? m_preco->getPrecoVenda() : Money();

            auto item = std::make_unique<ItemPedido>();
            item->setCodItemPedido(codItem++);
            item->setCodPedido(novoCodigo);
            item->setCodProduto(codProduto);
            item->setCodProdutoFornec(faltante.getCODPRODUTOFORNEC());
            item->setQuantidade(quantidade);
            item->setPeso(peso * quantidade);
            item->setPreco(precoVenda * quantidade);
            item->setDesconto(Money());
            item->setPrazo(0);
            item->setDataAtualizacao(agora.date().startOfDay());
            itens.push_back({std::move(item), precoVenda});
        }

        // Discounts apply once, over every new item: each application
        // recomputes all of them from the rules.
        aplicaDescontos(pedido, itens);
        // Must follow the discounts and precede adicionarPedido, so that the header is written
        // with the answered order's purchase mode.
        pedido.setCodFormaCompra(formaDeCompra);

        // A transaction already open belongs to the caller: it is joined here and neither
        // committed nor rolled back.
        propria = !conexao.inTransaction();
        if (propria)
            conexao.startTransaction();
        // Set only after the transaction has started, so a failed start does not set off the
        // cleanup.
        codPedido = novoCodigo;
        exige(pedido.adicionarPedido() == 0, "Erro preparando o pedido");
        pedido.applyUpdate();
        for (NovoItem &n : itens) {
            exige(n.item->adicionarItemPedido() == 0, "Erro preparando o item do pedido");
            n.item->applyUpdate();   // a refused row raises
        }
        // Done before the commit, so that with an own transaction the number advances only if the
        // order is stored too.
        exige(m_usuario->atualizaProximoNumeropedido(1) == 0, "Não foi possível incrementar o número do próximo pedido");
        if (propria)
            conexao.commit();
        return novoCodigo;
    });
    // Anything not positive, be it a failure or no shortage, goes on to the cleanup.
    if (resultado > 0)
        return resultado;
    if (codPedido > 0) {
        if (propria) {
            conexao.rollback();
        } else {
            // Inside the caller's transaction: remove what was written.
            ItemPedido().apagarItensDoPedido(codPedido);
            // Deleted after its items, so no item row is left pointing at a missing header.
            Pedido().apagarPedido(codPedido);
        }
    }
    return 0;
}
